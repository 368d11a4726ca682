// Time of the first start's database work: a new install root gets its main and
// local databases with the demo rows (Instalacao::prepara, copying the empty
// databases built with the program), each run in a new process so that the engine
// load counts as a user meets it. Next to it, as references: the same two files built
// by the schema runner's scripts (what a first start does when the copies are
// missing), and the scripts run the way the first start used to run them, every
// statement committed on its own with forced writes on. Prints medians, the ratios
// and the machine's load.
//
//   build/bench/bench_firststart [runs] [another build's bench_firststart]
//
// The second argument times another build's first start (an earlier commit) in the
// same turns, for a before-and-after in one run.
#include "../BenchComum.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/SchemaRunner.h"
#include "shell/Instalacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

// One first start in this process; prints its time in ms.
int umaVez(const QString& modo, const QString& raiz) {
    QElapsedTimer t;
    t.start();
    if (modo == "--inicio") {
        Instalacao::prepara(raiz);
    } else if (modo == "--scripts") {
        InstallRoot::setPath(raiz);
        FirebirdEnv::prepare(raiz);
        InstallRoot::ensureDir("DADOS");
        SchemaRunner::buildFile(InstallRoot::mainDatabase(), SchemaKind::Main);
        SchemaRunner::buildFile(InstallRoot::localDatabase(), SchemaKind::Local);
    } else {
        InstallRoot::setPath(raiz);
        FirebirdEnv::prepare(raiz);
        InstallRoot::ensureDir("DADOS");
        SchemaRunner::createDatabase(InstallRoot::mainDatabase(), SchemaKind::Main, true);
        SchemaRunner::createDatabase(InstallRoot::localDatabase(), SchemaKind::Local, true);
    }
    std::printf("%.1f\n", t.nsecsElapsed() / 1e6);
    return 0;
}

double mede(const QString& modo, const QString& programa = QCoreApplication::applicationFilePath()) {
    QTemporaryDir raiz;
    QProcess p;
    p.start(programa, {modo, raiz.path()});
    p.waitForFinished(120000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1].startsWith("--")) return umaVez(args[1], args[2]);
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    const QString outra = args.size() > 2 ? args[2] : QString();
    std::vector<double> inicio, scripts, antigo, anterior;
    const QString antes = bench::carga();
    for (int i = 0; i < runs; ++i) {
        inicio.push_back(mede("--inicio"));
        scripts.push_back(mede("--scripts"));
        antigo.push_back(mede("--antigo"));
        if (!outra.isEmpty()) anterior.push_back(mede("--inicio", outra));
    }
    const double a = bench::mediana(antigo), b = bench::mediana(inicio), c = bench::mediana(scripts);
    std::printf("load average before: %s  after: %s  (runs: %d, medians)\n", qPrintable(antes),
                qPrintable(bench::carga()), runs);
    std::printf("reference, a commit per statement, forced writes on: %8.1f ms\n", a);
    std::printf("reference, both files built by the scripts:          %8.1f ms\n", c);
    std::printf("first start, main and local with demo rows:          %8.1f ms  (target <= 500)\n", b);
    if (!outra.isEmpty())
        std::printf("other build, first start:                            %8.1f ms\n",
                    bench::mediana(anterior));
    std::printf("ratio first start / scripts: %.2f   first start / commit per statement: %.2f\n",
                c > 0 ? b / c : 0.0, a > 0 ? b / a : 0.0);
    return 0;
}
