/*
 * Drives the client registry screen through its real widgets and compares what the user would see
 * with what reaches the database. The fixture opens the screen, finds widgets by object name and
 * can fill in a complete valid company, which most scenarios then spoil, confirm or alter. Message
 * boxes are scripted on msgs_ before the action that raises them, and verifyAllShown() checks the
 * script afterwards. Owners and contacts pass through local work tables until the confirmation
 * writes them with the client and a log line, so tests compare text dumps of those tables taken
 * before and after.
 */
#include "registries/TFCadCliente.h"
#include "ClienteFixture.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/CamposCadastro.h"
#include "registries/FichaCliente.h"
#include "registries/GrupoOpcoes.h"
#include "registries/ListaPessoasCliente.h"
#include "registries/TFPesCliGen.h"
#include "report/Relatorio.h"
#include "report/TFVisualizaRelatorio.h"
#include "ui/CampoFone.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// Today in the day/month/year form of the screen. It is compared whole with date fields, and as a
// prefix with dumped columns that also carry a time.
const QString kHoje = QDate::currentDate().toString("dd/MM/yyyy");

// One owner or contact to be typed in. The meaning of extra1 and extra2 depends on the list: CPF
// and RG for an owner, while a contact uses extra1 as the function and ignores extra2 and perc.
struct Pessoa {
    QString nome, endereco, fone1, fone2, nascimento, extra1, extra2;
    double perc = 0;
    QString email;
};

// A registry screen open in a logged-in window, with helpers that fill it as a
// user would.
class CadastroCliente : public ClienteBase {
public:
    // Edition 0 is the default for the plain tests; TFCadClienteMarcasTroca passes its parameter
    // here to run the same helpers on the other edition.
    explicit CadastroCliente(int edicao = 0) : ClienteBase(edicao) {}
    void SetUp() override { abreCadastro(); }

    QLineEdit* ed(const QString& nome) { return achar<QLineEdit>(nome); }
    QComboBox* cb(const QString& nome) { return achar<QComboBox>(nome); }
    QPushButton* bt(const QString& nome) { return achar<QPushButton>(nome); }
    // A click on a disabled button would do nothing in Qt and the test would go on unaware, hence
    // the check. A failed ASSERT leaves only this helper, not the calling test, so later
    // expectations still run and may fail as well.
    void clica(const QString& nome) {
        QPushButton* b = bt(nome);
        ASSERT_TRUE(b->isEnabled()) << nome.toStdString();
        b->click();
    }
    // An empty text means no choice at all, index -1, which differs from choosing the blank entry
    // of an optional list. A text missing from the list also gives -1, so a misspelt name clears
    // the choice without an error here.
    void escolhe(const QString& combo, const QString& texto) {
        QComboBox* c = cb(combo);
        c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto));
    }
    void radio(const QString& nome) { achar<QRadioButton>(nome)->click(); }
    int aba() { return achar<QTabWidget>("PageControl")->currentIndex(); }
    ListaPessoasCliente* contatos() { return tela_->contatos(); }
    ListaPessoasCliente* proprietarios() { return tela_->proprietarios(); }

    // Adds one row through the list's panel: its name, address, phones, birth date
    // and the owner's CPF and RG or the contact's function.
    void incluiPessoa(ListaPessoasCliente* lista, const Pessoa& p) {
        // The two lists have the same kind of panel but different object names, so the list's
        // identity decides each name below.
        const bool prop = lista == proprietarios();
        lista->findChild<QPushButton*>(prop ? "IncluirSocioPro" : "IncluiContato")->click();
        auto e = [&](const char* nome) { return lista->findChild<QLineEdit*>(nome); };
        e(prop ? "EdNomeProp" : "EdNomeContato")->setText(p.nome);
        e(prop ? "EdEndProCli" : "EdEndContato")->setText(p.endereco);
        // The phone field takes bare digits and does its own formatting; an empty string leaves
        // the phone blank.
        lista->findChild<CampoFone*>(prop ? "EdFone1Prop" : "EdFone1Contato")->setDigitos(p.fone1);
        lista->findChild<CampoFone*>(prop ? "EdFone2Prop" : "EdFone2Contato")->setDigitos(p.fone2);
        e(prop ? "EdDtNascProp" : "EdDtNascContato")->setText(p.nascimento);
        if (prop) {
            e("EdCpfProp")->setText(p.extra1);
            e("EdRgProp")->setText(p.extra2);
            lista->findChild<QDoubleSpinBox*>("EdPercProp")->setValue(p.perc);
            e("EdEmailProp")->setText(p.email);
        } else {
            e("EdFuncContato")->setText(p.extra1);
            e("EdEmailContato")->setText(p.email);
        }
        // The row joins the list only when the panel accepts it: a blank name or an impossible
        // date keeps the panel open and the list unchanged. Callers must therefore pass a name and
        // a real birth date.
        lista->findChild<QPushButton*>(prop ? "BtnConfProp" : "cxButton5")->click();
    }
    // "*" on the list's row.
    void marca(ListaPessoasCliente* lista, int linha) {
        // The key acts on the grid's current row, so the row is made current first. Pressing "*"
        // again on a marked row takes the mark away, so calling this twice for one row restores
        // it.
        lista->grid()->setCurrentIndex(lista->grid()->model()->index(linha, 0));
        QTest::keyClick(lista->grid(), '*');
    }
    // Reads a column as displayed, top to bottom. In these lists column 0 shows the default mark,
    // column 1 the row's code and column 2 the name.
    QStringList gridColuna(ListaPessoasCliente* lista, int coluna) {
        QStringList out;
        auto* m = lista->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, coluna).data().toString();
        return out;
    }

    // Include mode with a complete, valid company.
    void preencheValido() {
        // Must come before the values: entering include mode puts in defaults, such as today in
        // EdDtFund, which the lines below then replace. It also needs the screen idle, so a caller
        // that repeats this helper cancels first.
        clica("BtIncluir");
        radio("RgTpCli1");
        ed("EdRazaoCli")->setText(QString::fromUtf8("CASA ARAÚJO LTDA"));
        ed("EdFantasiaCli")->setText(QString::fromUtf8("CASA ARAÚJO"));
        ed("EdEndCli")->setText("RUA DAS FLORES");
        ed("EdNumCli")->setText("120");
        ed("EdCEP")->setText("60000100");
        ed("EdRefeCli")->setText(QString::fromUtf8("PERTO DA PRAÇA"));
        escolhe("CbBairro", "CENTRO");
        escolhe("CbCidade", "FORTALEZA");
        escolhe("CbUF", "CE");
        escolhe("CbRegiao", "NORTE");
        escolhe("CbCategoria", "VAREJO");
        escolhe("CbVendedor", "CARLOS");
        // A number with correct check digits. Weighted 5,4,3,2,9,8,7,6,5,4,3,2 the first twelve
        // digits add up to 102, remainder 3 by 11, giving 8; the second pass adds up to 120,
        // remainder 10, giving 1. Hence the ending 81, and the validation test uses 82 as the
        // wrong one.
        ed("EdCNPJ")->setText("11222333000181");
        ed("EdRgInsc")->setText("061234567");
        ed("EdDtFund")->setText("15/03/2001");
        radio("RgPredioPro0");
        achar<CampoFone>("EdFone1")->setDigitos("8532221100");
        achar<CampoFone>("EdFone2")->setDigitos("85988887777");
        ed("EdEmail")->setText("contato@casa.com.br");
        // Choice 0 restricts the client and opens the reason field, which is read-only under the
        // other choice.
        radio("RgRestringeCli0");
        // The outer spaces are deliberate: the stored reason is expected without them.
        ed("EdMotivoRest")->setText("  CHEQUE DEVOLVIDO  ");
        achar<QDoubleSpinBox>("EdLimiteCli")->setValue(1500.5);
        ed("EdBanco1")->setText("BNB");
        ed("EdForn2")->setText("TECIDOS SUL");
        achar<CampoFone>("EdTelForn2")->setDigitos("8530001111");
        // Typed in lower case with a line break; the stored notes are expected in capitals with
        // the break kept.
        achar<QPlainTextEdit>("MemoObs")->setPlainText(QString::fromUtf8("cliente desde 2001\nbom pagador"));
        // The owners are entered in the order of the codes they will get, 1 and 2. The second one
        // leaves most fields blank, which shows how empty values are stored.
        incluiPessoa(proprietarios(), {"JOSE ARAUJO", "RUA A, 1", "8532220000", "", "01/02/1960",
                                       "52998224725", "123", 60, "jose@casa.com.br"});
        incluiPessoa(proprietarios(), {"ANA ARAUJO", "", "", "", "03/04/1965", "", "", 40, ""});
        marca(proprietarios(), 0);
        incluiPessoa(contatos(),
                     {"PAULO", "", "85999990000", "", "05/06/1990", "COMPRADOR", "", 0, "paulo@casa.com.br"});
        incluiPessoa(contatos(), {"LUCIA", "", "", "", "07/08/1992", "GERENTE", "", 0, ""});
        // One contact has to be the default or the confirmation is refused. The second row is
        // marked, not the first, so a test can tell a stored mark from one given to the first row
        // by habit.
        marca(contatos(), 1);
    }

    // The columns of one row of a dump line, by name.
    static QMap<QString, QString> colunas(const QString& linha) {
        // Splits "CODCLI=1|UFCLI=CE" at the bars and then each part at its first equals sign only,
        // so a value may hold further equals signs but no bar.
        QMap<QString, QString> m;
        for (const QString& par : linha.split('|')) {
            const int i = par.indexOf('=');
            m[par.left(i)] = par.mid(i + 1);
        }
        return m;
    }
    // Searches the whole dump for the code and gives an empty map when the client does not exist.
    // Reading a column of an empty map yields "", which differs from a null column, dumped as
    // "<null>".
    QMap<QString, QString> cliente(int codigo) {
        for (const QString& l : dump("TBCLIENTE", "CODCLI"))
            if (colunas(l)["CODCLI"] == QString::number(codigo)) return colunas(l);
        return {};
    }
    // Each log line becomes the action's number, a space and its text: 1 for an inclusion, 2 for
    // an alteration, 3 for a deletion. Sorting by time keeps them in the order they happened.
    QStringList logs() {
        QStringList out;
        Query q(tr(), "SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO ORDER BY HRACAO");
        for (q.open(); !q.eof(); q.next())
            out << q.field(0).asText() + " " + q.field(1).asText();
        return out;
    }
    // Everything a confirmation may touch, as one list that can be compared in a single step. The
    // dumps are ordered by key or time so that equal contents give equal lists; a table added to
    // the screen's write should be added here too.
    QStringList estadoGravado() {
        return dump("TBCLIENTE", "CODCLI") + dump("TBPROPCLI", "CODCLI, CODPROPCLI") +
               dump("TBCONTATO", "CODCLI, CODCONTATO") + dump("TBLOGUSUARIO", "HRACAO");
    }
};

} // namespace

