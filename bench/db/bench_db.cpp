// Inserts 100k rows shaped like order items through the access layer (one prepared
// statement, one transaction), fetches them back, and runs the same inserts through
// isql-fb on a script. Prints rows per second for each and the ratio.
//
//   build/bench/bench_db [rows]
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace velmora;

static const char* kTable =
    "CREATE TABLE TBITEMPED (CODPEDIDO VARCHAR(20) NOT NULL, CODREP INTEGER NOT NULL, "
    "ITEM INTEGER NOT NULL, CODPRO VARCHAR(20), DESCPRO VARCHAR(100), QTDE NUMERIC(15,4), "
    "PRUNIT NUMERIC(15,4), PERCDESC NUMERIC(15,4), TOTAL NUMERIC(15,4), DTINC DATE, "
    "PRIMARY KEY (CODPEDIDO, CODREP, ITEM))";

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());

    // Through the layer.
    const QString path = dir.path() + "/bench.fdb";
    Database db = Database::create(path);
    db.executeImmediate(kTable);
    QElapsedTimer t;
    t.start();
    {
        Transaction tr(db);
        Query ins(tr,
                  "INSERT INTO TBITEMPED (CODPEDIDO, CODREP, ITEM, CODPRO, DESCPRO, QTDE, PRUNIT, PERCDESC, "
                  "TOTAL, DTINC) VALUES (:CODPEDIDO, :CODREP, :ITEM, :CODPRO, :DESCPRO, :QTDE, :PRUNIT, "
                  ":PERCDESC, :TOTAL, :DTINC)");
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < rows; ++i) {
            ins.setParam("CODPEDIDO", QString("%1-1").arg(i / 10, 6, 10, QChar('0')));
            ins.setParam("CODREP", 1 + i % 20);
            ins.setParam("ITEM", i % 10 + 1);
            ins.setParam("CODPRO", QString("P%1").arg(i % 5000));
            ins.setParam("DESCPRO", QString::fromUtf8("Calçado modelo %1 couro").arg(i % 5000));
            ins.setParam("QTDE", Money::fromRaw((i % 50 + 1) * 10000));
            ins.setParam("PRUNIT", Money::fromRaw(123456 + i));
            ins.setParam("PERCDESC", Money::fromRaw(50000));
            ins.setParam("TOTAL", Money::fromRaw((i % 50 + 1) * (123456 + i)));
            ins.setParam("DTINC", now);
            ins.exec();
        }
        tr.commit();
    }
    const double layerInsert = rows / (t.nsecsElapsed() / 1e9);

    t.restart();
    int fetched = 0;
    double sum = 0;
    {
        Transaction tr(db);
        Query sel(tr, "SELECT * FROM TBITEMPED");
        for (sel.open(); !sel.eof(); sel.next()) {
            sum += sel.field(8).asDouble();
            ++fetched;
        }
        tr.commit();
    }
    const double layerFetch = fetched / (t.nsecsElapsed() / 1e9);
    db.detach();

    // The same inserts through isql-fb on a script.
    const QString path2 = dir.path() + "/isql.fdb";
    Database db2 = Database::create(path2);
    db2.executeImmediate(kTable);
    db2.detach();
    const QString script = dir.path() + "/ins.sql";
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        out << "SET SQL DIALECT 1;\nCONNECT '" << path2 << "' USER 'SYSDBA';\n";
        for (int i = 0; i < rows; ++i) {
            out << "INSERT INTO TBITEMPED VALUES ('" << QString("%1-1").arg(i / 10, 6, 10, QChar('0'))
                << "', " << 1 + i % 20 << ", " << i % 10 + 1 << ", 'P" << i % 5000 << "', 'Calçado modelo "
                << i % 5000 << " couro', " << (i % 50 + 1) << ", " << (123456 + i) / 10000.0 << ", 5, "
                << (i % 50 + 1) * (123456 + i) / 10000.0 << ", 'NOW');\n";
        }
        out << "COMMIT;\n";
    }
    t.restart();
    QProcess isql;
    isql.start("isql-fb", {"-q", "-ch", "UTF8", "-i", script});
    isql.waitForFinished(-1);
    const double isqlInsert = rows / (t.nsecsElapsed() / 1e9);
    if (isql.exitCode() != 0) std::fprintf(stderr, "isql-fb: %s\n", isql.readAllStandardError().constData());

    std::printf("rows: %d (checksum %.2f)\n", rows, sum);
    std::printf("layer insert: %10.0f rows/s\n", layerInsert);
    std::printf("isql  insert: %10.0f rows/s\n", isqlInsert);
    std::printf("ratio layer/isql: %.2f\n", layerInsert / isqlInsert);
    std::printf("layer fetch:  %10.0f rows/s\n", layerFetch);
    return 0;
}
