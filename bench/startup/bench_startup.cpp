// Time from process start to the first window a user can act on: the office
// program's login dialog, next to a bare Qt window, each started as a new process
// on the offscreen platform. Prints the medians and their ratio.
//
//   build/bench/bench_startup [runs]
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "shell/Instalacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int janelaNua(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(1024, 700);
    w.show();
    QTimer::singleShot(0, [] {
        std::printf("pronto\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    return app.exec();
}

double mede(const QString& programa, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(100);
        if (p.readAllStandardOutput().contains("pronto")) break;
        if (t.elapsed() > 60000) break;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    p.kill();
    p.waitForFinished();
    return ms;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QString(argv[1]) == "--nua") return janelaNua(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QTemporaryDir raiz;
    velmora::Instalacao::prepara(raiz.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORA_HOME", raiz.path());
    const QString aqui = QCoreApplication::applicationDirPath();

    std::vector<double> nua, velmora;
    for (int i = 0; i < runs; ++i) {
        nua.push_back(mede(QCoreApplication::applicationFilePath(), {"--nua"}, env));
        velmora.push_back(mede(aqui + "/bench_startup_velmora", {}, env));
    }
    const double a = mediana(nua), b = mediana(velmora);
    std::printf("runs: %d\n", runs);
    std::printf("bare Qt window:        %8.1f ms (median)\n", a);
    std::printf("Velmora login shown:   %8.1f ms (median)\n", b);
    std::printf("ratio Velmora/bare:    %8.2f\n", b / a);
    return 0;
}
