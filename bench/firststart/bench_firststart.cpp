// Time of the first start's database work: a new install root gets its main and
// local databases with the demo rows (Instalacao::prepara), each run in a new process
// so that the engine load counts as a user meets it. Next to it, as reference, the
// same scripts run the way the first start used to run them: every statement
// committed on its own with forced writes on. Prints medians, the ratio and the
// machine's load.
//
//   build/bench/bench_firststart [runs]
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

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double mede(const QString& modo) {
    QTemporaryDir raiz;
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {modo, raiz.path()});
    p.waitForFinished(120000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
}

QString carga() {
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString("?");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3) return umaVez(args[1], args[2]);
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;
    std::vector<double> inicio, antigo;
    const QString antes = carga();
    for (int i = 0; i < runs; ++i) {
        inicio.push_back(mede("--inicio"));
        antigo.push_back(mede("--antigo"));
    }
    const double a = mediana(antigo), b = mediana(inicio);
    std::printf("load average before: %s  after: %s  (runs: %d)\n", qPrintable(antes), qPrintable(carga()),
                runs);
    std::printf("reference, a commit per statement, forced writes on: %8.1f ms (median)\n", a);
    std::printf("first start, main and local with demo rows:          %8.1f ms (median)\n", b);
    std::printf("ratio: %.2f\n", a > 0 ? b / a : 0.0);
    return 0;
}
