/*
 * Checks the demonstration data in three settings: an installation prepared from nothing, a bare
 * test database filled by CarregaDadosDemo, and the client registry opened on the result. The
 * first two share confereDemo, which reads the tables through a given transaction and tests
 * counts, codes and links between rows. The loader is handed the database and not a transaction,
 * so the rows it builds on are committed before it is called and its results are read in a
 * transaction begun afterwards.
 */
#include "shell/DadosDemo.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/TFCadCliente.h"
#include "shell/Instalacao.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Reads the first row without testing for the end, so it is meant for queries that always return
// one, such as SELECT COUNT(*).
int conta(Transaction& tr, const QString& sql) {
    Query q(tr, sql);
    q.open();
    return q.field(0).asInt();
}

// What the demo ships, checked on a main database.
void confereDemo(Transaction& tr) {
    // The 27 states with their 2-digit IBGE codes.
    Query uf(tr, "SELECT CODUF, DESCUF, CODIBGE FROM TBUF ORDER BY CODUF");
    uf.open();
    QSet<QString> codigosUf;
    QStringList siglas;
    for (; !uf.eof(); uf.next()) {
        siglas << uf.field(0).asText();
        // The first digit of an IBGE state code is the region, 1 to 5.
        EXPECT_TRUE(uf.field(2).asText().contains(QRegularExpression("^[1-5][0-9]$")))
            << uf.field(2).asText().toStdString();
        codigosUf << uf.field(2).asText();
    }
    EXPECT_EQ(siglas.size(), 27);
    // The set drops duplicates, so 27 here with 27 rows above means no two states share a code.
    EXPECT_EQ(codigosUf.size(), 27);
    for (const char* s : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                          "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        EXPECT_TRUE(siglas.contains(s)) << s;
    Query sp(tr, "SELECT DESCUF, CODIBGE FROM TBUF WHERE CODUF = 'SP'");
    sp.open();
    EXPECT_EQ(sp.field(0).asText(), "SÃO PAULO");
    EXPECT_EQ(sp.field(1).asText(), "35");

    // Every municipality once, with a 7-digit code that starts with its state's code.
    Query mun(tr, "SELECT CODMUN, DESCMUN, CODIBGE FROM TBMUNICIPIO");
    mun.open();
    QSet<QString> ibge;
    QSet<int> codigos;
    int linhas = 0;
    for (; !mun.eof(); mun.next(), ++linhas) {
        const QString c = mun.field(2).asText();
        EXPECT_TRUE(c.contains(QRegularExpression("^[0-9]{7}$"))) << c.toStdString();
        // Ties the two tables together: 3509502 begins with 35, which must be among the state
        // codes gathered above.
        EXPECT_TRUE(codigosUf.contains(c.left(2))) << c.toStdString();
        EXPECT_FALSE(mun.field(1).asText().isEmpty());
        // toUpper() also covers accented letters, so a name with a small "ã" among capitals would
        // fail.
        EXPECT_EQ(mun.field(1).asText(), mun.field(1).asText().toUpper());
        ibge << c;
        codigos << mun.field(0).asInt();
    }
    EXPECT_GT(linhas, 5500);
    EXPECT_EQ(ibge.size(), linhas) << "an IBGE code repeated";
    EXPECT_EQ(codigos.size(), linhas);
    // Two known pairs of code and name catch a table whose codes are all valid but shifted against
    // the names.
    Query campinas(tr, "SELECT DESCMUN FROM TBMUNICIPIO WHERE CODIBGE = '3509502'");
    campinas.open();
    EXPECT_EQ(campinas.field(0).asText(), "CAMPINAS");
    Query brasilia(tr, "SELECT DESCMUN FROM TBMUNICIPIO WHERE CODIBGE = '5300108'");
    brasilia.open();
    EXPECT_EQ(brasilia.field(0).asText(), "BRASÍLIA");

    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBBAIRRO"), 3);

    // The office: a manufacturer with its products, colours, sizes and conditions; a
    // seller with his commission; a carrier; clients with owners and contacts; all
    // marked as demo data and tied to rows that exist.
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBREPRESENTADAS WHERE RAZSOC STARTING WITH 'DEMO'"), 1);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBCONDPAGTO"), 2);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBCONDREP WHERE CODREP = 1"), 2);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBPRODUTO WHERE REPPRO = 1 AND DESCPRO STARTING WITH 'DEMO'"),
              3);
    // The OR counts a product that lacks either its colours or its sizes, so 0 means that each
    // product has both.
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBPRODUTO P WHERE NOT EXISTS "
                        "(SELECT 1 FROM TBGRADECORPRO C WHERE C.REPPRO = P.REPPRO AND C.CODPRO = P.CODPRO) "
                        "OR NOT EXISTS (SELECT 1 FROM TBGRADETAMPRO T WHERE T.REPPRO = P.REPPRO AND "
                        "T.CODPRO = P.CODPRO)"),
              0)
        << "every product has colours and sizes";
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBPRODUTO WHERE CODGRUPO_REF IS NULL OR CODMARCA_REF IS NULL"),
              0);
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBVENDEDOR WHERE NOMEVEND STARTING WITH 'DEMO'"), 1);
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBCOMISSAOVEND C JOIN TBVENDEDOR V ON V.CODVEND = C.CODVEND "
                        "WHERE V.NOMEVEND STARTING WITH 'DEMO' AND C.CODREP = 1"),
              1);
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBTRANSP WHERE FANTRANSP STARTING WITH 'DEMO'"), 1);
    const int clientes = conta(tr, "SELECT COUNT(*) FROM TBCLIENTE WHERE NOMECLI STARTING WITH 'DEMO'");
    EXPECT_GE(clientes, 2);
    // Counts clients with every link filled and compares them with the number of demo clients.
    // This query does not filter by name, so a complete client from elsewhere in the database
    // would upset the equality.
    EXPECT_EQ(conta(tr,
                    "SELECT COUNT(*) FROM TBCLIENTE C WHERE C.CODBAIRROCLI IS NOT NULL AND "
                    "C.CODCIDADECLI IS NOT NULL AND C.UFCLI IS NOT NULL AND C.CODVENDCLI_REF IS NOT NULL AND "
                    "C.CODTRANSP_REF IS NOT NULL AND "
                    "EXISTS (SELECT 1 FROM TBCONTATO T WHERE T.CODCLI = C.CODCLI) AND "
                    "EXISTS (SELECT 1 FROM TBPROPCLI P WHERE P.CODCLI = C.CODCLI)"),
              clientes);

    // Finance: what settling and the cash flow need, and open titles of which some
    // are late; every title's ledger agrees with what it still owes (face value = the
    // settled parts + what the latest row leaves owed).
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBCONTA"), 1);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBHISTPAD"), 1);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBPLANOCONTA P JOIN TBGRUPOCONTA G "
                        "ON G.CODGRUCONTA = P.CODGRUCONTA WHERE G.TIPO = 0"),
              1);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBFORMAPGTO WHERE ATIVO = 0 AND TIPO = 1"), 1);
    // 'TODAY' is the day on which the test runs, so the demo needs titles on both sides of the
    // current date and cannot rely on fixed due dates that all slip into the past.
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBTITULOR WHERE CODCLI = 1 AND DTVENTIT < 'TODAY'"), 1);
    EXPECT_GE(conta(tr, "SELECT COUNT(*) FROM TBTITULOR WHERE CODCLI = 1 AND DTVENTIT > 'TODAY'"), 1);
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBTITULOR T WHERE T.CODPAG IS NULL OR NOT EXISTS "
                        "(SELECT 1 FROM TBTIPOCOB C WHERE C.CODCOB = T.CODPAG)"),
              0);
    // Counts the titles whose sums disagree. A title opened at 100 with B rows of 30 and 20 must
    // have VLRESTA 50; COALESCE makes the settled part 0 when there is no B row, since a null sum
    // would make the comparison null and hide the title. The row with status A is read as a single
    // value, so a title may have only one.
    EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBTITULOR T WHERE "
                        "(SELECT VLTIT FROM TBMOVIR A WHERE A.CODCLI = T.CODCLI AND A.CODTIT = T.CODTIT "
                        "AND A.STTIT = 'A') <> T.VLRESTA + COALESCE((SELECT SUM(B.VLTIT) FROM TBMOVIR B "
                        "WHERE B.CODCLI = T.CODCLI AND B.CODTIT = T.CODTIT AND B.STTIT = 'B'), 0)"),
              0);
}

} // namespace

