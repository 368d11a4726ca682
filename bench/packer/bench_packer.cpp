// Packs and unpacks a folder of about 200 MB of mixed files (text, random bytes, zeros),
// then runs gzip -9 and gunzip on the same files. Prints the times and the ratios.
//
//   build/bench/bench_packer [megabytes] [work folder]
#include "exchange/PacoteTqk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

static double segundos(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// Waits without a time limit (-1), since gzip -9 on a large folder can outlast QProcess's default
// of 30 seconds. A nonzero exit code is printed with the error text, and the benchmark goes on.
static void run(const QString& cmd, const QStringList& args, const QString& cwd) {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(cmd, args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(cmd), p.readAllStandardError().constData());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int mb = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir(argc > 2 ? QString(argv[2]) + "/bench-packer-XXXXXX"
                               : QDir::tempPath() + "/bench-packer-XXXXXX");
    const QString origem = dir.filePath("origem"), destino = dir.filePath("destino"), gz = dir.filePath("gz");
    for (const QString& p : {origem, destino, gz})
        QDir().mkpath(p);

    // 40 files of 5 MB at 200 MB: half text, a quarter random, a quarter mostly zeros.
    const int arquivos = qMax(4, mb / 5);
    // At 200 MB this gives 5,242,880 bytes per file. Below 20 MB the count stays at 4, one file
    // for each case of i % 4, and the files shrink instead: 12 MB makes four of 3 MB.
    const qsizetype tamanho = qsizetype(mb) * 1024 * 1024 / arquivos;
    // The fixed seed gives the same files in every run of the same size, so the times can be
    // compared.
    QRandomGenerator gen(42);
    QStringList nomes;
    for (int i = 0; i < arquivos; ++i) {
        QByteArray b;
        b.reserve(tamanho);
        if (i % 4 < 2) {
            while (b.size() < tamanho)
                b +=
                    QString("INSERT INTO TBCLIENTE (CODCLI, RAZAOSOC) VALUES (%1, 'Cliente %2 Comercio')\r\n")
                        .arg(gen.bounded(1000000))
                        .arg(gen.bounded(5000))
                        .toLatin1();
        } else if (i % 4 == 2) {
            b.resize(tamanho);
            for (char& c : b)
                c = char(gen.bounded(256));
        } else {
            b = QByteArray(tamanho, '\0');
            for (int k = 0; k < 1000; ++k)
                b[gen.bounded(int(tamanho))] = char(gen.bounded(256));
        }
        // Only the text case overshoots, by the rest of its last line.
        b.truncate(tamanho);
        const QString nome = QString("arquivo%1.dat").arg(i, 3, 10, QChar('0'));
        QFile f(origem + "/" + nome);
        f.open(QIODevice::WriteOnly);
        f.write(b);
        nomes << nome;
    }
    const QString pacote = dir.filePath("VQATZ.TQK");

    QElapsedTimer t;
    t.start();
    // membros is evaluated inside the timed span, so listing the folder counts as packing. The
    // package lies beside origem, not in it, which keeps it out of the final diff.
    PacoteTqk::compacta(origem, PacoteTqk::membros(origem), pacote);
    const double pack = segundos(t);
    t.restart();
    PacoteTqk::descompacta(pacote, destino);
    const double unpack = segundos(t);

    // gzip -9 over the same files, each into its own .gz, then back.
    for (const QString& n : nomes)
        QFile::copy(origem + "/" + n, gz + "/" + n);
    // The clock restarts after the copying. gzip works on copies because it replaces its input
    // files, and origem must stay whole for the diff.
    t.restart();
    run("gzip", QStringList{"-9"} + nomes, gz);
    const double gzip = segundos(t);
    QStringList gzs;
    for (const QString& n : nomes)
        gzs << n + ".gz";
    t.restart();
    run("gunzip", gzs, gz);
    const double gunzip = segundos(t);

    QProcess diff;
    // Exit code 0 means the same names and the same bytes. Only the package's round trip is
    // compared, not the gzip one.
    diff.start("diff", {"-r", origem, destino});
    diff.waitForFinished(-1);
    std::printf("folder: %d files, %d MB; package %.1f MB; round trip %s\n", arquivos, mb,
                QFileInfo(pacote).size() / 1048576.0, diff.exitCode() == 0 ? "identical" : "DIFFERS");
    // Below 1 the package was faster: 4 s against 8 s prints 0.50.
    std::printf("pack   %.2f s   gzip -9 %.2f s   ratio %.2f\n", pack, gzip, pack / gzip);
    std::printf("unpack %.2f s   gunzip  %.2f s   ratio %.2f\n", unpack, gunzip, unpack / gunzip);
    return 0;
}
