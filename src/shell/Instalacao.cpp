#include "shell/Instalacao.h"

#include "core/ConnectCfg.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "core/Secrets.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "ui/CatalogoOpcoes.h"

#include <QFile>

namespace velmora {

namespace {

const char* const kDemoUsuario = "ADMIN";
const char* const kDemoSenha = "admin";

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

    // The administrator of the demo: every option of both profiles.
    Query(tm, "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, ATIVAALERTAMETA) VALUES (1, 'VENDEDOR PADRAO', 1)")
        .exec();
    Query usu(tm, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU, SENHAUSU, CODVEND) VALUES (1, :NOME, :SENHA, 1)");
    usu.setParam("NOME", QString::fromLatin1(kDemoUsuario));
    usu.setParam("SENHA", Secrets::hashPassword(QString::fromLatin1(kDemoSenha)));
    usu.exec();
    const struct {
        Arvore arvore;
        const char* sql;
    } perfis[] = {
        {Arvore::Escritorio,
         "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES (1, :CODOP, 'S', :FATOR)"},
        {Arvore::Campo,
         "INSERT INTO TBOPUSUVQX (CODUSU, CODOP, HABILITA, FATOR) VALUES (1, :CODOP, 'S', :FATOR)"},
    };
    for (const auto& perfil : perfis) {
        Query op(tm, QString::fromLatin1(perfil.sql));
        for (const OpcaoCatalogo& o : CatalogoOpcoes(perfil.arvore)) {
            op.setParam("CODOP", o.codigo);
            op.setParam("FATOR", o.valorada ? QVariant(100.0) : QVariant());
            op.exec();
        }
    }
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
        if (!QFile::exists(InstallRoot::connectCfg()))
            ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
        return true;
    }
    return false;
}

} // namespace velmora