using TFCadClienteTest = CadastroCliente;

TEST_OF(TFCadCliente, IncludeAlterAndDeleteRoundTripWithOwnersAndContacts) {
    // The log is left out of this snapshot because it outlives the client: at the end the three
    // tables must match it again, while the log has grown by three lines.
    const QStringList antes = dump("TBCLIENTE", "CODCLI") + dump("TBPROPCLI", "CODCLI, CODPROPCLI") +
                              dump("TBCONTATO", "CODCLI, CODCONTATO");
    preencheValido();
    // The answer has to be queued before the click, since the click runs the whole confirmation,
    // box included, before it returns.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    // Mode 0 is the idle screen; 1 is including, 2 altering and 3 deleting. A successful write
    // returns to 0 and puts the focus on the include button, ready for the next client.
    EXPECT_EQ(tela_->modo(), 0);
    EXPECT_EQ(nomeFoco(), "BtIncluir");

    // The row as the screen wrote it.
    QMap<QString, QString> c = cliente(1);
    // The chosen texts are stored as the codes of their look-up rows. The postal code gains its
    // dash, while documents and phones keep digits only. Three kinds of "nothing" are told apart:
    // a blank typed field is an empty string, no carrier is 0, and columns the screen does not
    // write stay null.
    const QMap<QString, QString> esperado = {
        {"TPCLI", "1"},
        {"NOMECLI", QString::fromUtf8("CASA ARAÚJO LTDA")},
        {"FANTASIACLI", QString::fromUtf8("CASA ARAÚJO")},
        {"CODCAT", "3"},
        {"CODBAIRROCLI", "1"},
        {"CODCIDADECLI", "10"},
        {"UFCLI", "CE"},
        {"CEPCLI", "60000-100"},
        {"PONTOREFCLI", QString::fromUtf8("PERTO DA PRAÇA")},
        {"CNPJCPFCLI", "11222333000181"},
        {"INSCESTRGCLI", "061234567"},
        {"PREDIOPRO", "0"},
        {"FONE1CLI", "8532221100"},
        {"FONE2CLI", "85988887777"},
        {"FAXCLI", ""},
        {"EMAILCLI", "contato@casa.com.br"},
        {"CODVENDCLI", "7"},
        {"CODREGIAO", "4"},
        {"CODTRANSP", "0"},
        {"RESTRINGECLI", "0"},
        {"MOTIVORESTRICAO", "CHEQUE DEVOLVIDO"},
        {"BANCO1", "BNB"},
        {"FORN2", "TECIDOS SUL"},
        {"TELFORN2", "8530001111"},
        {"OBS", "CLIENTE DESDE 2001\nBOM PAGADOR"},
        {"INCLUIDO", "S"},
        {"ALTERADO", "N"},
        {"DTALTERADO", "<null>"},
        {"STCLIENTE", "P"},
        {"WEBSITE", "<null>"},
    };
    // Only the listed columns are compared. A column missing from the dump reads as "", so it
    // fails unless blank is what was expected.
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(c[it.key()], it.value()) << it.key().toStdString();
    EXPECT_TRUE(c["DTFUNDNASCCLI"].startsWith("15/03/2001")) << c["DTFUNDNASCCLI"].toStdString();
    EXPECT_TRUE(c["DTCADASTROCLI"].startsWith(kHoje));
    EXPECT_TRUE(c["DTINCLUIDO"].startsWith(kHoje));
    {
        // Read as a number rather than from the dump, so that the check does not depend on how a
        // decimal is printed as text.
        Query q(tr(), "SELECT LIMITECLI FROM TBCLIENTE WHERE CODCLI=1");
        q.open();
        EXPECT_DOUBLE_EQ(q.field(0).asDouble(), 1500.5);
    }
    // Codes follow the order of entry, starting at 1 for this client, and the mark set in the list
    // arrives as S on the first owner and N on the second.
    EXPECT_EQ(dump("TBPROPCLI", "CODPROPCLI"),
              QStringList(
                  {"CODCLI=1|CODPROPCLI=1|NOMEPROPCLI=JOSE ARAUJO|ENDPROCLI=RUA A, 1|FONE1PROCLI=8532220000|"
                   "FONE2PROCLI=|DTNASCPROPCLI=01/02/1960|CPFPROCLI=52998224725|RGPROCLI=123|"
                   "PERCPARTPROCLI=60|EMAILPROCLI=jose@casa.com.br|SELPROPPADRAO=S",
                   "CODCLI=1|CODPROPCLI=2|NOMEPROPCLI=ANA ARAUJO|ENDPROCLI=|FONE1PROCLI=|FONE2PROCLI=|"
                   "DTNASCPROPCLI=03/04/1965|CPFPROCLI=|RGPROCLI=|PERCPARTPROCLI=40|"
                   "EMAILPROCLI=|SELPROPPADRAO=N"}));
    EXPECT_EQ(dump("TBCONTATO", "CODCONTATO"),
              QStringList({"CODCLI=1|CODCONTATO=1|NOMECONTATO=PAULO|ENDCONTATO=|FONE1CONTATO=85999990000|"
                           "FONE2CONTATO=|DTNASCCONTATO=05/06/1990|FUNCCONTATO=COMPRADOR|"
                           "EMAILCONTATO=paulo@casa.com.br|SELCONTPADRAO=N",
                           "CODCLI=1|CODCONTATO=2|NOMECONTATO=LUCIA|ENDCONTATO=|FONE1CONTATO=|FONE2CONTATO=|"
                           "DTNASCCONTATO=07/08/1992|FUNCCONTATO=GERENTE|EMAILCONTATO=|SELCONTPADRAO=S"}));
    EXPECT_EQ(logs(), QStringList({QString::fromUtf8("1 Incluiu o cliente: 1 - CASA ARAÚJO LTDA")}));
    EXPECT_EQ(contatos()->linhas(), 0) << "the work tables are emptied after the write";

    // Purchases and web site belong to other parts of the system: an alteration keeps them.
    exec("UPDATE TBCLIENTE SET DTPRICOMP='2020-01-02', DTULTCOMP='2024-05-06', WEBSITE='casa.com.br' WHERE "
         "CODCLI=1");
    // Taken after the purchase dates and the web site were put in, so an alteration that wiped
    // them would show up among the differing columns below.
    const QMap<QString, QString> incluido = cliente(1);

    // Alteration: the screen loads what was written.
    clica("BtAlterar");
    ed("EdCodigo")->setText("1");
    // Called directly in place of moving the focus: leaving the code field is what looks the
    // client up and fills the screen.
    tela_->EdCodigoExit();
    EXPECT_EQ(ed("EdRazaoCli")->text(), QString::fromUtf8("CASA ARAÚJO LTDA"));
    // Stored as bare digits and shown with punctuation; the phones below are grouped by length,
    // eleven digits as (85)98888-7777 and ten as (85)3222-1100.
    EXPECT_EQ(ed("EdCNPJ")->text(), "11.222.333/0001-81");
    EXPECT_EQ(ed("EdDtCadastro")->text(), kHoje);
    EXPECT_EQ(ed("EdDtPriCompra")->text(), "02/01/2020");
    EXPECT_EQ(achar<CampoFone>("EdFone2")->text(), "(85)98888-7777");
    EXPECT_EQ(achar<CampoFone>("EdFone1")->text(), "(85)3222-1100");
    EXPECT_EQ(cb("CbVendedor")->currentText(), "CARLOS");
    EXPECT_TRUE(ChaveLista(cb("CbTrasp")).isNull()) << "0 is no carrier";
    EXPECT_EQ(cb("CbTrasp")->currentText(), "") << "shown as the blank entry";
    EXPECT_EQ(gridColuna(contatos(), 2), QStringList({"PAULO", "LUCIA"}));
    EXPECT_EQ(gridColuna(contatos(), 0), QStringList({"", QString::fromUtf8("\u2605")}))
        << "the default's picture";
    EXPECT_EQ(nomeFoco(), "EdRazaoCli");

    // A changed name, one owner fewer, one contact changed.
    ed("EdRazaoCli")->setText("CASA ARAUJO E FILHOS LTDA");
    // Deletion works on the current row, so the second owner is selected first. The row leaves the
    // work table now, and the stored owner goes only with the client's confirmation.
    proprietarios()->grid()->setCurrentIndex(proprietarios()->grid()->model()->index(1, 0));
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma a exclusão?"));
    proprietarios()->findChild<QPushButton*>("ExcluirSocioPro")->click();
    contatos()->grid()->setCurrentIndex(contatos()->grid()->model()->index(0, 0));
    // Opens the first contact in the panel, changes one field and confirms it. This contact is not
    // the default one, which lets the later check see that editing does not set or lose a mark.
    contatos()->findChild<QPushButton*>("AlteraContato")->click();
    contatos()->findChild<QLineEdit*>("EdFuncContato")->setText("DIRETOR");
    contatos()->findChild<QPushButton*>("cxButton5")->click();
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma alteração?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());

    // Only the changed columns and the alteration marks differ from the included row.
    const QMap<QString, QString> alterado = cliente(1);
    // A QMap is walked in key order, so the differences come out alphabetically whatever order the
    // columns have in the table. STCLIENTE is not among them because it was P already.
    QStringList diferentes;
    for (auto it = incluido.begin(); it != incluido.end(); ++it)
        if (alterado[it.key()] != it.value()) diferentes << it.key();
    EXPECT_EQ(diferentes, QStringList({"ALTERADO", "DTALTERADO", "NOMECLI"}));
    EXPECT_EQ(alterado["ALTERADO"], "S");
    EXPECT_TRUE(alterado["DTALTERADO"].startsWith(kHoje));
    // The removed owner had code 2, so the remaining one keeps code 1. The contacts likewise keep
    // codes 1 and 2 through the rewrite.
    EXPECT_EQ(dump("TBPROPCLI", "CODPROPCLI").size(), 1);
    EXPECT_TRUE(dump("TBPROPCLI", "CODPROPCLI")[0].contains("CODPROPCLI=1|NOMEPROPCLI=JOSE ARAUJO"));
    EXPECT_TRUE(dump("TBCONTATO", "CODCONTATO")[0].contains("FUNCCONTATO=DIRETOR"));
    EXPECT_TRUE(dump("TBCONTATO", "CODCONTATO")[0].contains("SELCONTPADRAO=N")) << "a change keeps the mark";
    EXPECT_TRUE(dump("TBCONTATO", "CODCONTATO")[1].contains("CODCONTATO=2|NOMECONTATO=LUCIA"));

    // Deletion takes the owners and contacts with the client.
    clica("BtExcluir");
    ed("EdCodigo")->setText("1");
    tela_->EdCodigoExit();
    // In delete mode there is nothing to edit, so loading the client takes the focus straight to
    // the confirm button; in alter mode it went to the name.
    EXPECT_EQ(nomeFoco(), "BtConfirmar");
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma exclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(dump("TBCLIENTE", "CODCLI") + dump("TBPROPCLI", "CODCLI, CODPROPCLI") +
                  dump("TBCONTATO", "CODCLI, CODCONTATO"),
              antes);
    // Each line holds the name the client had when the action was logged, so the deletion shows
    // the altered name.
    EXPECT_EQ(logs(), QStringList({QString::fromUtf8("1 Incluiu o cliente: 1 - CASA ARAÚJO LTDA"),
                                   "2 Alterou o cliente: 1 - CASA ARAUJO E FILHOS LTDA",
                                   "3 Excluiu o cliente: 1 - CASA ARAUJO E FILHOS LTDA"}));
}

