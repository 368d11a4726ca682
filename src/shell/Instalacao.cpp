#include "shell/Instalacao.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"

#include <QFile>

namespace velmora {

namespace {

// The demo installation starts with the office's company row and the
// workstation's terminal number, so the program has something to show.
void insereDemo(Database& main, Database& local) {
    Transaction tm(main);
    Query cfg(tm,
              "INSERT INTO TBCONFIG (RAZAOSOCEMP, FANTASIAEMP, CODPEDIDO, CODRECIBO, QTDDIASREC, QTDDIASPAG, "
              "ALERTAMETA, TEMPOALERTAMETA) VALUES (:RAZAO, :FANTASIA, 0, 0, 5, 5, 0, 5)");
    cfg.setParam("RAZAO", QString::fromUtf8("Representações Demonstração Ltda"));
    cfg.setParam("FANTASIA", QString::fromUtf8("Velmora Demonstração"));
    cfg.exec();
    tm.commit();

    Transaction tl(local);
    Query loc(tl, "INSERT INTO TBCONFIG (TERMINAL, MODELOIMPRESSAO, LAYOUTIMPPED) VALUES (1, 0, 0)");
    loc.exec();
    tl.commit();
}

} // namespace

bool Instalacao::prepara(const QString& root) {
    InstallRoot::setPath(root);
    FirebirdEnv::prepare(root);
    InstallRoot::ensureDir("DADOS");
    const QString mainPath = InstallRoot::mainDatabase();
    const QString localPath = InstallRoot::localDatabase();
    const bool novo = !QFile::exists(mainPath) && !QFile::exists(localPath);
    if (novo) {
        Database main = SchemaRunner::createDatabase(mainPath, SchemaKind::Main);
        Database local = SchemaRunner::createDatabase(localPath, SchemaKind::Local);
        insereDemo(main, local);
        return true;
    }
    if (QFile::exists(mainPath)) {
        Database main = Database::attach(mainPath);
        SchemaRunner::apply(main, SchemaKind::Main);
    }
    if (QFile::exists(localPath)) {
        Database local = Database::attach(localPath);
        SchemaRunner::apply(local, SchemaKind::Local);
    }
    return false;
}

} // namespace velmora