TEST(DadosDemo, TheDemoFirstStartShipsStatesMunicipalitiesAndAnOffice) {
    ensureFirebirdEnv();
    QTemporaryDir root(QDir::tempPath() + "/velmora-demo-XXXXXX");
    ASSERT_TRUE(Instalacao::prepara(root.path()));
    {
        // The inner block closes the transaction and then the connection before the clean-up below
        // removes folders the database may still be using.
        Database main = Database::attach(InstallRoot::mainDatabase());
        Transaction tr(main);
        confereDemo(tr);
        // The office's own address is one of the demo's.
        EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBCONFIG C JOIN TBMUNICIPIO M ON M.CODMUN = C.CODCIDADEEMP "
                            "WHERE C.UFEMP = 'SP'"),
                  1);
        tr.commit();
    }
    // The install path is reached through static calls and would outlast this test, so it is
    // changed before the temporary folder disappears, and the Firebird environment is then set up
    // again for the tests that follow.
    InstallRoot::setPath(QString());
    ensureFirebirdEnv();
    QDir(FirebirdEnv::lockDir(root.path())).removeRecursively();
}

// The test databases never carry the demo's rows, and the loader fills a fresh one.
TEST(DadosDemo, TestInstallsHaveNoneAndTheLoaderFillsAFreshDatabase) {
    TempInstall install(TempInstall::Main);
    Database main = Database::attach(install.mainPath());
    {
        Transaction tr(main);
        // Tables must start empty, or the counts after the load would not show what the loader
        // itself brought.
        for (const char* tabela : {"TBUF", "TBMUNICIPIO", "TBBAIRRO", "TBREPRESENTADAS", "TBPRODUTO",
                                   "TBTRANSP", "TBCLIENTE", "TBCONDPAGTO"})
            EXPECT_EQ(conta(tr, QString("SELECT COUNT(*) FROM %1").arg(tabela)), 0) << tabela;
        EXPECT_EQ(conta(tr, "SELECT COUNT(*) FROM TBVENDEDOR"), 0);
        // The loader names seller 2: the demo's first start puts the administrator's seller first.
        Query(tr, "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'VENDEDOR PADRAO')").exec();
        Query(tr, "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('X')").exec();
        // An uncommitted row is invisible to other transactions, so the loader would not see the
        // seller or the configuration row without this.
        tr.commit();
    }
    CarregaDadosDemo(main);
    // Begun only after the load, so that the loader's rows are visible to it.
    Transaction tr(main);
    confereDemo(tr);
}