// The checks of the confirmation in their order: the message, where the focus
// goes, the tab shown, and nothing written.
TEST_OF(TFCadCliente, ValidationChainStopsAtTheFirstFailure) {
    // Holds the CNPJ that the last case types in. It is code 1, so nothing but the document
    // clashes with the client being included.
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CNPJCPFCLI) VALUES (1, 'OUTRA', '11444777000161')");
    tr().commitRetaining();
    // Each case spoils one point of a form that is otherwise valid, so the message seen can only
    // come from that point. foco is the object name of the widget that must get the focus.
    const struct {
        const char* caso;
        std::function<void(CadastroCliente*)> estraga;
        const char* mensagem;
        const char* foco;
        int aba; // -1: not checked
    } casos[] = {
        {"blank name", [](CadastroCliente* t) { t->ed("EdRazaoCli")->setText("   "); },
         "Descrição deve ser informada.", "EdRazaoCli", -1},
        {"name before neighbourhood",
         [](CadastroCliente* t) {
             // Two failures at once prove the order: the name is checked before the neighbourhood,
             // so only the first message appears.
             t->ed("EdRazaoCli")->clear();
             t->escolhe("CbBairro", "");
         },
         "Descrição deve ser informada.", "EdRazaoCli", -1},
        {"no neighbourhood", [](CadastroCliente* t) { t->escolhe("CbBairro", ""); },
         "Bairro deve ser informado.", "CbBairro", -1},
        {"no city", [](CadastroCliente* t) { t->escolhe("CbCidade", ""); }, "Cidade deve ser informada.",
         "CbCidade", -1},
        {"no state", [](CadastroCliente* t) { t->escolhe("CbUF", ""); }, "UF deve ser informado.", "CbUF",
         -1},
        {"impossible date", [](CadastroCliente* t) { t->ed("EdDtFund")->setText("31/02/2001"); },
         "Data inválida!", "EdDtFund", 0},
        {"blank date", [](CadastroCliente* t) { t->ed("EdDtFund")->clear(); }, "Data inválida!", "EdDtFund",
         0},
        {"blank CNPJ", [](CadastroCliente* t) { t->ed("EdCNPJ")->clear(); }, "CNPJ Deve ser informado!",
         "EdCNPJ", 0},
        {"CNPJ check digits", [](CadastroCliente* t) { t->ed("EdCNPJ")->setText("11222333000182"); },
         "CNPJ inválido!", "EdCNPJ", 0},
        {"partly typed CNPJ", [](CadastroCliente* t) { t->ed("EdCNPJ")->setText("1122233"); },
         "CNPJ inválido!", "EdCNPJ", 0},
        {"blank CPF", [](CadastroCliente* t) { t->radio("RgTpCli0"); }, "CPF Deve ser informado!",
         "EdCpfCnpj", 0},
        {"CPF check digits",
         [](CadastroCliente* t) {
             // A person has a document field of their own, so the CNPJ typed earlier does not
             // count and the CPF starts out blank; the CPF has to be typed after the switch.
             t->radio("RgTpCli0");
             // The last digit is off by one. The first nine digits weighted 10 to 2 add up to 295,
             // remainder 9 by 11, giving 2; with that digit, weights 11 to 2 add up to 347,
             // remainder 6, giving 5. The valid ending is therefore 25, not 24.
             t->ed("EdCpfCnpj")->setText("52998224724");
         },
         "CPF inválido!", "EdCpfCnpj", 0},
        {"partly typed CPF",
         [](CadastroCliente* t) {
             t->radio("RgTpCli0");
             t->ed("EdCpfCnpj")->setText("529982");
         },
         "CPF inválido!", "EdCpfCnpj", 0},
        {"no default contact", [](CadastroCliente* t) { t->marca(t->contatos(), 1); },
         "Selecione pelo menos um contato padrão!", "cxGrid1", 3},
        {"document of another client", [](CadastroCliente* t) { t->ed("EdCNPJ")->setText("11444777000161"); },
         "CNPJ/CPF já cadastrado no sistema!", "EdCNPJ", 0},
    };
    // One snapshot serves the whole table of cases, because none of them may write anything.
    const QStringList gravado = estadoGravado();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        preencheValido();
        c.estraga(this);
        // Read after the spoiling step, since some cases blank the name: the refusal must leave
        // even those spaces untouched.
        const QString razao = ed("EdRazaoCli")->text();
        // Starts from the notes tab, which none of the cases expects, so landing on tab 0 or 3
        // proves that the failed check switched to it.
        achar<QTabWidget>("PageControl")->setCurrentIndex(4);
        msgs_->expect(MessageKind::Information, QString::fromUtf8(c.mensagem));
        clica("BtConfirmar");
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(nomeFoco(), c.foco);
        if (c.aba >= 0) {
            EXPECT_EQ(aba(), c.aba);
        }
        EXPECT_EQ(tela_->modo(), 1) << "the screen stays in its mode";
        EXPECT_EQ(ed("EdRazaoCli")->text(), razao) << "with the values as typed";
        EXPECT_EQ(estadoGravado(), gravado);
        // Back to the idle screen, without which the next round could not press the include
        // button.
        clica("BtCancelar");
    }
}

