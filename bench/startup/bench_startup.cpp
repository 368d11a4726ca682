// Time from process start to the first window a user can act on: the office
// program's login dialog, next to two references, each started as a new process on
// the offscreen platform, in turns: a bare Qt window, and a bare Qt program that
// attaches one embedded database before it shows a dialog (the floor of any program
// that opens its database before its login). Prints the medians, the ratios and the
// machine's load.
//
//   build/bench/bench_startup [runs] [another build's bench_startup_velmora]
//
// The second argument measures another build of the office program (an earlier
// commit) in the same turns, for a before-and-after in one run.
#include "../BenchComum.h"
#include "core/FirebirdEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

double mede(const QString& programa, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    QByteArray saida;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(100);
        saida += p.readAllStandardOutput();
        if (saida.contains("pronto")) break;
        if (t.elapsed() > 60000) break;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const bool ok = saida.contains("pronto");
    p.kill();
    p.waitForFinished();
    if (!ok) {
        std::fprintf(stderr, "%s did not get ready: %s\n", qPrintable(programa),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    // The install root gets its databases from the office program's own first start,
    // in a process of its own: this one never loads the engine, which would share the
    // lock table with the programs it times.
    QTemporaryDir raiz;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORA_HOME", raiz.path());
    // The reference opens its database as the office program does: the same
    // engine configuration and lock folder.
    QProcessEnvironment envBanco = env;
    envBanco.insert("FIREBIRD", FirebirdEnv::configDir(raiz.path()));
    envBanco.insert("FIREBIRD_LOCK", FirebirdEnv::lockDir(raiz.path()));
    const QString aqui = QCoreApplication::applicationDirPath();
    const QString local = raiz.path() + "/LOCAL.FDB";
    const QString outra = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    // One untimed round first (the first start, then every program's files in the
    // page cache).
    mede(aqui + "/bench_startup_velmora", {}, env);
    mede(aqui + "/bench_startup_nua", {}, env);
    mede(aqui + "/bench_startup_banco", {local}, envBanco);
    if (!outra.isEmpty()) mede(outra, {}, env);

    const QString antes = bench::carga();
    std::vector<double> nua, banco, velmora, anterior;
    for (int i = 0; i < runs; ++i) {
        nua.push_back(mede(aqui + "/bench_startup_nua", {}, env));
        banco.push_back(mede(aqui + "/bench_startup_banco", {local}, envBanco));
        velmora.push_back(mede(aqui + "/bench_startup_velmora", {}, env));
        if (!outra.isEmpty()) anterior.push_back(mede(outra, {}, env));
    }
    const double a = bench::mediana(nua), b = bench::mediana(banco), c = bench::mediana(velmora);
    std::printf("load average before: %s  after: %s  (runs: %d, medians)\n", qPrintable(antes),
                qPrintable(bench::carga()), runs);
    std::printf("bare Qt window:                      %8.1f ms\n", a);
    std::printf("bare Qt, one database, then dialog:  %8.1f ms  (%.2f x bare)\n", b, b / a);
    std::printf("Velmora login shown:                 %8.1f ms\n", c);
    std::printf("ratio Velmora / database reference:  %8.2f  (target <= 1.15)\n", c / b);
    std::printf("ratio Velmora / bare window:         %8.2f  (target <= 3)\n", c / a);
    if (!outra.isEmpty()) {
        const double d = bench::mediana(anterior);
        std::printf(
            "other build, login shown:            %8.1f ms  (%.2f x database reference, %.2f x bare)\n", d,
            d / b, d / a);
    }
    return 0;
}
