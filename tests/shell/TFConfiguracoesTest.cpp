/*
 * Drives the settings dialog through its own controls and judges the outcome from the databases.
 * Each test builds an Escritorio, which prepares a main and a local database and connects a main
 * window to them; it then changes controls found by object name, applies or cancels under scripted
 * message boxes, and usually compares rows read through a separate attachment. The dialog edits
 * one TBCONFIG row in each database, so the Caso table records which of the two a column belongs
 * to. The POP tester and the picture chooser are static hooks shared by all dialogs, so a test
 * that swaps one has to put it back.
 */
#include "shell/TFConfiguracoes.h"

#include "core/ConnectCfg.h"
#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "core/Secrets.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "net/Curl.h"
#include "net/ErroRede.h"
#include "support/ConfereLarguras.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Asked before a save. A test that scripts the answer false expects the save to stop there.
const QString kPergunta = "Confirma alterações nas configurações do sistema?";
// The stub testers return this text and the message box is expected to show the same, which proves
// the dialog passes a result through unchanged.
const QString kConectado = "CONECTADO> Teste de conexão \"POP\" realizado com sucesso!";

// Puts the dialog's POP tester back when a test that replaced it ends.
struct VoltaTestador {
    // Copied when the guard is built, so the guard must be declared before the test assigns its
    // own tester; otherwise it would save the replacement.
    std::function<ResultadoTestePop3(const ParametrosTestePop&, CancelamentoRede&)> antes =
        TFConfiguracoes::TestadorPop;
    // Runs also when a failed ASSERT leaves the test early, so a lambda that refers to that test's
    // locals does not stay behind in the static hook.
    ~VoltaTestador() { TFConfiguracoes::TestadorPop = antes; }
};
// Expected after a save that went through. The failure tests script an error box in its place.
const QString kSalvas = "Configurações salvas com sucesso!";

// Minimal concrete main window: the tests need the behaviour of the base class alone, so it adds
// none of its own.
class Principal : public PrincipalBase {
public:
    Principal() : PrincipalBase(0) {}
};

// Runs the statements over an attachment of its own, so a change arrives as another workstation's
// would: an open dialog or window knows of it only by reading again. The list is committed as one
// unit; if a statement throws, the commit is not reached and none of it is kept.
void executa(const QString& banco, const QStringList& comandos) {
    Database db = Database::attach(banco);
    Transaction tr(db);
    for (const QString& c : comandos)
        Query(tr, c).exec();
    // linhaDeFora sees committed data only, so without this the change would be invisible to it.
    tr.commit();
}

// The configuration row as another workstation sees it (committed data only),
// column by column.
QMap<QString, QString> linhaDeFora(const QString& banco) {
    // A new attachment and transaction on each call: a snapshot kept from an earlier read could go
    // on showing the row as it was before the dialog's commit.
    Database db = Database::attach(banco);
    Transaction tr(db);
    const QStringList linhas = dumpTable(tr, "TBCONFIG", "1");
    QMap<QString, QString> r;
    // An empty map means there is no row at all. A row of nulls gives a filled map instead, with
    // <null> as the text of its columns.
    if (linhas.isEmpty()) return r;
    // Not fatal, the first row is still returned, but a save that wrongly inserted a second
    // configuration row makes the test fail at its next read.
    EXPECT_EQ(linhas.size(), 1) << "one row only";
    // A dumped row is a list of COLUMN=value joined by bars: TERMINAL=12|OPCAOPED=A gives two
    // entries. Test data must not contain a bar, since a value holding one would be cut there.
    for (const QString& par : linhas.first().split('|')) {
        // The first equals sign ends the name, so a value may hold others: IMGBACKCLI=a=b gives
        // the value a=b.
        const int igual = par.indexOf('=');
        r.insert(par.left(igual), par.mid(igual + 1));
    }
    return r;
}

// An office install: both databases, the connection file, a user who holds the
// settings option (unless told otherwise), the main window connected as at
// start-up and logged in.
struct Escritorio : JanelaTeste {
    // ddlLocal: statements run on the local database before the main window attaches.
    explicit Escritorio(const QStringList& principal, const QStringList& local, bool comOpcao = true,
                        const QStringList& ddlLocal = {})
        : JanelaTeste(
              {.usuario = 1,
               .opcoes = comOpcao ? QStringList{"06.01.01"} : QStringList{},
               .mostra = false,
               .conecta = false,
               .msgs = false,
               .cria = [=](TempInstall& install) -> PrincipalBase* {
                   // The connection file and both rows are written before Principal exists, so its
                   // first load already finds them.
                   ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
                   // The fixture's rows go in before the DDL, so a constraint or trigger a test
                   // adds is not yet in force for these inserts.
                   if (!principal.isEmpty()) executa(install.mainPath(), principal);
                   if (!local.isEmpty()) executa(install.localPath(), local);
                   if (!ddlLocal.isEmpty()) {
                       // This attachment belongs to the block and goes out of scope before the
                       // main window is created.
                       Database db = Database::attach(install.localPath());
                       for (const QString& ddl : ddlLocal)
                           db.executeImmediate(ddl);
                   }
                   auto* p = new Principal;
                   // Fills the window's copies of both rows now. That gives the tests known
                   // values, such as Terminal 3, to show that a failed or cancelled save left
                   // those copies alone.
                   p->CarregaConfiguracoes(true);
                   return p;
               }}) {
        // Connected as at start-up, by the window itself.
        w_.CodUsuario = 1;
        // Set by hand, with no login screen. Several tests check that it is still true after a
        // save, although saving makes the window reload its configuration.
        w_.Logado = true;
    }
    // These initialisers run after the JanelaTeste constructor, when the installation and the
    // window already exist. Both refer into the base object and are valid as long as the fixture
    // is.
    const TempInstall& install = install_;
    Principal* const p = &principal<Principal>();

    // Reads the database on each call and caches nothing, so a test can take the map before and
    // after a save and compare the two.
    QMap<QString, QString> principalDeFora() const { return linhaDeFora(install.mainPath()); }
    QMap<QString, QString> localDeFora() const { return linhaDeFora(install.localPath()); }
};