TEST_OF(TFCadCliente, AlterationChecksTheDocumentOnlyWhenItChanged) {
    // Client 1 is a company and client 2 a person, both with every field the confirmation
    // requires, so that the document is the only thing left to refuse.
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI, "
         "DTFUNDNASCCLI) VALUES (1, 'UM', 1, 1, 10, 'CE', '11444777000161', '2000-01-01')");
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI, "
         "DTFUNDNASCCLI) VALUES (2, 'DOIS', 0, 1, 10, 'CE', '52998224725', '2000-01-01')");
    // Client 2 needs a default contact to get through the confirmation at the end; client 1 is
    // never confirmed here and needs none.
    exec("INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (2, 1, 'X', 'S')");
    tr().commitRetaining();

    clica("BtAlterar");
    msgs_->expect(MessageKind::Information, QString::fromUtf8("Código deve ser informado."));
    // No client has been loaded yet, so the confirmation stops at the blank code before it looks
    // at the rest of the form.
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nomeFoco(), "EdCodigo");

    // Keeping its own CPF runs no uniqueness check; a company's CNPJ held by client 1 is refused.
    ed("EdCodigo")->setText("2");
    tela_->EdCodigoExit();
    EXPECT_TRUE(achar<QRadioButton>("RgTpCli0")->isChecked());
    EXPECT_EQ(ed("EdCpfCnpj")->text(), "529.982.247-25");
    // Turning the person into a company makes the document differ from the loaded one, so it is
    // looked up among the other clients. The message says only CNPJ here, while the same clash
    // during an inclusion says CNPJ/CPF.
    radio("RgTpCli1");
    ed("EdCNPJ")->setText("11444777000161");
    msgs_->expect(MessageKind::Information, QString::fromUtf8("CNPJ já cadastrado no sistema!"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nomeFoco(), "EdCNPJ");

    // With the type and the CPF as they were loaded, the client's own row is not taken for a
    // duplicate and the alteration goes through.
    radio("RgTpCli0");
    ed("EdCpfCnpj")->setText("52998224725");
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma alteração?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(cliente(2)["ALTERADO"], "S");
}

TEST_OF(TFCadCliente, BadInputInCodeAndNumberFields) {
    clica("BtAlterar");
    QLineEdit* codigo = ed("EdCodigo");
    codigo->setFocus();
    // Real key presses pass through the field's validator, which drops the letter and the dash.
    // setText, used below, bypasses it.
    QTest::keyClicks(codigo, "1a2-b");
    EXPECT_EQ(codigo->text(), "12") << "only digits can be typed";
    // Eleven nines exceed 2147483647, the most a 32-bit code can hold. The look-up must answer
    // "invalid" instead of searching for a number cut short.
    codigo->setText("99999999999");
    msgs_->expect(MessageKind::Information, QString::fromUtf8("Código inválido"));
    tela_->EdCodigoExit();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nomeFoco(), "EdCodigo");
    // A code that fits but has no row gets a different message, and the focus returns to the code
    // field just the same.
    codigo->setText("5");
    msgs_->expect(MessageKind::Information, QString::fromUtf8("Código não cadastrado no sistema."));
    // Leaving the field for another control looks the code up.
    ed("EdRazaoCli")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nomeFoco(), "EdCodigo");

    codigo->clear(); // leaving a blank code looks nothing up

    auto* limite = achar<QDoubleSpinBox>("EdLimiteCli");
    limite->setFocus();
    QTest::keyClicks(limite, "abc");
    EXPECT_EQ(limite->value(), 0.0);

    auto* fone = achar<CampoFone>("EdFone1");
    fone->clear();
    // The digits typed are 859888777771234. The first eleven are kept, 85988877777, and the
    // trailing 1234 finds no room.
    QTest::keyClicks(fone, "85x9-8887a77771234");
    EXPECT_EQ(fone->digitos(), "85988877777") << "11 digits at most, letters refused";
    EXPECT_EQ(fone->text(), "(85)98887-7777");
    fone->clear();
    QTest::keyClicks(fone, "8532221100");
    EXPECT_EQ(fone->text(), "(85)3222-1100");
}

