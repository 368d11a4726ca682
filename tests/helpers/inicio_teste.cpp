// The start-up's database steps as the office program runs them, without a window,
// for tests that cut a start off with a real kill (VELMORA_SCHEMA_STOP) and start
// again:
//
//   velmora_inicio_teste <install root>
//       first start of the root, then the upgrade of the databases kept on it
//   velmora_inicio_teste <install root> <scripts folder> <kind> <database file>
//       the upgrade of one database by the scripts of a folder
//
// Prints the notices for the user, one a line; exit 0, or 1 with the error on stderr.
#include "core/ConnectCfg.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SchemaRunner.h"
#include "shell/Instalacao.h"

#include <QCoreApplication>
#include <QTextStream>
#include <exception>

using namespace velmora;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    try {
        if (args.size() == 2) {
            Instalacao::prepara(args[1]);
            Database local = Database::attach(InstallRoot::localDatabase());
            const auto cfg = ConnectCfg::read(InstallRoot::connectCfg());
            Database main;
            if (cfg && cfg->isLocal()) main = Database::attach(cfg->databaseName());
            for (const QString& aviso : Instalacao::atualiza(local, main.connected() ? &main : nullptr))
                out << aviso << "\n";
            return 0;
        }
        if (args.size() == 5) {
            InstallRoot::setPath(args[1]);
            FirebirdEnv::prepare(args[1]);
            Database db = Database::attach(args[4]);
            SchemaResume r;
            SchemaRunner::apply(db, SchemaRunner::scriptsIn(args[2]), args[3], {}, &r);
            if (r.script) out << "retomada " << r.script << " " << r.statementsDone << "\n";
            return 0;
        }
        QTextStream(stderr) << "uso: velmora_inicio_teste <raiz> [<scripts> <tipo> <arquivo>]\n";
        return 2;
    } catch (const DbError& e) {
        QTextStream(stderr) << e.message() << "\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << "\n";
    }
    return 1;
}