// Rows holding a value in every column, hidden ones included; the flags hold the
// opposite of what the round trip ticks.
QStringList linhaPrincipalCheia() {
    // Names and values are paired by position: 21 of each here, before the loop adds its own
    // pairs. A new column needs its value at the same place in the other list.
    QStringList cols = {"RAZAOSOCEMP",   "FANTASIAEMP", "CNPJEMP",    "CEPEMP",       "CODBAIRROEMP",
                        "CODCIDADEEMP",  "UFEMP",       "EMAILENVIO", "USUARIOEMAIL", "SENHAEMAIL",
                        "SMTPEMAIL",     "CODPEDIDO",   "TPENVIO",    "COLORBACK",    "CODRECIBO",
                        "MOSTRAPRBRUTO", "FATADD",      "PRVIEWPED",  "ALERTAMETA",   "TEMPOALERTAMETA",
                        "OBSPEDIDO"};
    // These are SQL literals pasted into the statement, so a text brings its own single quotes and
    // a quote inside it would have to be doubled.
    QStringList vals = {"'Antiga Razão'",
                        "'Antiga'",
                        "'11.111.111/0001-11'",
                        "'01000-000'",
                        "1",
                        "10",
                        "'SP'",
                        "'vendedores@x.com'",
                        "'vend'",
                        "'segredo-vend'",
                        "'smtp.x.com'",
                        "41",
                        "2",
                        "'clBlue'",
                        "7",
                        "0",
                        "0",
                        "0",
                        "0",
                        "30",
                        "'OBS ANTIGA'"};
    // All 200 map columns start with a value, 77 for COR and 88 for TAM. When the round trip
    // clears COR100 and TAM50, the test therefore sees a value become null, not a null that was
    // there already.
    for (int i = 1; i <= 100; ++i) {
        cols << QString("COR%1").arg(i) << QString("TAM%1").arg(i);
        vals << "77"
             << "88";
    }
    // The configuration row points at the first entry of each lookup table (1, 10, SP), and the
    // round trip picks the second (2, 20, MG), so a lookup that failed to save would be noticed.
    return {"INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (1, 'CENTRO')",
            "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (2, 'JARDIM')",
            "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (10, 'CAMPINAS')",
            "INSERT INTO TBMUNICIPIO (CODMUN, DESCMUN) VALUES (20, 'SANTOS')",
            "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('SP', 'SAO PAULO')",
            "INSERT INTO TBUF (CODUF, DESCUF) VALUES ('MG', 'MINAS GERAIS')",
            QString("INSERT INTO TBCONFIG (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", "))};
}

// Builds the local row with both passwords stored exactly as given. Its flags hold the opposite of
// what one click leaves: SERVREQAUTENTICACAO, SERVREQSSL, LIMPAREMAILSERV, POPREQAUTENTICACAO and
// POPREQSSL go from 1 to 0, while SSLACBR, TLSACBR and REQCONFACBR go from 0 to 1. OPCAOPED,
// MODELOIMPRESSAO, CODVEND and the FTP columns have no Caso; they are filled so that a save which
// touched them would show.
QStringList linhaLocalCheia(const QString& senhaPop, const QString& senhaSmtp) {
    // The passwords are pasted between quotes, so they must not contain a single quote.
    return {QString("INSERT INTO TBCONFIG (TERMINAL, OPCAOPED, MODELOIMPRESSAO, SERVREQAUTENTICACAO, "
                    "SERVREQSSL, LIMPAREMAILSERV, POPREQAUTENTICACAO, POPREQSSL, TIPOAUTENTICACAOPOP, "
                    "SSLACBR, TLSACBR, REQCONFACBR, CODVEND, HOST_FTP, SENHA_FTP, PASSIVO_FTP, "
                    "SENHAEMAIL, SENHAEMAILACBR) VALUES (3, 'I', 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 9, "
                    "'ftp.x.com', 'xx', 'S', '%1', '%2')")
                .arg(senhaPop, senhaSmtp)};
}

// Shows the page holding a control, as a user would before acting on it.
void vaiPara(TFConfiguracoes& d, QWidget* w) {
    // Finds the page by ancestry, however deeply the control is nested. A control outside the tab
    // pages leaves the current page as it is.
    for (int i = 0; i < d.PgConfig->count(); ++i)
        if (d.PgConfig->widget(i)->isAncestorOf(w)) d.PgConfig->setCurrentIndex(i);
}

// Finds a control by object name and type. When there is none it records a non-fatal failure
// naming it and returns null, which is why digita and aplica test the pointer before using it.
template <class T> T* controle(TFConfiguracoes& d, const QString& nome) {
    T* w = d.findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
}

// Replaces the whole content of a field by typing, so masks and character filters act as they do
// for a user and the field may end up different from texto. The memo is tried first; any other
// name must be a line edit.
void digita(TFConfiguracoes& d, const QString& nome, const QString& texto) {
    if (auto* mm = d.findChild<QPlainTextEdit*>(nome)) {
        vaiPara(d, mm);
        mm->clear();
        typeText(mm, texto);
        return;
    }
    auto* ed = controle<QLineEdit>(d, nome);
    if (!ed) return;
    vaiPara(d, ed);
    // Deleting the selection by key keeps this a user edit: QLineEdit emits textEdited for it,
    // which clear() and setText() do not. With an empty texto this is how the field gets cleared.
    ed->selectAll();
    QTest::keyClick(ed, Qt::Key_Delete);
    typeText(ed, texto);
}

// The kind of action also fixes the prefix of the control's object name: Digita uses Ed (Mm for
// OBSPEDIDO), Marca uses Ck, Indice uses Cb, Item uses Lc, and Radio uses Rg with an underscore
// and the entry at the end.
enum class Acao { Digita, Marca, Indice, Item, Radio };

// One column, the gesture that changes it and the text its row must show after saving. The meaning
// of entrada depends on acao: text to type, a combo index, the text of an item or the suffix of a
// radio button. Marca ignores it.
struct Caso {
    QString coluna;
    // True for the TBCONFIG row of the local database, false for the main one.
    bool local;
    Acao acao;
    QString entrada;
    QString gravado; // as the row dump shows it
};

// Performs a Caso on the control named after its column. Marca clicks once and so toggles: its
// expected value holds only for a dialog opened on the rows of linhaPrincipalCheia and
// linhaLocalCheia.
void aplica(TFConfiguracoes& d, const Caso& c) {
    switch (c.acao) {
    case Acao::Digita:
        digita(d, (c.coluna == "OBSPEDIDO" ? "Mm" : "Ed") + c.coluna, c.entrada);
        break;
    case Acao::Marca:
        if (auto* ck = controle<QCheckBox>(d, "Ck" + c.coluna)) {
            vaiPara(d, ck);
            ck->click();
        }
        break;
    case Acao::Indice:
        // Needs no page change, since setting the index in code works on a hidden page too. An
        // entry that is no number would become 0 and select the first item.
        if (auto* cb = controle<QComboBox>(d, "Cb" + c.coluna)) cb->setCurrentIndex(c.entrada.toInt());
        break;
    case Acao::Item:
        if (auto* cb = controle<QComboBox>(d, "Lc" + c.coluna)) {
            // findText gives -1 for an unknown text, and setCurrentIndex(-1) would quietly leave
            // nothing selected. A failure here returns from aplica alone; the caller's loop goes
            // on with the next column.
            ASSERT_GE(cb->findText(c.entrada), 0) << c.entrada.toStdString();
            cb->setCurrentIndex(cb->findText(c.entrada));
        }
        break;
    case Acao::Radio:
        // Each option of a group is a button of its own: ORDEMITENSPED with entry 2 clicks
        // RgORDEMITENSPED_2.
        if (auto* rb = controle<QRadioButton>(d, "Rg" + c.coluna + "_" + c.entrada)) {
            vaiPara(d, rb);
            rb->click();
        }
        break;
    }
}

// Every column the dialog shows, one control each, and what the row holds after
// saving.
std::vector<Caso> casosDeTodasAsPaginas() {
    // Order matters: ALERTAMETA is switched to 1 before TEMPOALERTAMETA is typed, because that
    // edit is disabled while the alert is off. Where the last two texts differ, the pair states a
    // conversion: JARDIM is stored as its code 2, "(19) 3333-4444" loses its space, "pedido de
    // venda" goes to capitals and the e-mail addresses go to small letters.
    std::vector<Caso> c = {
        // "&Principal  "
        {"RAZAOSOCEMP", false, Acao::Digita, "Comércio Ação Ltda", "Comércio Ação Ltda"},
        {"FANTASIAEMP", false, Acao::Digita, "Ação", "Ação"},
        // The office's CNPJ and phones take the registries' masks and are stored as shown.
        {"CNPJEMP", false, Acao::Digita, "22222222000122", "22.222.222/0001-22"},
        {"INSCESTEMP", false, Acao::Digita, "123.456.789.110", "123.456.789.110"},
        {"LOGRADOUROEMP", false, Acao::Digita, "Rua das Flores", "Rua das Flores"},
        {"NUMEROENDEMP", false, Acao::Digita, "120-A", "120-A"},
        {"CODBAIRROEMP", false, Acao::Item, "JARDIM", "2"},
        {"CODCIDADEEMP", false, Acao::Item, "SANTOS", "20"},
        {"UFEMP", false, Acao::Item, "MG", "MG"},
        {"FONE1EMP", false, Acao::Digita, "(19) 3333-4444", "(19)3333-4444"},
        {"FONE2EMP", false, Acao::Digita, "1995555-6666", "(19)95555-6666"},
        {"FAXEMP", false, Acao::Digita, "(19) 7777-8888", "(19)7777-8888"},
        {"EMAILEMP", false, Acao::Digita, "contato@empresa.com.br", "contato@empresa.com.br"},
        {"HOMEPAGEEMP", false, Acao::Digita, "https://empresa.com.br", "https://empresa.com.br"},
        {"IMGBACKCLI", false, Acao::Digita, "/imagens/fundo.png", "/imagens/fundo.png"},
        {"IMGPEDCLI", false, Acao::Digita, "/imagens/logo.png", "/imagens/logo.png"},
        {"TERMINAL", true, Acao::Digita, "12", "12"},
        // "P&edidos  "
        {"OBSPEDIDO", false, Acao::Digita, "entregar até sexta", "ENTREGAR ATÉ SEXTA"},
        {"MOSTRAPRBRUTO", false, Acao::Marca, "", "1"},
        {"FATADD", false, Acao::Marca, "", "1"},
        {"ORDEMITENSPED", false, Acao::Radio, "2", "2"},
        {"QTDDIASPAG", false, Acao::Digita, "5", "5"},
        {"QTDDIASREC", false, Acao::Digita, "7", "7"},
        {"ALERTAMETA", false, Acao::Radio, "1", "1"},
        {"TEMPOALERTAMETA", false, Acao::Digita, "15", "15"},
        {"QTDMULTIPLA", false, Acao::Radio, "1", "1"},
        {"TIPOMETA", false, Acao::Radio, "1", "1"},
        {"TPCOMREP", false, Acao::Radio, "1", "1"},
        {"TPCOMVEND", false, Acao::Radio, "1", "1"},
        {"PRVIEWPED", false, Acao::Marca, "", "1"},
        {"EXTENDEDESCPRO", true, Acao::Radio, "1", "1"},
        // "E-mail (pop) "
        {"EMAILGER", true, Acao::Digita, "Loja@Empresa.COM.br", "loja@empresa.com.br"},
        {"SERVIDORPOP3", true, Acao::Digita, "pop.empresa.com.br", "pop.empresa.com.br"},
        {"SERVIDORSMTP", true, Acao::Digita, "smtp.empresa.com.br", "smtp.empresa.com.br"},
        {"PORTAEMAIL", true, Acao::Digita, "25", "25"},
        {"USUARIOEMAIL", true, Acao::Digita, "Vendas", "vendas"},
        {"PORTAPOP", true, Acao::Digita, "995", "995"},
        {"SERVREQAUTENTICACAO", true, Acao::Marca, "", "0"},
        {"SERVREQSSL", true, Acao::Marca, "", "0"},
        {"TSL", true, Acao::Indice, "3", "3"},
        {"METODO", true, Acao::Indice, "1", "1"},
        {"LIMPAREMAILSERV", true, Acao::Marca, "", "0"},
        {"TLSPOP", true, Acao::Indice, "1", "1"},
        {"POPREQAUTENTICACAO", true, Acao::Marca, "", "0"},
        {"POPREQSSL", true, Acao::Marca, "", "0"},
        {"POPMETODO", true, Acao::Indice, "3", "3"},
        {"TIPOAUTENTICACAOPOP", true, Acao::Indice, "2", "2"},
        {"TITULOEMAIL", false, Acao::Digita, "pedido de venda", "PEDIDO DE VENDA"},
        {"EMAILRECPED", false, Acao::Digita, "Pedidos@Empresa.com.br", "pedidos@empresa.com.br"},
        // "E-mail (Smtp) "
        {"EMAILENVIOACBR", true, Acao::Digita, "Envio@Empresa.com.br", "envio@empresa.com.br"},
        {"SMTPACBR", true, Acao::Digita, "SMTP.Empresa.com.br", "smtp.empresa.com.br"},
        {"USUARIOEMAILABR", true, Acao::Digita, "Envio", "Envio"},
        {"PORTAEMAILACBR", true, Acao::Digita, "587", "587"},
        {"EMAILHTML", true, Acao::Indice, "1", "1"},
        {"SSLACBR", true, Acao::Marca, "", "1"},
        {"TLSACBR", true, Acao::Marca, "", "1"},
        {"REQCONFACBR", true, Acao::Marca, "", "1"},
        {"PRIORIDADEACBR", true, Acao::Indice, "2", "2"},
        // "Impressão  "
        {"LAYOUTIMPPED", true, Acao::Radio, "1", "1"},
    };
    // The spreadsheet map: a column cleared holds no value afterwards.
    const char* produto[] = {"CODPRO", "DESCPRO", "UNDPRO", "PRPRO", "EMBPRO", "GRUPOPRO"};
    // The numbers start at 0, so CODPRO also proves that a typed 0 is stored as 0 and not taken
    // for an empty field.
    for (int i = 0; i < 6; ++i)
        c.push_back({produto[i], false, Acao::Digita, QString::number(i), QString::number(i)});
    for (int i = 1; i <= 100; ++i) {
        // COR1 gets 6 and COR99 gets 104; COR100 is left empty. On the next line TAM1 gets 201 and
        // TAM100 gets 300, with TAM50 empty. Neighbouring columns thus differ, and a save that
        // mixed them up would be seen.
        const QString cor = i == 100 ? QString() : QString::number(i + 5);
        const QString tam = i == 50 ? QString() : QString::number(200 + i);
        // <null> is how the row dump writes a column without a value; an empty string or a 0 in
        // its place would fail.
        c.push_back({QString("COR%1").arg(i), false, Acao::Digita, cor, cor.isEmpty() ? "<null>" : cor});
        c.push_back({QString("TAM%1").arg(i), false, Acao::Digita, tam, tam.isEmpty() ? "<null>" : tam});
    }
    return c;
}

} // namespace

// Changes one control for each Caso, saves once and compares entire rows, so columns the dialog
// must leave alone are checked as strictly as those it must change. A second dialog then shows
// that reading and saving again changes nothing.
TEST(TFConfiguracoes, EveryPageRoundTripsIntoBothRowsAndTheMainWindowReloads) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    // Taken before the dialog opens: the expected rows are these, with only the edited columns
    // replaced.
    const auto principalAntes = esc.principalDeFora();
    const auto localAntes = esc.localDeFora();
    const std::vector<Caso> casos = casosDeTodasAsPaginas();

    Principal& p = *esc.p;
    TFConfiguracoes d;
    d.show();
    // Every page in its place, with its caption.
    const QStringList paginas = {"&Principal  ",
                                 "P&edidos  ",
                                 "E-mail (pop) ",
                                 "E-mail (Smtp) ",
                                 "Conf. posição das colunas p/ import. do xls  (Cores) ",
                                 "Conf. posição das colunas p/ import. do xls  (Tamanho) ",
                                 "Impressão  "};
    // Fatal, because the loop below uses one index for both the pages and this list.
    ASSERT_EQ(d.PgConfig->count(), paginas.size());
    for (int i = 0; i < paginas.size(); ++i)
        EXPECT_EQ(d.PgConfig->tabText(i), paginas[i]);
    EXPECT_EQ(d.windowTitle(), "Configurações do sistema...");
    EXPECT_EQ(d.PgConfig->currentIndex(), 0);
    // What was read is shown.
    EXPECT_EQ(controle<QLineEdit>(d, "EdRAZAOSOCEMP")->text(), "Antiga Razão");
    // The row holds the codes 1 and 10, and these two lookups show the descriptions. UFEMP
    // differs: it shows its code SP, not SAO PAULO.
    EXPECT_EQ(controle<QComboBox>(d, "LcCODBAIRROEMP")->currentText(), "CENTRO");
    EXPECT_EQ(controle<QComboBox>(d, "LcCODCIDADEEMP")->currentText(), "CAMPINAS");
    EXPECT_EQ(controle<QComboBox>(d, "LcUFEMP")->currentText(), "SP");
    EXPECT_EQ(controle<QLineEdit>(d, "EdTERMINAL")->text(), "3");
    EXPECT_FALSE(controle<QCheckBox>(d, "CkLIMPAREMAILSERV")->isChecked()) << "1 is unticked";
    EXPECT_EQ(controle<QLineEdit>(d, "EdCOR7")->text(), "77");

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna.toStdString());
        aplica(d, c);
    }
    // The passwords are outside the Caso table because their stored form cannot be written down
    // beforehand as a fixed text.
    digita(d, "EdSENHAEMAIL", "segredo pop");
    digita(d, "EdSENHAEMAILACBR", "segredo smtp");

    {
        FakeMessages msgs;
        // The last argument of the question is the answer given to it: true lets the save go on to
        // the notice that follows.
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
        msgs.verifyAllShown();
    }
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());

    auto principalEsperada = principalAntes;
    auto localEsperada = localAntes;
    // c.local picks which expected row takes the new value. A column with no Caso keeps its
    // earlier value, which is how the hidden ones are covered.
    for (const Caso& c : casos)
        (c.local ? localEsperada : principalEsperada)[c.coluna] = c.gravado;
    auto principalDepois = esc.principalDeFora();
    auto localDepois = esc.localDeFora();
    // The passwords are stored protected, never as typed.
    for (const auto& [coluna, digitada] : {std::pair<QString, QString>{"SENHAEMAIL", "segredo pop"},
                                           std::pair<QString, QString>{"SENHAEMAILACBR", "segredo smtp"}}) {
        // Being protected is not enough, since another text could have been protected by mistake;
        // the value is therefore also turned back and compared with what was typed.
        EXPECT_TRUE(Secrets::isProtected(localDepois[coluna])) << coluna.toStdString();
        EXPECT_FALSE(localDepois[coluna].contains("segredo"));
        EXPECT_EQ(Secrets::unprotect(localDepois[coluna]), digitada);
        // Both sides get the same marker, so the whole-row comparison below passes over just these
        // two columns, already checked here.
        localDepois[coluna] = localEsperada[coluna] = "<senha>";
    }
    EXPECT_EQ(principalDepois, principalEsperada);
    EXPECT_EQ(localDepois, localEsperada);

    // The main window's copies changed at once, and the user is still logged in.
    EXPECT_TRUE(p.Logado);
    EXPECT_EQ(p.RazaoSocEmp, "Comércio Ação Ltda");
    EXPECT_EQ(p.Terminal, 12);
    // The number is padded to three digits: 12 gives 012.
    EXPECT_EQ(p.TextoTerminal, "TERM.:012");
    // The window multiplies the stored value by 60 when it loads: 15 typed gives 900.
    EXPECT_EQ(p.TempoAlertaSeg, 15 * 60);
    EXPECT_EQ(p.SenhaEmail, "segredo pop");
    EXPECT_EQ(p.SenhaEmailAcbr, "segredo smtp");
    EXPECT_EQ(p.PortaEmailAcbr, 587);
    EXPECT_EQ(p.LayoutImpPed, 1);
    // The arrays count from 0 and the columns from 1: COR[99] is COR100, which was cleared, and
    // TAM[0] is TAM1, typed as 200 + 1.
    EXPECT_EQ(p.QryConfig.COR[99], std::nullopt);
    EXPECT_EQ(p.QryConfig.TAM[0], 201);
    EXPECT_EQ(p.QryConfig.CODPEDIDO, 41) << "the counter was not touched";

    // Read back: a second dialog shows what was saved, and saving it untouched
    // writes the very same rows.
    TFConfiguracoes d2;
    EXPECT_EQ(controle<QComboBox>(d2, "LcCODBAIRROEMP")->currentText(), "JARDIM");
    EXPECT_EQ(controle<QPlainTextEdit>(d2, "MmOBSPEDIDO")->toPlainText(), "ENTREGAR ATÉ SEXTA");
    EXPECT_EQ(controle<QLineEdit>(d2, "EdCOR100")->text(), "");
    // The click turned the stored 1 into 0, and this inverted flag shows 0 as ticked.
    EXPECT_TRUE(controle<QCheckBox>(d2, "CkLIMPAREMAILSERV")->isChecked());
    EXPECT_EQ(controle<QComboBox>(d2, "CbPRIORIDADEACBR")->currentText(), "Normal");
    // Read after the first save, so the comparison below covers the second one alone. It includes
    // the password columns as stored: protecting them again into a different text would break it.
    const auto principalSalva = esc.principalDeFora();
    const auto localSalva = esc.localDeFora();
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d2.BtAplicarClick();
    }
    EXPECT_EQ(esc.principalDeFora(), principalSalva);
    EXPECT_EQ(esc.localDeFora(), localSalva);
}