TEST_OF(TFCadCliente, CancelAndExitAreNotLeavingARefusedCode) {
    // Pressed with the mouse, as a user does: the press takes the focus.
    const auto pressiona = [&](const QString& nome) { QTest::mouseClick(bt(nome), Qt::LeftButton); };
    QLineEdit* codigo = ed("EdCodigo");
    clica("BtAlterar");
    codigo->setFocus();
    // No client has code 99, so an ordinary exit from the field would raise the "not registered"
    // box, as the previous test shows.
    QTest::keyClicks(codigo, "99");
    pressiona("BtCancelar"); // no box scripted: none may come up
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(bt("BtIncluir")->isEnabled());
    EXPECT_FALSE(bt("BtCancelar")->isEnabled());

    clica("BtAlterar");
    codigo->setFocus();
    QTest::keyClicks(codigo, "99");
    pressiona("cxButton7");
    // The fixture holds the screen through a guarded pointer that turns null once the screen is
    // destroyed. The destruction may come after the click has returned, hence the wait.
    EXPECT_TRUE(waitFor([&] { return tela_.isNull(); }));
}

TEST_OF(TFCadCliente, CtrlEnterBreaksTheNotesLineAsTheHintSays) {
    clica("BtIncluir");
    // The notes are on the fifth tab, and a field on a hidden tab cannot take the keyboard focus.
    achar<QTabWidget>("PageControl")->setCurrentIndex(4);
    auto* memo = achar<QPlainTextEdit>("MemoObs");
    memo->setFocus();
    QTest::keyClicks(memo, "bom");
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "pagador");
    EXPECT_EQ(memo->toPlainText(), "BOM\nPAGADOR");
    EXPECT_EQ(nomeFoco(), "MemoObs");
    // Enter alone moves on, as in every field.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "BOM\nPAGADOR");
    EXPECT_NE(nomeFoco(), "MemoObs");
}

TEST_OF(TFCadCliente, AFailureInTheMiddleOfTheWriteLeavesNothingWritten) {
    // The trigger refuses the second contact only, so the failure comes late, when the client,
    // both owners and the first contact have already been inserted in the same transaction.
    w_.FbData.executeImmediate("CREATE EXCEPTION E_TESTE 'contato recusado'");
    w_.FbData.executeImmediate("CREATE TRIGGER TBCONTATO_FALHA FOR TBCONTATO BEFORE INSERT AS "
                               "BEGIN IF (NEW.NOMECONTATO = 'LUCIA') THEN EXCEPTION E_TESTE; END");
    const QStringList gravado = estadoGravado();
    preencheValido();
    // The three boxes must come in this order: the question, the general failure notice, and the
    // error box, of which only the opening is compared because the rest holds the database's own
    // text.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"))
        .expect(MessageKind::Information, QString::fromUtf8("Problemas na atualização dos dados."))
        .expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(estadoGravado(), gravado) << "client, owners, first contact and log undone together";
    EXPECT_EQ(tela_->modo(), 1);
    EXPECT_EQ(ed("EdRazaoCli")->text(), QString::fromUtf8("CASA ARAÚJO LTDA"));
    EXPECT_EQ(contatos()->linhas(), 2) << "the work rows are kept for another try";

    w_.FbTrans.commitRetaining();
    w_.FbData.executeImmediate("DROP TRIGGER TBCONTATO_FALHA");
    // Confirmed again without typing anything: the screen and the work tables still hold the whole
    // client, so both contacts are stored this time.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCONTATO WHERE CODCLI=1"), 2);
}

// The trigger plays the other station. Its autonomous transaction commits 'OUTRA' under the very
// code being inserted, so the screen's own insert then meets a duplicate key. The name test stops
// the trigger from firing on its own insert, and the NOT EXISTS lets the second attempt through,
// so the clash happens exactly once.
TEST_OF(TFCadCliente, ACodeAnotherStationStoredFirstMakesWayForTheNextOne) {
    // Another workstation read the same largest code and commits its client the
    // moment before this one writes.
    w_.FbData.executeImmediate(
        "CREATE TRIGGER T_OUTRA_ESTACAO FOR TBCLIENTE BEFORE INSERT AS BEGIN "
        "IF (NEW.NOMECLI <> 'OUTRA' AND NOT EXISTS (SELECT 1 FROM TBCLIENTE WHERE NOMECLI = 'OUTRA')) "
        "THEN IN AUTONOMOUS TRANSACTION DO INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (NEW.CODCLI, "
        "'OUTRA'); "
        "END");
    preencheValido();
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown()) << "no failure box";
    EXPECT_EQ(tela_->modo(), 0);
    // The other station keeps code 1 and this client moves to 2, with its owners and contacts
    // following the new code.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCLIENTE WHERE CODCLI = 1 AND NOMECLI = 'OUTRA'"), 1);
    EXPECT_EQ(cliente(2)["NOMECLI"], QString::fromUtf8("CASA ARAÚJO LTDA"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBPROPCLI WHERE CODCLI = 2"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCONTATO WHERE CODCLI = 2"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBPROPCLI WHERE CODCLI = 1") +
                  conta("SELECT COUNT(*) FROM TBCONTATO WHERE CODCLI = 1"),
              0)
        << "nothing of the first attempt stays";
    // One line only, naming the code finally stored: the failed attempt must not leave a log entry
    // for code 1.
    EXPECT_EQ(logs(), QStringList({QString::fromUtf8("1 Incluiu o cliente: 2 - CASA ARAÚJO LTDA")}));
}

TEST_OF(TFCadCliente, AClientWithTitlesIsNotDeleted) {
    preencheValido();
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"));
    clica("BtConfirmar");
    // The title refers to the client, and this reference is what makes the database refuse the
    // deletion.
    exec("INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT) VALUES (1, 'T-1', 'A')");
    tr().commitRetaining();
    const QStringList gravado = estadoGravado();

    clica("BtExcluir");
    ed("EdCodigo")->setText("1");
    tela_->EdCodigoExit();
    // The refusal arrives as a single plain box with the reason after a carriage return, not as
    // the notice and error pair of other write failures.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma exclusão?"))
        .expect(MessageKind::Plain,
                QString::fromUtf8("Problemas na atualização dos dados.\r"
                                  "Este registro está em uso em outro cadastro e por isso não pode ser "
                                  "excluído nem ter o código alterado."));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(estadoGravado(), gravado) << "owners and contacts stay with their client";
    // Still in delete mode, so the user can cancel or choose another client.
    EXPECT_EQ(tela_->modo(), 3);
}

TEST_OF(TFCadCliente, ButtonsAskTheirOptionCodes) {
    // Starts from no permission at all and grants just two codes, so each button's answer depends
    // only on the code it asks for.
    exec("DELETE FROM TBOPUSU");
    concede("01.04.02");
    concede("01.02.01"); // the field edition's code does not open the office's include
    for (const char* botao : {"BtIncluir", "BtExcluir"}) {
        msgs_->expect(MessageKind::Information,
                      QString::fromUtf8("Usuário não habilitado para esta operação."));
        clica(botao);
        ASSERT_TRUE(msgs_->verifyAllShown());
        // A refused button must not change the mode: the screen stays idle and the next button can
        // be tried at once.
        EXPECT_EQ(tela_->modo(), 0) << botao;
    }
    clica("BtAlterar");
    EXPECT_EQ(tela_->modo(), 2);
    EXPECT_TRUE(bt("BtFichaCli")->isEnabled()) << "the sheet is offered while altering";
}

