// Inserts 100k rows shaped like order items through the access layer (one prepared
// statement, one transaction), fetches them back, and runs the same inserts through
// isql-fb on a script and the same fetch through the engine's own interface with no
// decoding (the floor of any fetch). The layer's fetch is timed twice: reading one
// column of each row (a report summing a total) and taking every column of every
// row (what a grid does). Several rounds in turns; prints the medians of rows per
// second, the ratios and the machine's load.
//
//   build/bench/bench_db [rows] [rounds]
#include "../BenchComum.h"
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
#include <firebird/Interface.h>
#include <vector>

using namespace velmora;

static const char* kTable =
    "CREATE TABLE TBITEMPED (CODPEDIDO VARCHAR(20) NOT NULL, CODREP INTEGER NOT NULL, "
    "ITEM INTEGER NOT NULL, CODPRO VARCHAR(20), DESCPRO VARCHAR(100), QTDE NUMERIC(15,4), "
    "PRUNIT NUMERIC(15,4), PERCDESC NUMERIC(15,4), TOTAL NUMERIC(15,4), DTINC DATE, "
    "PRIMARY KEY (CODPEDIDO, CODREP, ITEM))";

namespace {

struct Rodada {
    double layerInsert, isqlInsert, layerFetch, layerFetchAll, rawFetch;
};

// The rows read through the engine's interface into one buffer, decoding nothing.
int fetchCru(Database& db) {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::IAttachment* att = db.handle();
    Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    Firebird::IResultSet* rs =
        att->openCursor(&st, tra, 0, "SELECT * FROM TBITEMPED", 1, nullptr, nullptr, nullptr, nullptr, 0);
    Firebird::IMessageMetadata* meta = rs->getMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    int n = 0;
    while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK)
        ++n;
    rs->close(&st);
    meta->release();
    tra->commit(&st);
    st.dispose();
    return n;
}

Rodada rodada(const QString& dirPath, int rows, int r, double& sum) {
    Rodada out{};
    // Through the layer.
    const QString path = dirPath + QStringLiteral("/bench%1.fdb").arg(r);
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
    out.layerInsert = rows / (t.nsecsElapsed() / 1e9);

    // The fetches: one untimed pass first (the freshly written pages read once), then
    // the layer (one column, every column) and the engine's interface in turns, each
    // timed three times.
    fetchCru(db);
    std::vector<double> layer, layerAll, cru;
    for (int turn = 0; turn < 3; ++turn) {
        t.restart();
        int fetched = 0;
        sum = 0;
        {
            Transaction tr(db);
            Query sel(tr, "SELECT * FROM TBITEMPED");
            for (sel.open(); !sel.eof(); sel.next()) {
                sum += sel.field(8).asDouble();
                ++fetched;
            }
            tr.commit();
        }
        layer.push_back(fetched / (t.nsecsElapsed() / 1e9));
        t.restart();
        fetched = 0;
        {
            Transaction tr(db);
            Query sel(tr, "SELECT * FROM TBITEMPED");
            for (sel.open(); !sel.eof(); sel.next()) {
                const std::vector<QVariant> row = sel.takeRow();
                fetched += !row.empty();
            }
            tr.commit();
        }
        layerAll.push_back(fetched / (t.nsecsElapsed() / 1e9));
        t.restart();
        const int n = fetchCru(db);
        cru.push_back(n / (t.nsecsElapsed() / 1e9));
    }
    out.layerFetch = bench::mediana(layer);
    out.layerFetchAll = bench::mediana(layerAll);
    out.rawFetch = bench::mediana(cru);
    db.detach();

    // The same inserts through isql-fb on a script.
    const QString path2 = dirPath + QStringLiteral("/isql%1.fdb").arg(r);
    Database db2 = Database::create(path2);
    db2.executeImmediate(kTable);
    db2.detach();
    const QString script = dirPath + QStringLiteral("/ins%1.sql").arg(r);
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
    out.isqlInsert = rows / (t.nsecsElapsed() / 1e9);
    if (isql.exitCode() != 0) std::fprintf(stderr, "isql-fb: %s\n", isql.readAllStandardError().constData());

    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());
    const QString antes = bench::carga();
    std::vector<double> li, ii, lf, la, rf;
    double sum = 0;
    for (int r = 0; r < rounds; ++r) {
        const Rodada x = rodada(dir.path(), rows, r, sum);
        li.push_back(x.layerInsert);
        ii.push_back(x.isqlInsert);
        lf.push_back(x.layerFetch);
        la.push_back(x.layerFetchAll);
        rf.push_back(x.rawFetch);
    }
    const double layerInsert = bench::mediana(li), isqlInsert = bench::mediana(ii),
                 layerFetch = bench::mediana(lf), layerFetchAll = bench::mediana(la),
                 rawFetch = bench::mediana(rf);
    std::printf("load average before: %s  after: %s  (rounds: %d, medians)\n", qPrintable(antes),
                qPrintable(bench::carga()), rounds);
    std::printf("rows: %d (checksum %.2f)\n", rows, sum);
    std::printf("layer insert: %10.0f rows/s\n", layerInsert);
    std::printf("isql  insert: %10.0f rows/s\n", isqlInsert);
    std::printf("ratio layer/isql: %.2f\n", layerInsert / isqlInsert);
    std::printf("layer fetch:  %10.0f rows/s  (one column read; target >= 300000)\n", layerFetch);
    std::printf("layer fetch all columns: %10.0f rows/s  (every row taken whole, as a grid)\n",
                layerFetchAll);
    std::printf("raw   fetch:  %10.0f rows/s  (the engine's interface, nothing decoded)\n", rawFetch);
    std::printf("ratio layer/raw fetch: %.2f\n", layerFetch / rawFetch);
    std::printf("ratio layer all columns/raw fetch: %.2f\n", layerFetchAll / rawFetch);
    return 0;
}