// A save must write only the dialog's own columns. Had it written back the entire row as read on
// opening, the numbers used meanwhile would return to their old values; instead CODPEDIDO has to
// end as 41 + 2 = 43 and CODRECIBO as 7 + 1 = 8.
TEST(TFConfiguracoes, SavingKeepsWhatOtherWorkstationsWroteToTheHiddenColumns) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    TFConfiguracoes d;
    // While the dialog is open: two orders and a receipt elsewhere, an order
    // started on this workstation and a print model chosen.
    executa(esc.install.mainPath(),
            {"UPDATE TBCONFIG SET CODPEDIDO = CODPEDIDO + 2, CODRECIBO = CODRECIBO + 1"});
    executa(esc.install.localPath(), {"UPDATE TBCONFIG SET OPCAOPED = 'A', MODELOIMPRESSAO = 0"});
    digita(d, "EdRAZAOSOCEMP", "Nova Razão");
    digita(d, "EdTERMINAL", "4");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
    }
    const auto principal = esc.principalDeFora();
    const auto local = esc.localDeFora();
    EXPECT_EQ(principal["RAZAOSOCEMP"], "Nova Razão");
    EXPECT_EQ(principal["CODPEDIDO"], "43");
    EXPECT_EQ(principal["CODRECIBO"], "8");
    EXPECT_EQ(principal["SENHAEMAIL"], "segredo-vend") << "the sellers' account is not the dialog's";
    EXPECT_EQ(local["TERMINAL"], "4");
    EXPECT_EQ(local["OPCAOPED"], "A");
    EXPECT_EQ(local["MODELOIMPRESSAO"], "0");
    EXPECT_EQ(local["HOST_FTP"], "ftp.x.com");
    // The print model was changed from outside the dialog. The window has it because it reads the
    // row again after the save, not just the fields the dialog edited.
    EXPECT_EQ(esc.p->ModeloImpressao, 0);
}