TEST_OF(TFCadCliente, FichaPreviewsTheSheetOfTheClientBeingAltered) {
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI) VALUES (42, 'CASA DO SHEET', 1)");
    w_.FbTrans.commitRetaining();
    // The sheet belongs to a stored client being altered, so the button stays disabled while idle,
    // including and deleting, and again after the cancel at the end.
    EXPECT_FALSE(bt("BtFichaCli")->isEnabled());
    clica("BtIncluir");
    EXPECT_FALSE(bt("BtFichaCli")->isEnabled());
    clica("BtCancelar");
    clica("BtExcluir");
    EXPECT_FALSE(bt("BtFichaCli")->isEnabled());
    clica("BtCancelar");
    clica("BtAlterar");
    ed("EdCodigo")->setText("42");
    tela_->EdCodigoExit();
    QStringList paginas;
    // Registered before the click, because the preview is modal and the click returns only once it
    // is closed. The pages are copied out as text while the dialog is still open, and reject()
    // then closes it.
    auto previa = aoAbrirModal<TFVisualizaRelatorio>([&](TFVisualizaRelatorio& d) {
        paginas = Relatorio::dumpPaginas(d.paginas());
        d.reject();
    });
    clica("BtFichaCli");
    ASSERT_TRUE(previa->completo());
    // The sheet pads the code with zeros to five digits, so 42 is printed as 00042.
    EXPECT_TRUE(paginas.join("\n").contains("00042 - CASA DO SHEET"));
    EXPECT_FALSE(QFile::exists(FichaCliente::CaminhoPdf(42))) << "a preview writes no PDF";
    clica("BtCancelar");
    EXPECT_FALSE(bt("BtFichaCli")->isEnabled());
}

TEST_OF(TFCadCliente, TypeAndRestrictionFollowTheChoice) {
    clica("BtIncluir");
    EXPECT_EQ(ed("EdDtFund")->text(), kHoje);
    EXPECT_EQ(nomeFoco(), "EdRazaoCli");
    EXPECT_TRUE(ed("EdCodigo")->isReadOnly());
    EXPECT_TRUE(achar<QRadioButton>("RgTpCli1")->isChecked()) << "a company by default";
    // Exactly one of the two document fields is shown at a time, and the type choice swaps them.
    EXPECT_FALSE(ed("EdCNPJ")->isHidden());
    EXPECT_TRUE(ed("EdCpfCnpj")->isHidden());
    radio("RgTpCli0");
    EXPECT_TRUE(ed("EdCNPJ")->isHidden());
    EXPECT_FALSE(ed("EdCpfCnpj")->isHidden());
    EXPECT_TRUE(ed("EdMotivoRest")->isReadOnly()) << "Restringir starts at Não";
    radio("RgRestringeCli0");
    EXPECT_FALSE(ed("EdMotivoRest")->isReadOnly());
    clica("BtCancelar");
    // Cancelling locks the fields and both lists again and returns the focus to the include
    // button.
    EXPECT_TRUE(ed("EdRazaoCli")->isReadOnly());
    EXPECT_FALSE(contatos()->isEnabled());
    EXPECT_EQ(nomeFoco(), "BtIncluir");
}

// Owners and contacts (the work tables of the local database).
TEST_OF(TFCadCliente, RowCodesAndTheDefaultMark) {
    clica("BtIncluir");
    ListaPessoasCliente* l = contatos();
    incluiPessoa(l, {"A", "", "", "", "01/01/1990", "", "", 0, ""});
    incluiPessoa(l, {"B", "", "", "", "01/01/1990", "", "", 0, ""});
    incluiPessoa(l, {"C", "", "", "", "01/01/1990", "", "", 0, ""});
    EXPECT_EQ(gridColuna(l, 1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(gridColuna(l, 0), QStringList({"", "", ""})) << "a new row is a plain row";

    // Deletes the last row, code 3. The next code is the largest one left plus one, so after 1 and
    // 2 the new row D is given 3 again.
    l->grid()->setCurrentIndex(l->grid()->model()->index(2, 0));
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma a exclusão?"));
    QTest::keyClick(l->grid(), Qt::Key_Delete);
    incluiPessoa(l, {"D", "", "", "", "01/01/1990", "", "", 0, ""});
    EXPECT_EQ(gridColuna(l, 1), QStringList({"1", "2", "3"})) << "the largest code is taken again";

    marca(l, 1);
    EXPECT_EQ(gridColuna(l, 0)[1], QString::fromUtf8("\u2605"));
    // A second default is refused instead of moving the mark: the first one stays and the count
    // remains 1. The user has to clear row 1 before row 0 can be marked, which is what the next
    // steps do.
    msgs_->expect(MessageKind::Information, QString::fromUtf8("Já existe um contato padrão selecionado!"));
    marca(l, 0);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(l->quantosPadrao(), 1);
    marca(l, 1);
    EXPECT_EQ(l->quantosPadrao(), 0);
    marca(l, 0);
    EXPECT_EQ(gridColuna(l, 0), QStringList({QString::fromUtf8("\u2605"), "", ""}));
}

TEST_OF(TFCadCliente, PanelChecksAndKeys) {
    clica("BtIncluir");
    // The owners' list is used for the panel checks, with one look at the contacts' list, because
    // the two differ in how Delete behaves when there are no rows.
    ListaPessoasCliente* l = proprietarios();
    // Empty grid: F2 and "*" do nothing, Delete on the owner list does not even ask.
    for (int tecla : {int(Qt::Key_F2), int('*'), int(Qt::Key_Delete)})
        QTest::keyClick(l->grid(), Qt::Key(tecla));
    EXPECT_FALSE(l->painelAberto());
    // The contacts' list asks for confirmation even when it is empty, whereas the same key on the
    // owners' list just above raised no box.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma a exclusão?"), false);
    QTest::keyClick(contatos()->grid(), Qt::Key_Delete);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(aba(), 3);

    // Insert opens the panel for a new row with today as the birth date and the focus on the name.
    QTest::keyClick(l->grid(), Qt::Key_Insert);
    ASSERT_TRUE(l->painelAberto());
    EXPECT_EQ(l->findChild<QLineEdit*>("EdDtNascProp")->text(), kHoje);
    EXPECT_EQ(nomeFoco(), "EdNomeProp");
    msgs_->expect(MessageKind::Information, "Nome deve ser informado.");
    l->findChild<QPushButton*>("BtnConfProp")->click();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nomeFoco(), "EdNomeProp");
    EXPECT_EQ(aba(), 2);
    l->findChild<QLineEdit*>("EdNomeProp")->setText("X");
    // With the name given, the check gets as far as the date. 30 February does not exist, so the
    // panel stays open and no row is added.
    l->findChild<QLineEdit*>("EdDtNascProp")->setText("30/02/1990");
    msgs_->expect(MessageKind::Information, QString::fromUtf8("Data inválida!"));
    l->findChild<QPushButton*>("BtnConfProp")->click();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nomeFoco(), "EdDtNascProp");
    EXPECT_EQ(l->linhas(), 0);

    // Esc closes the panel first, then the screen.
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_FALSE(l->painelAberto());
    EXPECT_EQ(l->linhas(), 0);
    // A guarded pointer of the test's own, to follow the screen until it is destroyed by the
    // second Esc.
    QPointer<TFCadCliente> tela = tela_;
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return tela.isNull(); }));
}

