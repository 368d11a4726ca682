#include "shell/Instalacao.h"

#include "core/ConnectCfg.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "core/LadoALado.h"
#include "core/Secrets.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "shell/DadosDemo.h"
#include "ui/CatalogoOpcoes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <stdexcept>

namespace velmora {

namespace {

const char* const kDemoUsuario = "ADMIN";
const char* const kDemoSenha = "admin";

// The demo installation starts with the office's company row and the
// workstation's terminal number, so the program has something to show.
void insereDemoMain(Database& main, const QString& senhaProtegida) {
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
    usu.setParam("SENHA", senhaProtegida);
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
    CarregaDadosDemo(main);
}

void insereDemoLocal(Database& local) {
    Transaction tl(local);
    Query loc(tl, "INSERT INTO TBCONFIG (TERMINAL, MODELOIMPRESSAO, LAYOUTIMPPED) VALUES (1, 0, 0)");
    loc.exec();
    tl.commit();
}

// The empty database of this kind built with the program: in the folder "modelos"
// next to it once installed, or where the build put it; empty when there is none
// (the schema runner then builds the file). VELMORA_MODELOS, when set, names the
// folder instead; set empty, the scripts build the files (tests cut them off).
QString copiaVazia(SchemaKind kind) {
    const QString nome = QStringLiteral("/") + SchemaRunner::kindName(kind) + QStringLiteral(".fdb");
    QStringList pastas;
    if (qEnvironmentVariableIsSet("VELMORA_MODELOS")) {
        pastas << qEnvironmentVariable("VELMORA_MODELOS");
        if (pastas.first().isEmpty()) return {};
    } else {
        if (QCoreApplication::instance())
            pastas << QCoreApplication::applicationDirPath() + QStringLiteral("/modelos");
        pastas << QStringLiteral(VELMORA_MODELOS_DIR);
    }
    for (const QString& pasta : pastas)
        if (QFileInfo::exists(pasta + nome)) return pasta + nome;
    return {};
}

// The main database lives on this machine unless the connection file names a server.
bool mainNestaMaquina() {
    const auto cfg = ConnectCfg::read(InstallRoot::connectCfg());
    return !cfg || cfg->isLocal();
}

QString textoRetomada(const QString& banco, const SchemaResume& r) {
    return QStringLiteral("A atualização do banco de dados %1 havia sido interrompida e foi concluída agora "
                          "(retomada no script %2, após o comando %3).")
        .arg(banco)
        .arg(r.script, 4, 10, QChar('0'))
        .arg(r.statementsDone);
}

// The version notes of both editions, as shipped, where the notes dialog reads
// them. Notes already there (put by the updater) are newer and stay.
void colocaNotasVersao() {
    for (const char* nome : {"LogAlt.Txt", "LogAltMobile.Txt"}) {
        const QString destino = InstallRoot::file(QString::fromLatin1(nome));
        if (QFile::exists(destino)) continue;
        if (!QFile::copy(QStringLiteral(":/notas/") + QString::fromLatin1(nome), destino))
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(destino).toStdString());
        // A copy out of the program's resources is read-only; the updater replaces it.
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
    }
}

} // namespace

bool Instalacao::prepara(const QString& root) {
    InstallRoot::setPath(root);
    FirebirdEnv::prepare(root);
    InstallRoot::ensureDir("DADOS");
    const QString mainPath = InstallRoot::mainDatabase();
    const QString localPath = InstallRoot::localDatabase();
    // Each file is built under a temporary name and only renamed into place when
    // complete, so a start cut off anywhere leaves either nothing or a whole
    // database; whichever is still missing is built on the next start. The two are
    // built side by side: most of the time is the engine's own work on each file.
    const bool criaMain = !QFile::exists(mainPath) && mainNestaMaquina();
    const bool criaLocal = !QFile::exists(localPath);
    LadoALado(
        [&] {
            if (!criaMain) return;
            // The password's hash is slow on purpose: it is worked out while the file is built.
            auto senha = std::async(std::launch::async,
                                    [] { return Secrets::hashPassword(QString::fromLatin1(kDemoSenha)); });
            SchemaRunner::buildFile(
                mainPath, SchemaKind::Main, [&](Database& db) { insereDemoMain(db, senha.get()); }, true,
                copiaVazia(SchemaKind::Main));
        },
        [&] {
            if (criaLocal)
                SchemaRunner::buildFile(localPath, SchemaKind::Local, insereDemoLocal, true,
                                        copiaVazia(SchemaKind::Local));
        });
    colocaNotasVersao();
    const bool criou = criaMain || criaLocal;
    if (criou && !QFile::exists(InstallRoot::connectCfg()))
        ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
    return criou;
}

QString Instalacao::atualizaBanco(Database& banco, SchemaKind tipo) {
    SchemaResume r;
    SchemaRunner::apply(banco, tipo, {}, &r);
    if (!r.script) return {};
    return textoRetomada(tipo == SchemaKind::Main ? QStringLiteral("VELMORA") : QStringLiteral("LOCAL"), r);
}

QStringList Instalacao::atualiza(Database& local, Database* main) {
    // Each database on its own attachment, side by side: a start waits for both.
    QString avisoLocal, avisoMain;
    LadoALado([&] { avisoLocal = atualizaBanco(local, SchemaKind::Local); },
              [&] {
                  if (main) avisoMain = atualizaBanco(*main, SchemaKind::Main);
              });
    QStringList avisos;
    for (const QString& aviso : {avisoLocal, avisoMain})
        if (!aviso.isEmpty()) avisos << aviso;
    return avisos;
}

} // namespace velmora