// With no row in either table, the first save has to create them and the next one has to change
// those same rows.
TEST(TFConfiguracoes, EmptyTablesGetTheirRowsOnSaving) {
    Escritorio esc({}, {});
    // Fatal, since with a row already present the test would say nothing about creating one.
    ASSERT_TRUE(esc.principalDeFora().isEmpty());
    ASSERT_TRUE(esc.localDeFora().isEmpty());
    TFConfiguracoes d;
    // Nothing stored: the inverted flags read as ticked, the rest as blank.
    EXPECT_TRUE(controle<QCheckBox>(d, "CkLIMPAREMAILSERV")->isChecked());
    EXPECT_TRUE(controle<QCheckBox>(d, "CkPOPREQAUTENTICACAO")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>(d, "CkTLSACBR")->isChecked());
    EXPECT_EQ(controle<QLineEdit>(d, "EdTERMINAL")->text(), "");
    EXPECT_EQ(controle<QComboBox>(d, "LcCODBAIRROEMP")->currentText(), "");
    digita(d, "EdTERMINAL", "12");
    digita(d, "EdRAZAOSOCEMP", "Primeira");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
    }
    const auto local = esc.localDeFora();
    ASSERT_FALSE(local.isEmpty());
    // Typed values arrive in the new row, while a flag nobody clicked stays null even though its
    // box was shown ticked: the display of a missing value must not leak into the row.
    EXPECT_EQ(local["TERMINAL"], "12");
    EXPECT_EQ(local["LIMPAREMAILSERV"], "<null>") << "untouched: written back as read";
    EXPECT_EQ(local["OPCAOPED"], "<null>");
    EXPECT_EQ(esc.principalDeFora()["RAZAOSOCEMP"], "Primeira");
    EXPECT_EQ(esc.p->Terminal, 12);
    EXPECT_TRUE(esc.p->Logado);
    // The new rows are the ones later saves change: still one row each.
    TFConfiguracoes d2;
    digita(d2, "EdTERMINAL", "13");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d2.BtAplicarClick();
    }
    // linhaDeFora expects a single row, so this read also fails if the second save inserted
    // another one.
    EXPECT_EQ(esc.localDeFora()["TERMINAL"], "13");
}

// A save covers two databases with a transaction in each, so it can fail at two different moments.
// First the local row itself is refused, while the main row can still be given up; then the local
// commit is refused after the main one has gone through and cannot be undone. The two cases demand
// different messages.
TEST(TFConfiguracoes, AFailedLocalWriteIsNeverReportedAsSuccess) {
    // A local row the database refuses: nothing is saved, the main row included.
    {
        // The constraint takes TERMINAL values below 1000, so 5000 is refused and the 500 typed
        // later is accepted.
        Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"), true,
                       {"ALTER TABLE TBCONFIG ADD CONSTRAINT CK_TERMINAL CHECK (TERMINAL < 1000)"});
        const auto principalAntes = esc.principalDeFora();
        const auto localAntes = esc.localDeFora();
        TFConfiguracoes d;
        d.show();
        digita(d, "EdRAZAOSOCEMP", "Não Deve Ficar");
        digita(d, "EdTERMINAL", "5000");
        {
            FakeMessages msgs;
            msgs.expect(MessageKind::Question, kPergunta, true)
                .expect(MessageKind::Error, "Problemas na atualização dos dados.");
            // The box is shown and the exception still leaves the handler. Swallowing it, or
            // throwing without a box, would both fail this block.
            EXPECT_THROW(d.BtAplicarClick(), DbError);
            msgs.verifyAllShown();
        }
        // The name typed into the main row was valid, so this holds only if its write is given up
        // together with the local one.
        EXPECT_EQ(esc.principalDeFora(), principalAntes);
        EXPECT_EQ(esc.localDeFora(), localAntes);
        EXPECT_EQ(esc.p->RazaoSocEmp, "Antiga Razão");
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open with its edits";
        EXPECT_EQ(controle<QLineEdit>(d, "EdRAZAOSOCEMP")->text(), "Não Deve Ficar");
        // Mended, it saves.
        digita(d, "EdTERMINAL", "500");
        {
            FakeMessages msgs;
            msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
            d.BtAplicarClick();
        }
        // The name was not typed a second time: it was still in the edit from the refused attempt.
        EXPECT_EQ(esc.principalDeFora()["RAZAOSOCEMP"], "Não Deve Ficar");
        EXPECT_EQ(esc.localDeFora()["TERMINAL"], "500");
    }
    // The local commit fails after the main row was committed: the user is told
    // which part was kept.
    {
        // The update trigger leaves a mark in the context of its transaction, and the commit
        // trigger raises the exception when it finds that mark. So only a transaction that updated
        // TBCONFIG is refused, and only at its commit; one that merely reads ends normally.
        Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"), true,
                       {"CREATE EXCEPTION E_COMMIT_RECUSADO 'Gravação local recusada'",
                        "CREATE TRIGGER TBCONFIG_MARCA FOR TBCONFIG AFTER UPDATE AS "
                        "DECLARE VARIABLE I INTEGER; BEGIN "
                        "I = RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSAR', '1'); END",
                        "CREATE TRIGGER RECUSA_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                        "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECUSAR') = '1') THEN "
                        "EXCEPTION E_COMMIT_RECUSADO; END"});
        const auto localAntes = esc.localDeFora();
        TFConfiguracoes d;
        d.show();
        digita(d, "EdRAZAOSOCEMP", "Gravada");
        digita(d, "EdTERMINAL", "9");
        {
            FakeMessages msgs;
            // Only the beginning of the text is compared; what follows the word NÃO is left open.
            msgs.expect(MessageKind::Question, kPergunta, true)
                .expectStartingWith(MessageKind::Error,
                                    "Problemas na atualização dos dados.\rAs configurações "
                                    "da empresa (banco principal) foram salvas, mas as "
                                    "configurações deste terminal (banco local) NÃO");
            EXPECT_THROW(d.BtAplicarClick(), DbError);
            msgs.verifyAllShown();
        }
        // The main commit came first and stands, which is what the message has to tell the user.
        EXPECT_EQ(esc.principalDeFora()["RAZAOSOCEMP"], "Gravada");
        EXPECT_EQ(esc.localDeFora(), localAntes);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(esc.p->FbTransLoc.active()) << "the local transaction goes on for the other screens";
        EXPECT_TRUE(esc.p->Logado);
    }
}