TEST_OF(TFCadCliente, ARowWithoutMarkBecomesPlainFirst) {
    clica("BtIncluir");
    // Written straight into the local work table, because a row added through the panel gets a
    // mark of N and could not show the null case.
    Query(w_.FbTransLoc,
          "INSERT INTO TBCONTATOTMP (CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (1, 'A', NULL)")
        .exec();
    // The row was inserted behind the list's back, so the list has to read its table again.
    contatos()->reabre();
    EXPECT_EQ(gridColuna(contatos(), 0)[0], QString::fromUtf8("\u2605")) << "no mark draws as the default";
    // Three presses take the mark from null to N, then to S, then back to N. A null mark already
    // draws the star, so the first press has to remove it, not set it.
    marca(contatos(), 0);
    Query q(w_.FbTransLoc, "SELECT SELCONTPADRAO FROM TBCONTATOTMP");
    q.open();
    EXPECT_EQ(q.field(0).asText(), "N");
    marca(contatos(), 0);
    EXPECT_EQ(contatos()->quantosPadrao(), 1);
    marca(contatos(), 0);
    EXPECT_EQ(contatos()->quantosPadrao(), 0) << "'*' on the default row clears it";
}

TEST_OF(TFCadCliente, TheSearchButtonLoadsTheChosenClient) {
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI) "
         "VALUES (4, 'BAZAR', 1, 1, 10, 'CE', '11444777000161')");
    tr().commitRetaining();
    clica("BtAlterar");
    // Armed before the button is pressed, since the search dialog blocks until it is closed. It
    // runs the dialog's search and accepts the result; client 4 is the only one stored, so it is
    // the one that must come back.
    aoAbrirModal<TFPesCliGen>([](TFPesCliGen& dlg) {
        dlg.cxButton1Click();
        dlg.findChild<QPushButton*>("BtOk")->click();
    });
    achar<QToolButton>("EdCodigoPesq")->click();
    // The chosen code lands in the field and the client is loaded at once, without leaving the
    // field first.
    EXPECT_EQ(ed("EdCodigo")->text(), "4");
    EXPECT_EQ(ed("EdRazaoCli")->text(), "BAZAR");
}

// The exchange marks, in the office and in the field edition (on its own database,
// with its own option codes).
class TFCadClienteMarcasTroca : public testing::WithParamInterface<int>, public CadastroCliente {
protected:
    // The framework sets the parameter before it builds the fixture, so it can already be read
    // here and handed to the base, which picks the edition.
    TFCadClienteMarcasTroca() : CadastroCliente(GetParam()) {}
};

TEST_P(TFCadClienteMarcasTroca, IncludeAndAlterMarkTheClientForTheExport) {
    // Makes sure that the run really uses the database of its edition; otherwise both runs could
    // pass on the main one.
    EXPECT_EQ(w_.FbData.name(), edicao() == 1 ? install_.fieldPath() : install_.mainPath());
    preencheValido();
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    QMap<QString, QString> c = cliente(1);
    EXPECT_EQ(c["INCLUIDO"], "S");
    EXPECT_TRUE(c["DTINCLUIDO"].startsWith(kHoje));
    EXPECT_EQ(c["ALTERADO"], "N");
    EXPECT_EQ(c["STCLIENTE"], "P");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCONTATO WHERE CODCLI=1"), 2);

    // Puts the client in the state after an export. The alteration must turn it back to P so that
    // it is sent again, and keep the inclusion mark S.
    exec("UPDATE TBCLIENTE SET STCLIENTE='E'"); // the export has sent it
    tr().commitRetaining();
    clica("BtAlterar");
    ed("EdCodigo")->setText("1");
    tela_->EdCodigoExit();
    // Nothing is edited between loading and confirming, so the marks checked below come from the
    // confirmation itself and not from a changed field.
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma alteração?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    c = cliente(1);
    EXPECT_EQ(c["INCLUIDO"], "S");
    EXPECT_EQ(c["ALTERADO"], "S");
    EXPECT_TRUE(c["DTALTERADO"].startsWith(kHoje));
    EXPECT_EQ(c["STCLIENTE"], "P");
}

// Edition 0 runs on the main database and 1 on the field database.
INSTANTIATE_TEST_SUITE_P(Edicoes, TFCadClienteMarcasTroca, testing::Values(0, 1));

TEST_OF(TFCadCliente, ActivationReadsTheLookUpListsAgain) {
    clica("BtIncluir");
    escolhe("CbBairro", "CENTRO");
    // Added after the screen has read its lists, so the new neighbourhood is not there until they
    // are read again.
    exec("INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (3, 'BENFICA')");
    tr().commitRetaining();
    EXPECT_EQ(cb("CbBairro")->findText("BENFICA"), -1);
    QPointer<QLabel> outra;
    // Going to another window and back activates the screen a second time. The reload rebuilds the
    // list, and the choice made before has to survive it.
    w_.OpcaoClick(outra);
    w_.OpcaoClick(tela_);
    EXPECT_NE(cb("CbBairro")->findText("BENFICA"), -1);
    EXPECT_EQ(cb("CbBairro")->currentText(), "CENTRO") << "the choice is kept";
    outra->parentWidget()->close();
}

TEST_OF(TFCadCliente, InsertInADateFieldOpensItsCalendar) {
    clica("BtIncluir");
    QLineEdit* data = ed("EdDtFund");
    data->setText("10/05/2001");
    QTest::keyClick(data, Qt::Key_Insert);
    // The calendar is created as a child of the date field, so it is searched for there and not in
    // the screen.
    auto* cal = data->findChild<QCalendarWidget*>("Calendario");
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->selectedDate(), QDate(2001, 5, 10)) << "opens on the date shown";
    // Selecting a date in code does not emit activated, which Qt sends on Enter or a double click.
    // The signal is therefore emitted by hand to stand for the user's final choice.
    cal->setSelectedDate(QDate(2001, 5, 20));
    emit cal->activated(cal->selectedDate());
    EXPECT_EQ(data->text(), "20/05/2001");
}

