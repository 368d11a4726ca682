// Writes an exchange script of 100k statements (a table delete, then inserts shaped like
// the client rows of the office update), applies it through the script reader, and runs
// the same statements through isql-fb. Prints statements per second and the ratio.
//
//   build/bench/bench_exchange [statements]
#include "../BenchComum.h"
#include "core/Cp1252.h"
#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "exchange/EscritorScript.h"
#include "exchange/LeitorScript.h"
#include "exchange/ValoresScript.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

// The columns stand in the same order as the list given to the script writer below. Both databases
// get this same table, so the two sides do equal work.
static const char* kTable =
    "CREATE TABLE TBCLIENTE (CODCLI INTEGER NOT NULL PRIMARY KEY, RAZAOSOC VARCHAR(60), "
    "FANTASIA VARCHAR(60), CNPJ VARCHAR(20), LIMITE NUMERIC(15,4), DTCAD DATE, "
    "OBS VARCHAR(200), CODVEND INTEGER)";

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    FirebirdEnv::prepare(dir.path());

    const QString script = dir.filePath("REPEXP.TDB");
    {
        EscritorScript w(script);
        w.apagaTudo("TBCLIENTE");
        const QStringList cols{"CODCLI", "RAZAOSOC", "FANTASIA", "CNPJ", "LIMITE", "DTCAD", "OBS", "CODVEND"};
        // Starts at 1 because the delete is the first statement: n = 100000 gives one delete and
        // 99,999 inserts. Months stay within 1 to 12 and days within 1 to 28, so each date is
        // valid. Raw money counts ten-thousandths, so client 1 has a limit of 0.1234.
        for (int i = 1; i < n; ++i)
            w.insere("TBCLIENTE", cols,
                     {valor::Numero(i), valor::Texto(QString::fromUtf8("Comércio São João %1 Ltda").arg(i)),
                      valor::TextoAparado(QString(" Loja %1 ").arg(i)),
                      valor::Texto(QString("%1").arg(i, 14, 10, QChar('0'))),
                      valor::Decimal(Money::fromRaw(i * 1234LL)),
                      valor::Data(QDate(2024, 1 + i % 12, 1 + i % 28)),
                      valor::Memo(QString::fromUtf8("Cliente desde 2020\r\nentrega às terças")),
                      valor::Numero(1 + i % 30)});
        // Closed before the reader and the isql-fb conversion open the same file.
        w.fecha();
    }

    const QString path = dir.filePath("reader.fdb");
    Database db = Database::create(path);
    db.executeImmediate(kTable);
    QElapsedTimer t;
    t.start();
    int ok = 0;
    double leitura = 0, execucao = 0;
    {
        Transaction tr(db);
        ExecutorScript ex(tr);
        // The whole file becomes a list of commands before the first one runs, which lets reading
        // and running be timed apart on one clock.
        const auto comandos = LeitorScript::leArquivo(script, {"TBCLIENTE"});
        leitura = t.nsecsElapsed() / 1e9;
        ok = ex.executa(comandos);
        execucao = t.nsecsElapsed() / 1e9 - leitura;
        tr.commit();
    }
    // Taken after the commit, so this rate includes it, while the running time above does not.
    const double reader = ok / (t.nsecsElapsed() / 1e9);
    db.detach();

    // The same lines as the receiving database always ran them, one statement each.
    const QString path2 = dir.filePath("isql.fdb");
    Database db2 = Database::create(path2);
    db2.executeImmediate(kTable);
    db2.detach();
    const QString sql = dir.filePath("isql.sql");
    {
        QStringList linhas = Cp1252::readLines(script);
        QByteArray out = "SET SQL DIALECT 1;\nCONNECT '" + path2.toUtf8() + "' USER 'SYSDBA';\n";
        // The script's first and last lines are left out; each line between them becomes one
        // statement.
        for (int i = 1; i + 1 < linhas.size(); ++i) {
            QString l = linhas[i];
            // The order matters: double quotes are removed first, or the delimiters made by the
            // next line would go too. Dialect 1 takes double-quoted text as a string, so 'abc'
            // becomes "abc"; in dialect 3 it would be an identifier.
            l.remove('"');
            l.replace('\'', '"');
            out += l.toUtf8() + ";\n";
        }
        // A single commit at the end, like the reader's single transaction.
        out += "COMMIT;\n";
        QFile f(sql);
        f.open(QIODevice::WriteOnly);
        f.write(out);
    }
    // Restarted after the conversion, so the time covers isql-fb alone, with its start and
    // connection.
    t.restart();
    QProcess isql;
    isql.start("isql-fb", {"-q", "-ch", "UTF8", "-i", sql});
    // -1 waits without limit; the default would give up after 30 seconds.
    isql.waitForFinished(-1);
    const double viaIsql = n / (t.nsecsElapsed() / 1e9);
    if (isql.exitCode() != 0)
        std::fprintf(stderr, "isql-fb: %s\n", isql.readAllStandardError().left(500).constData());

    std::printf("statements: %d (reader ran %d), load %s\n", n, ok, qPrintable(velmora::bench::carga()));
    std::printf("script reader: %10.0f statements/s\n", reader);
    std::printf("  of which reading and checking the file: %.2f s, running the statements %.2f s\n", leitura,
                execucao);
    std::printf("isql-fb -i:    %10.0f statements/s\n", viaIsql);
    // Above 1 the script reader is the faster.
    std::printf("ratio reader/isql: %.2f\n", reader / viaIsql);
    return 0;
}