// Every Caso is applied first, so a write made on the way out would show up in the row comparison
// whichever column it touched.
TEST(TFConfiguracoes, CancellingWritesNothing) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    const auto principalAntes = esc.principalDeFora();
    const auto localAntes = esc.localDeFora();
    TFConfiguracoes d;
    d.show();
    for (const Caso& c : casosDeTodasAsPaginas())
        aplica(d, c);
    digita(d, "EdSENHAEMAIL", "nova");
    {
        FakeMessages msgs; // no box
        QTest::mouseClick(d.BtCancelar, Qt::LeftButton);
    }
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(esc.principalDeFora(), principalAntes);
    EXPECT_EQ(esc.localDeFora(), localAntes);
    // 3 is the fixture's value. The dialog held 12 when it was cancelled, and none of that may
    // have reached the window.
    EXPECT_EQ(esc.p->Terminal, 3);
    // Answering no to the question leaves everything as it was, the dialog open.
    TFConfiguracoes d2;
    d2.show();
    digita(d2, "EdRAZAOSOCEMP", "Talvez");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, false);
        d2.BtAplicarClick();
    }
    EXPECT_TRUE(d2.isVisible());
    EXPECT_EQ(controle<QLineEdit>(d2, "EdRAZAOSOCEMP")->text(), "Talvez");
    EXPECT_EQ(esc.principalDeFora(), principalAntes);
}

// Goes through Abre, the way the program opens the dialog, to check the permission, the starting
// page and the maximised state.
TEST(TFConfiguracoes, OpeningChecksTheOptionAndLandsOnThePageOfItsOrigin) {
    // The origin decides the page shown on opening: 1 leads to the first tab and 2 to the POP
    // page.
    const struct {
        int origem;
        QString pagina;
    } casos[] = {{1, "&Principal  "}, {2, "E-mail (pop) "}};
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        QString pagina;
        bool maximizada = false;
        // Registered before Abre is called, because Abre does not return until the modal dialog is
        // closed; the click on cancel in this callback is what ends it. The findings are copied
        // into locals, as the dialog may be gone by the time they are checked.
        aoAbrirModal<TFConfiguracoes>([&](TFConfiguracoes& d) {
            pagina = d.PgConfig->tabText(d.PgConfig->currentIndex());
            maximizada = d.windowState() & Qt::WindowMaximized;
            d.BtCancelar->click();
        });
        FakeMessages msgs;
        // True although the dialog was cancelled: the result tells that it was opened, not that
        // anything was saved.
        EXPECT_TRUE(TFConfiguracoes::Abre(c.origem));
        EXPECT_EQ(pagina, c.pagina);
        EXPECT_TRUE(maximizada);
        EXPECT_EQ(esc.p->OrigemConfig, c.origem);
    }

    // Without the option: the refusal, whichever way it is opened, and no dialog.
    Query(esc.p->FbTrans, "UPDATE TBOPUSU SET HABILITA = 'N' WHERE CODOP = '06.01.01'").exec();
    // The option was switched off a moment ago through the window's own transaction. Abre has to
    // notice on its next call, with no new login.
    for (const auto& c : casos) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
        EXPECT_FALSE(TFConfiguracoes::Abre(c.origem));
        msgs.verifyAllShown();
        // topLevelWidgets() lists hidden windows as well, so a dialog that was built and merely
        // not shown would be found too.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TFConfiguracoes*>(w), nullptr);
    }
}

// Runs as one session because the effect of Escape depends on the state left behind: with the help
// panel open it hides the panel, otherwise it rejects the dialog.
TEST(TFConfiguracoes, HelpPanelEscAndEnter) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    const auto antes = esc.principalDeFora();
    // Set by hand, as the dialog is built here without Abre, and before the constructor runs,
    // since the starting page comes from it.
    esc.p->OrigemConfig = 2;
    TFConfiguracoes d;
    d.show();
    // A control has focus only in the active window, and activation may arrive later, so it is
    // awaited before any focus check.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(waitFor([&] { return d.isActiveWindow(); }));
    EXPECT_EQ(d.PgConfig->tabText(d.PgConfig->currentIndex()), "E-mail (pop) ");
    EXPECT_FALSE(d.PnAjuda->isVisible());

    // Enter moves to the next control.
    auto* razao = controle<QLineEdit>(d, "EdRAZAOSOCEMP");
    d.PgConfig->setCurrentIndex(0);
    razao->setFocus();
    ASSERT_TRUE(waitFor([&] { return razao->hasFocus(); }));
    // In a QDialog Return normally presses the default button. Here it may only move the focus, so
    // the dialog is also checked to be still open.
    QTest::keyClick(razao, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), controle<QLineEdit>(d, "EdFANTASIAEMP"));
    EXPECT_TRUE(d.isVisible());

    // The panel covers the dialog and says what it must.
    d.PgConfig->setCurrentIndex(2);
    QTest::mouseClick(d.BtAjuda, Qt::LeftButton);
    ASSERT_TRUE(d.PnAjuda->isVisible());
    // Both rectangles start at 0,0 in the dialog's own coordinates, so equality means the panel
    // covers all of it.
    EXPECT_EQ(d.PnAjuda->geometry(), d.rect());
    EXPECT_TRUE(d.MmAjuda->isReadOnly());
    // Each of these ports and words must occur somewhere in the help text. They are decoded from
    // UTF-8 because autenticação goes beyond ASCII.
    for (const char* trecho : {"25", "587", "465", "110", "995", "TLS", "autenticação", "OpenSSL", ".exe"})
        EXPECT_TRUE(d.MmAjuda->toPlainText().contains(QString::fromUtf8(trecho))) << trecho;
    EXPECT_EQ(d.BtFecharAjuda->text(), "Fechar");

    // Esc hides only the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d.PnAjuda->isVisible());
    EXPECT_TRUE(d.isVisible());
    // "Fechar" hides it.
    QTest::mouseClick(d.BtAjuda, Qt::LeftButton);
    ASSERT_TRUE(d.PnAjuda->isVisible());
    QTest::mouseClick(d.BtFecharAjuda, Qt::LeftButton);
    EXPECT_FALSE(d.PnAjuda->isVisible());
    // Leaving it hides it.
    QTest::mouseClick(d.BtAjuda, Qt::LeftButton);
    ASSERT_TRUE(d.PnAjuda->isVisible());
    // Focus goes to a control outside the panel, and the panel hides in response. The result is
    // awaited, since it may need a turn of the event loop.
    controle<QLineEdit>(d, "EdSERVIDORPOP3")->setFocus();
    EXPECT_TRUE(waitFor([&] { return !d.PnAjuda->isVisible(); }));

    // With the panel hidden Esc closes the dialog, saving nothing.
    digita(d, "EdRAZAOSOCEMP", "Esc");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // The company name was edited just before Escape, so a save on closing would show here.
    EXPECT_EQ(esc.principalDeFora(), antes);
}

// Disabling a control blocks input but must not lose its value, and the number fields drop a
// refused character while the typing goes on.
TEST(TFConfiguracoes, EnableRulesAndEditsThatTakeDigitsOnly) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    TFConfiguracoes d;
    d.show();
    // The goal interval only while the alert is on ("Não" is stored).
    EXPECT_FALSE(d.EdTEMPOALERTAMETA->isEnabled());
    controle<QRadioButton>(d, "RgALERTAMETA_1")->click();
    EXPECT_TRUE(d.EdTEMPOALERTAMETA->isEnabled());
    controle<QRadioButton>(d, "RgALERTAMETA_0")->click();
    EXPECT_FALSE(d.EdTEMPOALERTAMETA->isEnabled());
    // The POP authentication kind only while authentication is ticked (1 = not).
    EXPECT_FALSE(d.CkPOPREQAUTENTICACAO->isChecked());
    EXPECT_FALSE(d.CbTIPOAUTENTICACAOPOP->isEnabled());
    d.CkPOPREQAUTENTICACAO->click();
    EXPECT_TRUE(d.CbTIPOAUTENTICACAOPOP->isEnabled());
    // Chosen while the combo is enabled; the next click disables it again. The save must still
    // store this 1 and not the fixture's 0.
    d.CbTIPOAUTENTICACAOPOP->setCurrentIndex(1);
    d.CkPOPREQAUTENTICACAO->click();
    EXPECT_FALSE(d.CbTIPOAUTENTICACAOPOP->isEnabled());
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
    }
    EXPECT_EQ(esc.localDeFora()["POPREQAUTENTICACAO"], "1");
    EXPECT_EQ(esc.localDeFora()["TIPOAUTENTICACAOPOP"], "1") << "the kind keeps its value";

    // digitado is what is typed and fica what the edit keeps: 12a3 gives 123 and 99.5 gives 995. A
    // minus sign is accepted in COR1 but dropped in the port, and QTDDIASPAG stops at nine digits.
    const struct {
        const char* controle;
        QString digitado;
        QString fica;
    } casos[] = {
        {"EdTERMINAL", "12a3", "123"},        {"EdCOR1", "-1", "-1"},
        {"EdPORTAEMAILACBR", "-5x87", "587"}, {"EdQTDDIASPAG", "1234567890", "123456789"},
        {"EdPORTAPOP", "99.5", "995"},
    };
    TFConfiguracoes d2;
    d2.show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle);
        digita(d2, c.controle, c.digitado);
        EXPECT_EQ(controle<QLineEdit>(d2, c.controle)->text(), c.fica);
    }
}

