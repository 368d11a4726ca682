/*
 * Loads a ContextoPrincipal from a connection file and from a TBCONFIG row in each of two
 * databases, then compares its fields with the values written beforehand. The databases, rows and
 * connection file are prepared first, since CarregaConfiguracoes(true) connects from them, while
 * CarregaConfiguracoes(false) rereads over the connection already open. A subclass overriding two
 * virtual methods records what the load calls, in what state and on which thread. Failures are
 * checked as exceptions that reach the caller.
 */
#include "ui/ContextoPrincipal.h"
#include "core/ConnectCfg.h"
#include "core/InstallRoot.h"
#include "core/Secrets.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "support/TestKit.h"

#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

void escreveConexao(const QString& tp, const QString& host, const QString& path) {
    ConnectCfg{tp, host, path}.write(InstallRoot::connectCfg());
}

// Both inserts are committed, since the context reads them later through its own connections. The
// local row holds one password passed through Secrets::protect and one in plain text, so that a
// load meets both forms.
void preencheConfiguracao(const QString& mainPath, const QString& localPath) {
    {
        Database db = Database::attach(mainPath);
        Transaction tr(db);
        Query(tr, "INSERT INTO TBCONFIG (RAZAOSOCEMP, FANTASIAEMP, ALERTAMETA, TEMPOALERTAMETA, QTDMULTIPLA, "
                  "TIPOMETA, TPCOMREP, TPCOMVEND, ORDEMITENSPED) VALUES "
                  "('Razão Social', 'Fantasia', 1, 5, 1, 1, 1, 0, 2)")
            .exec();
        tr.commit();
    }
    Database db = Database::attach(localPath);
    Transaction tr(db);
    Query q(tr, "INSERT INTO TBCONFIG (TERMINAL, SENHAEMAIL, SENHAEMAILACBR, PORTAPOP, SMTPACBR, TLSACBR) "
                "VALUES (7, :P1, :P2, 995, 'smtp.exemplo.com.br', 1)");
    q.setParam("P1", Secrets::protect("pop-secreta"));
    q.setParam("P2", "antiga");
    q.exec();
    tr.commit();
}

} // namespace

TEST(ContextoPrincipal, FirstLoadReadsTheConnectionFileAndCopiesBothRows) {
    TempInstall install(TempInstall::Main | TempInstall::Local);
    preencheConfiguracao(install.mainPath(), install.localPath());
    escreveConexao("L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB");

    ContextoPrincipal ctx(0);
    // Both flags start out true so that the checks below prove the load clears them.
    ctx.Logado = true;
    ctx.TrocandoUsuario = true;
    ctx.CarregaConfiguracoes(true);
    EXPECT_FALSE(ctx.Logado);
    EXPECT_FALSE(ctx.TrocandoUsuario);
    EXPECT_EQ(ctx.TextoConexao, "Conectado: LOCALMENTE");
    // The number is padded to three digits: 7 gives 007, 12 gives 012 and 0 gives 000.
    EXPECT_EQ(ctx.TextoTerminal, "TERM.:007");
    EXPECT_EQ(ctx.RazaoSocEmp, QString::fromUtf8("Razão Social"));
    EXPECT_EQ(ctx.FantasiaEmp, "Fantasia");
    EXPECT_EQ(ctx.AlertaMeta, 1);
    // Stored as 5 in TEMPOALERTAMETA and turned into seconds: 5 * 60 = 300.
    EXPECT_EQ(ctx.TempoAlertaSeg, 300);
    EXPECT_EQ(ctx.QtdMultipla, 1);
    EXPECT_EQ(ctx.TipoMeta, 1);
    EXPECT_EQ(ctx.TpComRep, 1);
    EXPECT_EQ(ctx.OrdemItensPed, 2);
    EXPECT_EQ(ctx.Terminal, 7);
    EXPECT_EQ(ctx.PortaPop, 995);
    EXPECT_EQ(ctx.SmtpAcbr, "smtp.exemplo.com.br");
    EXPECT_EQ(ctx.TlsAcbr, 1);
    EXPECT_EQ(ctx.SenhaEmail, "pop-secreta") << "unprotected on load";
    EXPECT_EQ(ctx.SenhaEmailAcbr, "antiga") << "an older plain value as it stands";
    EXPECT_TRUE(ctx.FbTrans.active());

    // A reload keeps the connection and does not read the file again.
    QFile::remove(InstallRoot::connectCfg());
    {
        // The change is committed in a transaction of its own, and the reload has to see it.
        Transaction other(ctx.FbLocal);
        Query(other, "UPDATE TBCONFIG SET TERMINAL = 12").exec();
        other.commit();
    }
    ctx.CarregaConfiguracoes(false);
    EXPECT_EQ(ctx.TextoConexao, "Conectado: LOCALMENTE");
    EXPECT_EQ(ctx.Terminal, 12);
    EXPECT_EQ(ctx.TextoTerminal, "TERM.:012");
}