// Alteration and deletion write the client that was loaded, never whatever the
// code field holds by then: a code typed afterwards that the look-up refused, one
// that does not fit, or 0 (never a client, though an old database may hold a row
// with it, hidden as the search hides it).
TEST_OF(TFCadCliente, WritesGoOnlyToTheClientThatWasLoaded) {
    // Client 0 and its contact are there to be left alone: each refused case and the final
    // deletion of client 1 must keep them.
    for (const char* sql : {
             "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI, "
             "DTFUNDNASCCLI) VALUES (0, 'ZERO', 1, 1, 10, 'CE', '11222333000181', '2000-01-01')",
             "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI, "
             "DTFUNDNASCCLI) VALUES (1, 'UM', 1, 1, 10, 'CE', '11444777000161', '2000-01-01')",
             "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (0, 1, 'Z', 'S')",
             "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (1, 1, 'U', 'S')",
         })
        exec(sql);
    tr().commitRetaining();
    const QStringList gravado = estadoGravado();
    // busca is read only when sai is true, so the cases that go straight to the confirmation leave
    // it null.
    const struct {
        const char* botao;
        const char* digitado;
        bool sai;             // the field is left (look-up) before the confirmation
        const char* busca;    // the look-up's message, when left
        const char* confirma; // the confirmation's message
    } casos[] = {
        {"BtExcluir", "99", true, "Código não cadastrado no sistema.", "Código não cadastrado no sistema."},
        {"BtExcluir", "99", false, nullptr, "Código não cadastrado no sistema."},
        {"BtExcluir", "99999999999", true, "Código inválido", "Código inválido"},
        {"BtExcluir", "99999999999", false, nullptr, "Código inválido"},
        {"BtExcluir", "0", true, "Código não cadastrado no sistema.", "Código não cadastrado no sistema."},
        {"BtExcluir", "0", false, nullptr, "Código não cadastrado no sistema."},
        {"BtAlterar", "99", true, "Código não cadastrado no sistema.", "Código não cadastrado no sistema."},
        {"BtAlterar", "0", false, nullptr, "Código não cadastrado no sistema."},
        {"BtAlterar", "99999999999", false, nullptr, "Código inválido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.botao, c.digitado).arg(c.sai).toStdString());
        clica(c.botao);
        ed("EdCodigo")->setText("1");
        // Client 1 is really loaded before the field is overwritten. A write that ignored the
        // typed code would hit client 1, and one that trusted it would hit another row.
        tela_->EdCodigoExit();
        ASSERT_EQ(ed("EdRazaoCli")->text(), "UM");
        ed("EdCodigo")->setText(c.digitado);
        // With 99 and sai true, the look-up complains first and the confirmation complains again
        // with the same text. With sai false, the confirmation is the first to notice. In neither
        // case does the question box appear, since it is not scripted.
        if (c.sai) {
            msgs_->expect(MessageKind::Information, QString::fromUtf8(c.busca));
            tela_->EdCodigoExit();
        }
        msgs_->expect(MessageKind::Information, QString::fromUtf8(c.confirma));
        clica("BtConfirmar");
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(nomeFoco(), "EdCodigo");
        EXPECT_EQ(estadoGravado(), gravado) << "nothing deleted or altered, nothing logged";
        clica("BtCancelar");
    }

    // The loaded client itself is written as before.
    clica("BtExcluir");
    ed("EdCodigo")->setText("1");
    tela_->EdCodigoExit();
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma exclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    // Client 1 is gone, while client 0 and its contact survive, and the log holds this one
    // deletion although nine attempts were refused before it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCLIENTE WHERE CODCLI=1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCLIENTE WHERE CODCLI=0"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCONTATO WHERE CODCLI=0"), 1);
    EXPECT_EQ(logs(), QStringList({"3 Excluiu o cliente: 1 - UM"}));
}

TEST_OF(TFCadCliente, AClientDeletedMeanwhileIsNotAlteredNorLogged) {
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI, "
         "DTFUNDNASCCLI) VALUES (1, 'UM', 1, 1, 10, 'CE', '11444777000161', '2000-01-01')");
    exec("INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (1, 1, 'U', 'S')");
    tr().commitRetaining();
    // Both modes hold a client that was loaded correctly and vanishes before the confirmation, so
    // the write itself has to notice that no row is left.
    for (const char* botao : {"BtAlterar", "BtExcluir"}) {
        SCOPED_TRACE(botao);
        clica(botao);
        ed("EdCodigo")->setText("1");
        tela_->EdCodigoExit();
        // Another workstation deletes it.
        {
            // A connection of its own with a real commit, as a second workstation would have.
            // Contacts go before their client, and the block closes the connection before the
            // screen confirms.
            Database outro = Database::attach(w_.FbData.name());
            Transaction t(outro);
            Query(t, "DELETE FROM TBCONTATO WHERE CODCLI=1").exec();
            Query(t, "DELETE FROM TBCLIENTE WHERE CODCLI=1").exec();
            t.commit();
        }
        const bool altera = QString(botao) == "BtAlterar";
        // The question still comes, since the screen cannot know yet that the row is gone. The
        // failure notice then differs only in its kind: information for an alteration, plain for a
        // deletion.
        msgs_
            ->expect(MessageKind::Question,
                     QString::fromUtf8(altera ? "Confirma alteração?" : "Confirma exclusão?"))
            .expect(altera ? MessageKind::Information : MessageKind::Plain,
                    QString::fromUtf8("Problemas na atualização dos dados."))
            .expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica("BtConfirmar");
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TBCONTATO WHERE CODCLI=1"), 0) << "no orphan contacts";
        EXPECT_EQ(logs(), QStringList());
        clica("BtCancelar");
        // Back for the next pass.
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, TPCLI, CODBAIRROCLI, CODCIDADECLI, UFCLI, CNPJCPFCLI, "
             "DTFUNDNASCCLI) VALUES (1, 'UM', 1, 1, 10, 'CE', '11444777000161', '2000-01-01')");
        exec(
            "INSERT INTO TBCONTATO (CODCLI, CODCONTATO, NOMECONTATO, SELCONTPADRAO) VALUES (1, 1, 'U', 'S')");
        // Committed so that the separate connection of the next pass can see the rows and delete
        // them.
        tr().commitRetaining();
    }
}

// Category, seller, region and carrier can be taken back to "none": a blank
// entry to choose, or Delete and Backspace on the list.
TEST_OF(TFCadCliente, OptionalLookUpsGoBackToNone) {
    preencheValido();
    // The standard company has no carrier. One is chosen here so that all four optional look-ups
    // start with a value that can be taken away.
    escolhe("CbTrasp", "RAPIDO");
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma inclusão?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    ASSERT_EQ(cliente(1)["CODTRANSP"], "8");

    clica("BtAlterar");
    ed("EdCodigo")->setText("1");
    tela_->EdCodigoExit();
    for (const char* nome : {"CbRegiao", "CbTrasp", "CbCategoria", "CbVendedor"}) {
        QComboBox* c = cb(nome);
        // The check that follows would prove nothing for a look-up that was already empty, so each
        // one must hold a stored key first.
        ASSERT_FALSE(ChaveLista(c).isNull()) << nome;
        EXPECT_EQ(c->itemText(0), "") << nome << ": the first entry is the blank one";
    }
    // The blank entry chosen as a person would, from the open list.
    QComboBox* regiao = cb("CbRegiao");
    regiao->setFocus();
    QTest::keyClick(regiao, Qt::Key_Home);
    // Home moves to the first entry, the blank one, whose key is null.
    EXPECT_TRUE(ChaveLista(regiao).isNull());
    QTest::keyClick(cb("CbTrasp"), Qt::Key_Delete);
    QTest::keyClick(cb("CbCategoria"), Qt::Key_Backspace);
    QTest::keyClick(cb("CbVendedor"), Qt::Key_Delete);
    // The required look-ups have no such entry.
    QTest::keyClick(cb("CbBairro"), Qt::Key_Delete);
    // Delete leaves a required look-up as it was, and the list offers no blank entry to pick
    // either.
    EXPECT_EQ(cb("CbBairro")->currentText(), "CENTRO");
    EXPECT_EQ(cb("CbBairro")->findText(""), -1);
    msgs_->expect(MessageKind::Question, QString::fromUtf8("Confirma alteração?"));
    clica("BtConfirmar");
    ASSERT_TRUE(msgs_->verifyAllShown());
    const QMap<QString, QString> c = cliente(1);
    // "None" is stored as 0 and not as null, the same value a client included without a carrier
    // gets.
    for (const char* coluna : {"CODREGIAO", "CODTRANSP", "CODCAT", "CODVENDCLI"})
        EXPECT_EQ(c[coluna], "0") << coluna;
    EXPECT_EQ(c["CODBAIRROCLI"], "1");
}

TEST_OF(TFCadCliente, EscClosesTheOpenNeighbourhoodListOnlyAndTheClientBeingTypedStays) {
    clica("BtIncluir");
    ed("EdRazaoCli")->setText("CLIENTE EM DIGITACAO");
    QComboBox* bairro = cb("CbBairro");
    bairro->setFocus();
    bairro->showPopup();
    QWidget* lista = bairro->view();
    ASSERT_TRUE(waitFor([&] { return lista->isVisible(); }));
    // While the list is open the focus may be on its view or on no widget at all, depending on the
    // platform, so the key goes to the focused widget if there is one and otherwise to the list.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : lista, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !lista->isVisible(); }));
    // Esc on the screen itself would close it, as the panel test shows. The screen still being
    // there, with its text and an enabled confirm button, proves that the key stopped at the list.
    ASSERT_TRUE(tela_);
    EXPECT_TRUE(tela_->isVisible());
    EXPECT_EQ(ed("EdRazaoCli")->text(), "CLIENTE EM DIGITACAO");
    EXPECT_TRUE(bt("BtConfirmar")->isEnabled());
}