// Covers what a save does to a stored password: plain text becomes protected, a protected one left
// alone keeps its exact text, and one typed and then cleared becomes null.
TEST(TFConfiguracoes, PasswordsAreNeverShownAndOldPlainOnesGetProtected) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    // Stored before this version protected passwords: plain text.
    executa(esc.install.localPath(), {"UPDATE TBCONFIG SET SENHAEMAIL = 'velha pop'"});
    {
        Database db = Database::attach(esc.install.localPath());
        Transaction tr(db);
        Query q(tr, "UPDATE TBCONFIG SET SENHAEMAILACBR = :S");
        q.setParam("S", Secrets::protect("smtp guardada"));
        q.exec();
        tr.commit();
    }
    // Kept exactly as stored, because the check is on the text itself: the same password protected
    // once more could give a different one.
    const QString smtpGravada = esc.localDeFora()["SENHAEMAILACBR"];
    TFConfiguracoes d;
    d.show();
    // The edits open empty even with a password stored, so an empty edit can mean untouched or
    // cleared by the user. The two saves of this test have to be told apart by that.
    for (QLineEdit* ed : {d.EdSENHAEMAIL, d.EdSENHAEMAILACBR}) {
        EXPECT_EQ(ed->echoMode(), QLineEdit::Password);
        EXPECT_EQ(ed->text(), "") << "the stored secret is not in the edit";
        EXPECT_FALSE(ed->placeholderText().isEmpty());
    }
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
    }
    const auto local = esc.localDeFora();
    EXPECT_TRUE(Secrets::isProtected(local["SENHAEMAIL"]));
    EXPECT_EQ(Secrets::unprotect(local["SENHAEMAIL"]), "velha pop");
    EXPECT_EQ(local["SENHAEMAILACBR"], smtpGravada) << "an untouched protected password stays as it was";
    // The window holds the usable password after its reload, not the protected text of the row.
    EXPECT_EQ(esc.p->SenhaEmail, "velha pop");

    // Typing and then clearing the password removes it.
    TFConfiguracoes d2;
    d2.show();
    // The x makes this a real change. An edit that was empty all along means "keep the stored
    // password", as the first save showed.
    digita(d2, "EdSENHAEMAILACBR", "x");
    digita(d2, "EdSENHAEMAILACBR", "");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d2.BtAplicarClick();
    }
    EXPECT_EQ(esc.localDeFora()["SENHAEMAILACBR"], "<null>");
}

// Losing the key costs the passwords and nothing else: loading goes on with both empty and writes
// the reason to the log, and a password typed afterwards is protected and readable again.
TEST(TFConfiguracoes, ALostKeyLoadsThePasswordsEmptyAndTheEditorTakesNewOnes) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    // Protected while the key file still exists, so the stored texts are sound and only the
    // missing key makes them unreadable.
    executa(esc.install.localPath(),
            {QString("UPDATE TBCONFIG SET SENHAEMAIL = '%1', SENHAEMAILACBR = '%2'")
                 .arg(Secrets::protect("pop antiga"), Secrets::protect("smtp antiga"))});
    // A restored backup or a LOCAL.FDB copied from another workstation: no key.
    ASSERT_TRUE(QFile::remove(Secrets::keyFile()));
    // Clears the log so that the lines found below come from the load that follows. The file may
    // not exist, so the result is ignored.
    QFile::remove(InstallRoot::errorLog());

    // The start goes on: nothing but the passwords depends on the key.
    ASSERT_NO_THROW(esc.p->CarregaConfiguracoes(true));
    EXPECT_EQ(esc.p->SenhaEmail, "");
    EXPECT_EQ(esc.p->SenhaEmailAcbr, "");
    EXPECT_EQ(esc.p->Terminal, esc.p->QryConfigLoc.TERMINAL);
    // The log is written in code page 1252 and is decoded before it is compared with accented
    // text.
    const QString log = Cp1252::readLines(InstallRoot::errorLog()).join('\n');
    // The space after each name belongs to the sentence, as the pattern runs straight on from %1:
    // "A senha SENHAEMAIL da configuração local".
    for (const char* coluna : {"SENHAEMAIL ", "SENHAEMAILACBR "})
        EXPECT_TRUE(
            log.contains(QString("A senha %1da configuração local foi carregada em branco: a chave %2 "
                                 "não existe.")
                             .arg(coluna, Secrets::keyFile())))
            << log.toStdString();
    EXPECT_TRUE(log.contains("Não foi possível recuperar a senha protegida.")) << log.toStdString();
    // Set again after the explicit load, just as the fixture does after its own.
    esc.p->Logado = true;

    TFConfiguracoes d;
    d.show();
    digita(d, "EdSENHAEMAIL", "pop nova");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
    }
    EXPECT_EQ(esc.p->SenhaEmail, "pop nova");
    const auto local = esc.localDeFora();
    EXPECT_TRUE(Secrets::isProtected(local["SENHAEMAIL"]));
    EXPECT_EQ(Secrets::unprotect(local["SENHAEMAIL"]), "pop nova") << "protected under the new key";
}

// A tester that only records its parameters takes the place of the real client, so this checks how
// the dialog gathers them from its controls, saved or not, with no server involved.
TEST(TFConfiguracoes, PopConnectionTestGathersTheTypedSettings) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    {
        Database db = Database::attach(esc.install.localPath());
        Transaction tr(db);
        Query q(tr, "UPDATE TBCONFIG SET SENHAEMAIL = :S");
        // The spaces are deliberate: the second case expects "guardada", so a stored password is
        // trimmed just as a typed one is.
        q.setParam("S", Secrets::protect(" guardada "));
        q.exec();
        tr.commit();
    }
    // Within this test the name hides the Caso of the namespace. This one holds the contents of
    // the POP controls and the parameters expected from them.
    struct Caso {
        QString host, porta, usuario, senha; // senha empty: not typed
        bool ssl, autenticacao;
        int metodo, tls, tipo;
        ParametrosTestePop esperado;
    };
    // The first case types all fields with spaces around them, which must be trimmed, and gives
    // the three lists the distinct indexes 3, 1 and 2, so a value taken from the wrong control is
    // noticed. The second leaves the port blank, which stays blank, and does not touch the
    // password, so the stored one has to be used.
    const Caso casos[] = {
        {"  pop.teste.com ",
         " 995 ",
         " ana@teste.com ",
         " minha senha ",
         true,
         true,
         3,
         1,
         2,
         {"pop.teste.com", "995", "ana@teste.com", "minha senha", true, 3, 1, true, 2}},
        {"pop2",
         "",
         "bia",
         "",
         false,
         false,
         1,
         0,
         0,
         {"pop2", "", "bia", "guardada", false, 1, 0, false, 0}},
    };
    // The boxes are set with setChecked and not clicked, because a click would depend on the state
    // loaded from the row while this states the wanted one.
    const auto prepara = [](TFConfiguracoes& d, const Caso& c) {
        digita(d, "EdSERVIDORPOP3", c.host);
        digita(d, "EdPORTAPOP", c.porta);
        digita(d, "EdUSUARIOEMAIL", c.usuario);
        if (!c.senha.isEmpty()) digita(d, "EdSENHAEMAIL", c.senha);
        controle<QCheckBox>(d, "CkPOPREQSSL")->setChecked(c.ssl);
        d.CkPOPREQAUTENTICACAO->setChecked(c.autenticacao);
        controle<QComboBox>(d, "CbPOPMETODO")->setCurrentIndex(c.metodo);
        controle<QComboBox>(d, "CbTLSPOP")->setCurrentIndex(c.tls);
        d.CbTIPOAUTENTICACAOPOP->setCurrentIndex(c.tipo);
    };
    // Declared before the dialogs of this test, so it is destroyed after them and the original
    // tester returns once none is left.
    VoltaTestador volta;

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.host.toStdString());
        TFConfiguracoes d;
        d.show();
        prepara(d, c);
        // Filled from the tester while the dialog waits. It is read only after the result box has
        // been seen, by which time the tester has returned.
        std::optional<ParametrosTestePop> recebido;
        TFConfiguracoes::TestadorPop = [&](const ParametrosTestePop& p, CancelamentoRede&) {
            recebido = p;
            return ResultadoTestePop3{true, kConectado};
        };
        {
            FakeMessages msgs;
            msgs.expect(MessageKind::Information, kConectado);
            // The click returns while the dialog still counts the test as running. The outcome is
            // handled when waitFor lets events through, so the busy state can be checked before
            // that.
            QTest::mouseClick(d.BtTestarConexao, Qt::LeftButton);
            // Running: the busy cursor, and the way to stop it.
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            EXPECT_TRUE(d.BtInterromperTeste->isVisible());
            EXPECT_FALSE(d.BtTestarConexao->isEnabled());
            // The expected box appears from the event loop; nothing pending means that it has been
            // shown.
            ASSERT_TRUE(waitFor([&] { return msgs.pending() == 0; }));
            msgs.verifyAllShown();
        }
        // Fatal, because the comparisons below dereference the value.
        ASSERT_TRUE(recebido.has_value());
        const ParametrosTestePop& e = c.esperado;
        EXPECT_EQ(recebido->host, e.host);
        EXPECT_EQ(recebido->porta, e.porta);
        EXPECT_EQ(recebido->usuario, e.usuario);
        EXPECT_EQ(recebido->senha, e.senha);
        EXPECT_EQ(recebido->ssl, e.ssl);
        EXPECT_EQ(recebido->metodoSsl, e.metodoSsl);
        EXPECT_EQ(recebido->modoTls, e.modoTls);
        EXPECT_EQ(recebido->autenticacao, e.autenticacao);
        EXPECT_EQ(recebido->tipoAutenticacao, e.tipoAutenticacao);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(d.BtInterromperTeste->isVisible());
        EXPECT_TRUE(d.BtTestarConexao->isEnabled());
        // Nothing may still be running when the turn ends, since the tester refers to a local of
        // this loop.
        EXPECT_EQ(d.TestesEmAndamento(), 0);
    }

    // A failing client shows its own text in an error box; without a client the test
    // fails with a warning. The cursor comes back and the dialog carries on either way.
    TFConfiguracoes d;
    d.show();
    // A tester that throws instead of returning: the dialog has to catch the exception and show
    // its text as the error.
    TFConfiguracoes::TestadorPop = [](const ParametrosTestePop&, CancelamentoRede&) -> ResultadoTestePop3 {
        throw std::runtime_error("Host desconhecido: pop.nada");
    };
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Error, "Host desconhecido: pop.nada");
        d.TestaConexaoPop();
        ASSERT_TRUE(waitFor([&] { return msgs.pending() == 0; }));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Calling an empty std::function throws bad_function_call, so the dialog has to answer this
    // state with the warning below rather than with that exception.
    TFConfiguracoes::TestadorPop = nullptr;
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Warning, "DESCONECTADO> Teste de conexão \"POP\" FALHOU!");
        d.TestaConexaoPop();
        ASSERT_TRUE(waitFor([&] { return msgs.pending() == 0; }));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(d.isVisible());
}