namespace {

// The client registry is opened from a main window, and 0 gives the office edition.
// AlertasTest.cpp has a class of the same name; the unnamed namespaces keep the two apart.
class Janela : public PrincipalBase {
public:
    Janela() : PrincipalBase(0) {}
};

} // namespace

// The demo's clients are whole for the client registry: each one loads with its
// look-ups and is saved again unchanged with no refusal.
TEST(DadosDemo, TheClientRegistryLoadsAndSavesEveryDemoClient) {
    TempInstall install(TempInstall::All);
    {
        Database main = Database::attach(install.mainPath());
        Transaction tr(main);
        Query(tr, "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'VENDEDOR PADRAO')").exec();
        Query(tr, "INSERT INTO TBCONFIG (RAZAOSOCEMP) VALUES ('X')").exec();
        Query(tr, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (5, 'ANA')").exec();
        // Grants the rights to user 5, the same code that w.CodUsuario gets below; the two must
        // match for the registry to open and save.
        for (const char* op : {"01.04.01", "01.04.02", "01.04.03"}) {
            Query q(tr, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (5, :OP, 'S')");
            q.setParam("OP", QString::fromLatin1(op));
            q.exec();
        }
        tr.commit();
        CarregaDadosDemo(main);
    }
    Janela w;
    w.FbData = Database::attach(install.mainPath());
    w.FbLocal = Database::attach(install.localPath());
    w.CodUsuario = 5;
    w.show();
    FakeMessages msgs;
    QPointer<TFCadCliente> tela;
    // The null pointer passed in tells OpcaoClick which screen is meant through its type; the
    // result is the window used for the whole loop.
    tela = w.OpcaoClick(tela);
    ASSERT_TRUE(tela);
    Query lista(w.FbTrans, "SELECT CODCLI, NOMECLI FROM TBCLIENTE ORDER BY CODCLI");
    lista.open();
    int clientes = 0;
    for (; !lista.eof(); lista.next(), ++clientes) {
        SCOPED_TRACE(lista.field(1).asText().toStdString());
        tela->findChild<QPushButton*>("BtAlterar")->click();
        tela->findChild<QLineEdit*>("EdCodigo")->setText(lista.field(0).asText());
        // Setting the text from code moves no focus, so the step that normally follows leaving the
        // field is called by hand to load the client.
        tela->EdCodigoExit();
        EXPECT_EQ(tela->findChild<QLineEdit*>("EdRazaoCli")->text(), lista.field(1).asText());
        // An empty box would mean that the client's code points to no row in that look-up.
        for (const char* lookup : {"CbBairro", "CbCidade", "CbUF", "CbVendedor", "CbTrasp"})
            EXPECT_FALSE(tela->findChild<QComboBox*>(lookup)->currentText().isEmpty()) << lookup;
        msgs.expect(MessageKind::Question, QString::fromUtf8("Confirma alteração?"));
        tela->findChild<QPushButton*>("BtConfirmar")->click();
        ASSERT_TRUE(msgs.verifyAllShown());
        // The list of shown messages grows over the loop and clientes is raised only at the end of
        // a pass, so the first client expects 1 message and the second 2. A refusal would add one
        // more and fail here, with its text printed.
        EXPECT_EQ(msgs.shown().size(), clientes + 1) << msgs.texts().join(" | ").toStdString();
    }
    // Without this the test would pass on a database with no clients, as the loop would never run.
    EXPECT_GE(clientes, 2);
    tela->parentWidget()->close();
}