// Needs a database server: when none is found the test fails at once rather than being skipped.
TEST(ContextoPrincipal, ServerConnectionAndItsFailures) {
    auto server = TestServer::find();
    ASSERT_TRUE(server);
    TempInstall install(TempInstall::Local);
    // A fresh identifier in the name keeps runs that share a server from meeting each other's
    // database.
    const QString file = "ctx-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    const QString host = QStringLiteral("%1/%2").arg(server->host).arg(server->port);
    {
        // A test database: no flush of every commit.
        Database db = SchemaRunner::createDatabase(server->databaseName(file), SchemaKind::Main, false);
        Transaction tr(db);
        Query(tr, "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('No servidor')").exec();
        tr.commit();
    }
    escreveConexao("R", host, server->dataDir + "/" + file);
    {
        ContextoPrincipal ctx(0);
        ctx.CarregaConfiguracoes(true);
        EXPECT_EQ(ctx.TextoConexao, QString::fromUtf8("Conectado à: ") + host);
        EXPECT_EQ(ctx.RazaoSocEmp, "No servidor");
        EXPECT_EQ(ctx.Terminal, 0) << "an empty local row reads as 0";
        EXPECT_EQ(ctx.TextoTerminal, "TERM.:000");
        // The load leaves FbTrans open, so it is ended before the database is dropped; without the
        // drop each run would leave a file on the server.
        ctx.FbTrans.commit();
        ctx.FbData.drop();
    }

    // Only the exact "L" is local here, and its host is ignored. The other kinds, lower-case "l"
    // and the empty one included, give host, colon, path; an empty host still leaves the colon, as
    // in ":/dados/x.fdb".
    const struct {
        QString tp, host, path, nome, texto;
    } cases[] = {
        {"L", "srv", "/dados/x.fdb", "/dados/x.fdb", "Conectado: LOCALMENTE"},
        {"l", "srv", "/dados/x.fdb", "srv:/dados/x.fdb", QString::fromUtf8("Conectado à: srv")},
        {"R", "", "/dados/x.fdb", ":/dados/x.fdb", QString::fromUtf8("Conectado à: ")},
        {"", "srv", "C:\\DADOS\\X.FDB", "srv:C:\\DADOS\\X.FDB", QString::fromUtf8("Conectado à: srv")},
    };
    for (const auto& c : cases) {
        QString texto;
        EXPECT_EQ(ContextoPrincipal::nomeBancoConexao(c.tp, c.host, c.path, &texto), c.nome);
        EXPECT_EQ(texto, c.texto);
    }

    escreveConexao("R", "", "/nao/existe.fdb");
    ContextoPrincipal semHost(0);
    EXPECT_THROW(semHost.CarregaConfiguracoes(true), DbError);
    QFile::remove(InstallRoot::connectCfg());
    ContextoPrincipal semArquivo(0);
    EXPECT_THROW(semArquivo.CarregaConfiguracoes(true), std::runtime_error);
}

namespace {

// Records what the first load asks of the window: each database brought up to date
// before its transaction starts, and the notices shown on the window's thread.
struct ContextoAtualiza : ContextoPrincipal {
    ContextoAtualiza() : ContextoPrincipal(0) {}
    struct Chamada {
        bool principal;
        bool bancoCerto;
        bool transacaoAtiva;
    };
    // Guards chamadas, so atualizaBanco may be called from several threads at once. avisos has no
    // lock because notices are expected on the constructing thread alone.
    std::mutex m;
    std::vector<Chamada> chamadas;
    QStringList avisos;
    bool avisosNaThread = true;
    bool falhaLocal = false;
    const std::thread::id thread = std::this_thread::get_id();

    QString atualizaBanco(Database& banco, bool principal) override {
        {
            std::lock_guard<std::mutex> g(m);
            // Comparing addresses shows that the database handed over is the context's own FbData
            // or FbLocal, matching the flag.
            chamadas.push_back({principal, &banco == (principal ? &FbData : &FbLocal),
                                principal ? FbTrans.active() : FbTransLoc.active()});
        }
        if (!principal && falhaLocal) throw DbError(QStringLiteral("local inutilizável"));
        return principal ? QStringLiteral("aviso main") : QStringLiteral("aviso local");
    }
    void mostraAviso(const QString& aviso) override {
        avisos << aviso;
        // Once a notice arrives on another thread the flag stays false.
        avisosNaThread = avisosNaThread && std::this_thread::get_id() == thread;
    }
};

} // namespace

TEST(ContextoPrincipal, EachDatabaseIsBroughtUpToDateBeforeItsRowIsReadAndTheNoticesFollow) {
    TempInstall install(TempInstall::Main | TempInstall::Local);
    preencheConfiguracao(install.mainPath(), install.localPath());
    escreveConexao("L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB");

    ContextoAtualiza ctx;
    ctx.CarregaConfiguracoes(true);
    ASSERT_EQ(ctx.chamadas.size(), 2u);
    for (const auto& c : ctx.chamadas) {
        EXPECT_TRUE(c.bancoCerto) << "principal " << c.principal;
        EXPECT_FALSE(c.transacaoAtiva) << "principal " << c.principal;
    }
    // The two updates may come in either order, so only their difference is checked; the notices
    // have a fixed order, local before main.
    EXPECT_NE(ctx.chamadas[0].principal, ctx.chamadas[1].principal) << "once for each database";
    EXPECT_EQ(ctx.avisos, QStringList({"aviso local", "aviso main"}));
    EXPECT_TRUE(ctx.avisosNaThread);
    EXPECT_EQ(ctx.Terminal, 7);
    EXPECT_EQ(ctx.FantasiaEmp, "Fantasia");

    // A reload brings nothing up to date.
    ctx.chamadas.clear();
    ctx.avisos.clear();
    ctx.CarregaConfiguracoes(false);
    EXPECT_TRUE(ctx.chamadas.empty());
    EXPECT_TRUE(ctx.avisos.empty());

    // One database failing: the error reaches the caller, and the other's notice,
    // whose update stays done, is still shown.
    ContextoAtualiza falha;
    falha.falhaLocal = true;
    try {
        falha.CarregaConfiguracoes(true);
        FAIL() << "the local database's failure must reach the caller";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "local inutilizável");
    }
    // The local notice is absent because atualizaBanco threw before returning it.
    EXPECT_EQ(falha.avisos, QStringList({"aviso main"}));
}