// What the user reads for each kind of failure the client reports: its Portuguese
// explanation in an error box, never libcurl's text, which goes to the error log.
TEST(TFConfiguracoes, EachKindOfNetworkFailureIsShownInPortugueseAndLogged) {
    Escritorio esc({}, {});
    VoltaTestador volta;
    // Pairs a libcurl code, which selects the explanation shown to the user, with a sample of the
    // technical text that may appear in the log alone.
    const struct {
        CURLcode codigo;
        const char* tecnico;
    } casos[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: pop.nada.invalid"},
        {CURLE_COULDNT_CONNECT, "Couldn't connect to server"},
        {CURLE_OPERATION_TIMEDOUT, "server response timeout"},
        {CURLE_LOGIN_DENIED, "Login denied (-ERR [AUTH] Authentication failed.)"},
        {CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem: self-signed certificate"},
        {CURLE_SSL_CONNECT_ERROR, "error:0A00010B:SSL routines::wrong version number"},
        {CURLE_USE_SSL_FAILED, "STLS not supported."},
        {CURLE_GOT_NOTHING, "Server returned nothing (no headers, no data)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecnico);
        // Removed on every turn, so the text found at the end belongs to this case and not to an
        // earlier one.
        QFile::remove(InstallRoot::errorLog());
        const ErroRede erro(ErroRede::explicacao(c.codigo), c.codigo, QString::fromUtf8(c.tecnico));
        // Reports the failure by returning it instead of throwing. It refers to erro, which is
        // declared before the dialog and so outlives it; the next turn installs a new tester
        // before starting another test.
        TFConfiguracoes::TestadorPop = [&](const ParametrosTestePop&, CancelamentoRede&) {
            return ResultadoTestePop3{false, erro.texto(), erro.detalhe(), false};
        };
        TFConfiguracoes d;
        d.show();
        FakeMessages msgs;
        msgs.expect(MessageKind::Error, ErroRede::explicacao(c.codigo));
        QTest::mouseClick(d.BtTestarConexao, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return msgs.pending() == 0; }));
        msgs.verifyAllShown();
        // The expectation covers the explanation; this checks that the technical text did not
        // reach the user in any box.
        EXPECT_FALSE(msgs.texts().join(' ').contains(QString::fromUtf8(c.tecnico)));
        QFile log(InstallRoot::errorLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(Cp1252::decode(log.readAll()).contains(QString::fromUtf8(c.tecnico)));
    }
}

// A server that takes the connection and never says a word: the dialog keeps
// answering (its pages can be changed) while the test waits, and "Interromper teste"
// ends the wait at once, with no box at all; the session's connection is closed.
TEST(TFConfiguracoes, AServerThatNeverAnswersLeavesTheDialogUsableAndTheTestCanBeStopped) {
    Escritorio esc({}, {});
    // A POP3 session opens with a greeting from the server. This one accepts and stays silent, so
    // the client is held in its first read.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    TFConfiguracoes d;
    d.show();
    d.PgConfig->setCurrentIndex(2);
    digita(d, "EdSERVIDORPOP3", "127.0.0.1");
    digita(d, "EdPORTAPOP", QString::number(mudo.serverPort()));
    digita(d, "EdUSUARIOEMAIL", "ninguem");
    digita(d, "EdSENHAEMAIL", "nada");
    FakeMessages msgs; // any box fails the test
    QTest::mouseClick(d.BtTestarConexao, Qt::LeftButton);
    // The server lives in this thread and learns of connections through the event loop, which
    // waitFor has to keep turning.
    ASSERT_TRUE(waitFor([&] { return mudo.hasPendingConnections(); }));
    // The socket is a child of the server, so the test must not delete it.
    QTcpSocket* conexao = mudo.nextPendingConnection();
    ASSERT_NE(conexao, nullptr);
    EXPECT_EQ(d.TestesEmAndamento(), 1);

    // The window answers the mouse while the test waits.
    QTabBar* abas = d.PgConfig->tabBar();
    // A real click on the tab, since setCurrentIndex would succeed even in a window that no longer
    // handles events.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
    EXPECT_EQ(d.PgConfig->currentIndex(), 0);
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(3).center());
    EXPECT_EQ(d.PgConfig->currentIndex(), 3);
    EXPECT_EQ(d.TestesEmAndamento(), 1) << "still waiting for the server";
    // Back to the page the test was started from, so that the stop button can be seen and clicked
    // there.
    d.PgConfig->setCurrentIndex(2);

    ASSERT_TRUE(d.BtInterromperTeste->isVisible());
    QTest::mouseClick(d.BtInterromperTeste, Qt::LeftButton);
    // The buttons and the cursor return at the click itself, without waiting for the worker.
    // TestesEmAndamento falls to 0 only when the worker has ended, which is why it is awaited
    // further down.
    EXPECT_FALSE(d.BtInterromperTeste->isVisible());
    EXPECT_TRUE(d.BtTestarConexao->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The client hangs up long before its 10 s read timeout, and its thread ends.
    ASSERT_TRUE(waitFor([&] { return conexao->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(waitFor([&] { return d.TestesEmAndamento() == 0; }));
    EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.texts().join(" | ").toStdString();

    // A second test can be started and the dialog closed while it runs: it is stopped.
    QTest::mouseClick(d.BtTestarConexao, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return mudo.hasPendingConnections(); }));
    QTcpSocket* segunda = mudo.nextPendingConnection();
    // Only hides the dialog: the object stays alive until the test ends, so its count of running
    // tests can still be read.
    d.close();
    ASSERT_TRUE(waitFor([&] { return segunda->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(waitFor([&] { return d.TestesEmAndamento() == 0; }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(msgs.shown().isEmpty());
}

// A stub stands in for the file chooser, so no window opens. It notes the folder it was asked to
// start in and returns whatever escolha holds at that moment.
TEST(TFConfiguracoes, PictureButtonsStoreTheChosenFilesFullPath) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    const QString pasta = esc.install.root() + "/imagens";
    QDir().mkpath(pasta);
    // The files exist but are empty, as only their paths matter here.
    for (const char* nome : {"fundo.png", "logo.png"}) {
        QFile f(pasta + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TFConfiguracoes d;
    d.show();
    const struct {
        QToolButton* botao;
        QLineEdit* edit;
        QString arquivo;
    } casos[] = {{d.BtIMGBACKCLI, d.EdIMGBACKCLI, "fundo.png"}, {d.BtIMGPEDCLI, d.EdIMGPEDCLI, "logo.png"}};
    // Does for the chooser what VoltaTestador does for the tester: the stub refers to locals of
    // this test and must not stay in the static hook.
    struct Volta {
        std::function<QString(QWidget*, const QString&)> antes = TFConfiguracoes::EscolheArquivoImagem;
        ~Volta() { TFConfiguracoes::EscolheArquivoImagem = antes; }
    } volta;
    // Shared with the stub by reference: the test changes escolha between clicks, and an empty one
    // stands for a cancelled choice.
    QString escolha;
    QStringList pastas;
    TFConfiguracoes::EscolheArquivoImagem = [&](QWidget*, const QString& inicio) {
        pastas << inicio;
        return escolha;
    };
    for (const auto& c : casos) {
        escolha = pasta + "/" + c.arquivo;
        c.botao->click();
        EXPECT_EQ(c.edit->text(), QDir(pasta).absoluteFilePath(c.arquivo));
    }
    // Giving up the choice leaves the path as it was; the next choice starts in the
    // folder of the file chosen before.
    escolha.clear();
    d.BtIMGBACKCLI->click();
    EXPECT_EQ(d.EdIMGBACKCLI->text(), QDir(pasta).absoluteFilePath("fundo.png"));
    // Index 2 is the third call, the cancelled one, after one choice for each button. value()
    // yields an empty string if that call never came, so the check fails instead of crashing.
    EXPECT_EQ(pastas.value(2), QDir(pasta).absolutePath());
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
    }
    EXPECT_EQ(esc.principalDeFora()["IMGPEDCLI"], QDir(pasta).absoluteFilePath("logo.png"));
}

// The button against the POP3 server of the tests, through the real client: the
// dialog stays painted while the session runs on its own thread.
TEST(TFConfiguracoes, ConnectionTestAgainstARealPop3Server) {
    const auto servidor = TestPop3Server::find();
    // Fatal: without the server there is nothing to connect to, and its fields are read below.
    ASSERT_TRUE(servidor.has_value()) << "no POP3 test server: run the tests through make test";
    Escritorio esc({}, {});
    {
        // The block ends the QSettings object, which writes the file out before a dialog starts a
        // test. The pop3s case needs this authority file to accept the certificate of the test
        // server.
        QSettings ini(InstallRoot::file("Velmora.ini"), QSettings::IniFormat);
        ini.setValue("Email/ArquivoCa", servidor->caFile);
    }
    // A plain session, one under SSL on its own port, and one whose password the server refuses.
    const struct {
        const char* nome;
        QString senha;
        bool ssl;
        int tls;
        int porta;
        const char* resposta;
    } casos[] = {
        {"plain", servidor->password, false, 0, servidor->port,
         "CONECTADO> Teste de conexão \"POP\" realizado com sucesso!"},
        {"pop3s", servidor->password, true, 1, servidor->portSsl,
         "CONECTADO> Teste de conexão \"POP\" realizado com sucesso!"},
        {"wrong password", "errada", false, 0, servidor->port, "O servidor recusou o usuário ou a senha."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFConfiguracoes d;
        d.show();
        digita(d, "EdSERVIDORPOP3", servidor->host);
        digita(d, "EdPORTAPOP", QString::number(c.porta));
        digita(d, "EdUSUARIOEMAIL", servidor->user);
        digita(d, "EdSENHAEMAIL", c.senha);
        controle<QCheckBox>(d, "CkPOPREQSSL")->setChecked(c.ssl);
        controle<QComboBox>(d, "CbTLSPOP")->setCurrentIndex(c.tls);
        FakeMessages msgs;
        const QString resposta = QString::fromUtf8(c.resposta);
        // A reply starting with CONECTADO is expected in an information box, any other in an error
        // box.
        msgs.expect(resposta.startsWith("CONECTADO") ? MessageKind::Information : MessageKind::Error,
                    resposta);
        QTest::mouseClick(d.BtTestarConexao, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return msgs.pending() == 0; }));
        msgs.verifyAllShown();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The office's CNPJ and phones show with the registries' masks whatever form an older
// row holds; one left alone keeps its stored form, one cleared stores nothing (not
// the mask's signs).
TEST(TFConfiguracoes, CompanyCnpjAndPhonesShowMaskedAndClearedOnesStoreNothing) {
    Escritorio esc({"INSERT INTO TBCONFIG (CNPJEMP, FONE1EMP, FONE2EMP, FAXEMP) VALUES "
                    "('11222333000144', '1933334444', '(19) 5555-6666', '19977778888')"},
                   {"INSERT INTO TBCONFIG (TERMINAL) VALUES (1)"});
    TFConfiguracoes d;
    d.show();
    // The split depends on the number of digits: 1933334444 has ten and shows as (19)3333-4444,
    // while 19977778888 has eleven and shows as (19)97777-8888. A mask already stored with a space
    // is brought to the same form.
    EXPECT_EQ(controle<QLineEdit>(d, "EdCNPJEMP")->text(), "11.222.333/0001-44");
    EXPECT_EQ(controle<QLineEdit>(d, "EdFONE1EMP")->text(), "(19)3333-4444");
    EXPECT_EQ(controle<QLineEdit>(d, "EdFONE2EMP")->text(), "(19)5555-6666");
    EXPECT_EQ(controle<QLineEdit>(d, "EdFAXEMP")->text(), "(19)97777-8888");
    for (const char* nome : {"EdCNPJEMP", "EdFONE1EMP"}) {
        auto* ed = controle<QLineEdit>(d, nome);
        vaiPara(d, ed);
        ed->setFocus();
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
    }
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, kPergunta, true).expect(MessageKind::Information, kSalvas);
        d.BtAplicarClick();
        msgs.verifyAllShown();
    }
    const auto linha = esc.principalDeFora();
    EXPECT_EQ(linha["CNPJEMP"], "<null>");
    EXPECT_EQ(linha["FONE1EMP"], "<null>");
    EXPECT_EQ(linha["FONE2EMP"], "(19) 5555-6666") << "left alone: kept as stored";
    // It was shown as (19)97777-8888, but masking for display is no edit, so the bare digits stay
    // in the row.
    EXPECT_EQ(linha["FAXEMP"], "19977778888");
}

// The fields are as wide as their content on a 1366×768 screen: the company's
// state, CNPJ and phones, the ports and counts, not the whole width of the dialog;
// only the long texts (names, addresses, server names) take the spare width.
TEST(TFConfiguracoes, FieldsAsWideAsTheirContent) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    TFConfiguracoes d;
    // Sized before it is shown, so the fields are laid out and measured at the width of such a
    // screen.
    d.resize(1366, 740);
    d.show();
    ASSERT_TRUE(waitFor([&] { return d.isVisible(); }));
    ConfereLarguras(&d);
    // The dialog needs no more than such a screen.
    EXPECT_LE(d.minimumSizeHint().width(), 1366);
    // minimumSizeHint comes from the contents and not from the size set above, so it tells whether
    // the dialog could be made to fit.
    EXPECT_LE(d.minimumSizeHint().height(), 768);
    // The state is a short box, far narrower than the company's name.
    auto* uf = controle<QComboBox>(d, "LcUFEMP");
    auto* razao = controle<QLineEdit>(d, "EdRAZAOSOCEMP");
    // A factor of four: a state box 100 pixels wide needs a name edit wider than 400.
    EXPECT_LT(uf->width() * 4, razao->width());
}

// The keyboard without Enter on every page: no two controls in view share an Alt
// letter and every one works, Tab goes round in reading order, the page's last
// control leads to "&Aplicar", and Space on "&Cancelar" closes saving nothing.
TEST(TFConfiguracoes, TabAltLettersAndSpaceOnEveryPage) {
    Escritorio esc(linhaPrincipalCheia(), linhaLocalCheia("x", "y"));
    const auto antes = esc.principalDeFora();
    TFConfiguracoes d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(waitFor([&] { return d.isActiveWindow(); }));
    // Each page is examined alone, because both the Alt letters in view and the Tab order change
    // with the page shown.
    for (int pagina = 0; pagina < d.PgConfig->count(); ++pagina) {
        SCOPED_TRACE(d.PgConfig->tabText(pagina).toStdString());
        d.PgConfig->setCurrentIndex(pagina);
        EXPECT_EQ(conflitosVisiveis(&d).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(&d).join('\n').toStdString(), "");
        // Chosen again because the tab captions have Alt letters of their own, and trying the
        // letters could have led to another page.
        d.PgConfig->setCurrentIndex(pagina);
        // The page's first control in the chain.
        QWidget* pag = d.PgConfig->currentWidget();
        QWidget* inicio = pag->nextInFocusChain();
        // Moves on to a control of this page that is visible, enabled and reachable by Tab. The
        // focus chain is a ring, so the limit of 500 ends the search when there is none, and the
        // ASSERT below catches one that ended outside the page.
        for (int i = 0; i < 500 && !(pag->isAncestorOf(inicio) && (inicio->focusPolicy() & Qt::TabFocus) &&
                                     inicio->isVisible() && inicio->isEnabled());
             ++i)
            inicio = inicio->nextInFocusChain();
        ASSERT_TRUE(pag->isAncestorOf(inicio));
        const QList<QWidget*> volta = voltaCompleta(&d, inicio);
        EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
        const qsizetype aplicar = volta.indexOf(d.BtAplicar);
        // Greater than 0 and not merely found, because the control just before it is read next.
        ASSERT_GT(aplicar, 0) << nomesDe(volta).join(' ').toStdString();
        EXPECT_TRUE(d.PgConfig->currentWidget()->isAncestorOf(volta[aplicar - 1]))
            << nomesDe(volta).join(' ').toStdString();
        // The walk ends at BtAplicar, where a further Enter could start a save.
        const QList<QWidget*> porEnter =
            caminhaComEnter(&d, inicio, [&](QWidget* w) { return w == d.BtAplicar; });
        // mid(1, aplicar) takes that many controls from the second one on. With BtAplicar at index
        // 5 these are items 1 to 5: the starting control is left out and BtAplicar comes last,
        // matching the walk by Enter.
        EXPECT_EQ(nomesDe(porEnter), nomesDe(volta.mid(1, aplicar))) << "Enter goes where Tab goes";
    }
    // An unsaved edit, so that the final comparison would show a save made by Space.
    digita(d, "EdRAZAOSOCEMP", "Espaço");
    d.BtCancelar->setFocus();
    ASSERT_TRUE(waitFor([&] { return d.BtCancelar->hasFocus(); }));
    QTest::keyClick(d.BtCancelar, Qt::Key_Space);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(esc.principalDeFora(), antes);
}
