/*
 * Drives ten small code-and-description registry screens through their own widgets, against a real
 * database. A table of Membro entries holds the expected captions, field names and message kinds,
 * and many tests loop over it so that one rule is checked on each screen in turn. The fixture's
 * helpers fill the edits, queue the expected message box and only then click, because the box
 * comes up inside the click. Results are read back over a second connection, so a write that was
 * not committed does not count. Each member has its own table, but all share TBLOGUSUARIO, so the
 * loops that compare stored log rows empty it before the next member.
 */
#include "registries/RegistroGrade.h"

#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/ListagemRegistros.h"
#include "registries/TFCadBairros.h"
#include "registries/TFCadCentroCusto.h"
#include "registries/TFCadContas.h"
#include "registries/TFCadHistPadrao.h"
#include "registries/TFCadMarca.h"
#include "registries/TFCadMunicipios.h"
#include "registries/TFCadProvedorCusto.h"
#include "registries/TFCadSitCheques.h"
#include "registries/TFCadTpCobranca.h"
#include "registries/TFCadUF.h"
#include "report/TFVisualizaRelatorio.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// Lets a failed EXPECT_EQ show the text of a QString. It stays outside the unnamed namespace
// because gtest finds PrintTo through the namespace of the argument's type, and QString lives in
// the global one.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Gives every screen class the same plain function signature, so that Membro can hold it as a
// pointer. The QPointer is local and starts empty on each call, so no call remembers the screen
// that an earlier one opened.
template <class T> RegistroGrade* abreTela(PrincipalBase& p) {
    QPointer<T> tela;
    return p.OpcaoClick(tela);
}

// What the tests know of each member, written out again rather than read from the
// screens' own configuration.
struct Membro {
    const char* classe;
    // Each entry points at its own instantiation of abreTela, which lets the loops open a screen
    // without knowing its type.
    RegistroGrade* (*abre)(PrincipalBase&);
    QString menu;
    QString tabela;
    QString codigo;
    QString descricao;
    QString edDescricao;
    // Compared with the display text of the cell, while atual() and codigoDaLinha() give the bare
    // value: for districts the same row reads "0001" in one and "1" in the other.
    QString formato; // how the grid shows code 1
    QString legenda;
    QString titulo;
    QString listagem;
    QString logInclui;
    QString logAltera;
    QString logExclui;
    bool negativos = false; // the search lists codes below 1
    // The kind of the box shown when an alteration fails. It varies between the screens, whereas a
    // failed inclusion is expected as Information on all of them.
    MessageKind falhaAltera = MessageKind::Information;
    bool quebra = false; // search and delete failures break the line
    // Brands differ in several ways at once: notices are Information instead of Warning, the
    // delete question ends in "?" and defaults to yes, and after a write the grid lists everything
    // again with the cursor on the written brand.
    bool marca = false;
    // Set for states, whose two-character code is typed by the user in EdCodUF instead of being
    // numbered by the screen. Tests that include a row must fill that edit first.
    bool estado = false;
};

// The values are positional, so a new field in Membro has to be added here in the same place. The
// display format is empty because the one test that reads it goes through inteiros(), which leaves
// states out.
const Membro kUF{"TFCadUF",
                 &abreTela<TFCadUF>,
                 "02.01",
                 "TBUF",
                 "CODUF",
                 "DESCUF",
                 "EdDescricaoUF",
                 "",
                 "Cadastramento de UF...",
                 "CADASTRAMENTO DE ESTADOS",
                 "LISTAGEM DOS ESTADOS",
                 "Incluiu cadastro da UF: ",
                 "Alterou o cadastro da UF: ",
                 "Excluiu o cadastro da UF: ",
                 false,
                 MessageKind::Information,
                 false,
                 false,
                 true};

// The members whose code is the largest plus one.
const std::vector<Membro>& inteiros() {
    // Trailing values left out take the defaults of Membro: the districts entry stops at its
    // delete log text, so its flags are false and falhaAltera is Information. Some tests pick
    // entries by position (0 municipalities, 1 districts, 3 collection types, the last one
    // brands), so a new entry must not shift these.
    static const std::vector<Membro> m{
        {"TFCadMunicipios", &abreTela<TFCadMunicipios>, "02.02", "TBMUNICIPIO", "CODMUN", "DESCMUN",
         "EdDescricaoCidade", "1", "Cadastramento de municípios...", "CADASTRAMENTO DE MUNICÍPIOS",
         "LISTAGEM DOS MUNICÍPIOS",
         "Incluiu o município: ", "Alterou o município: ", "Excluiu o município: ", true},
        {"TFCadBairros", &abreTela<TFCadBairros>, "02.03", "TBBAIRRO", "CODBAI", "DESCBAI",
         "EdDescricaoBairro", "0001", "Cadastramento de bairros...", "CADASTRAMENTO DE BAIRROS",
         "LISTAGEM DOS BAIRROS", "Incluiu o bairro: ", "Alterou o bairro: ", "Excluiu o bairro: "},
        {"TFCadSitCheques", &abreTela<TFCadSitCheques>, "02.09", "TBSITCHEQUE", "CODSITCH", "DESCSITCH",
         "EdDescricaoSitCheque", "001", "Cadastramento de situações de cheques...",
         "CADASTRAMENTO DE SITUAÇÕES DE CHEQUES", "LISTAGEM DAS SITUAÇÕES DE CHEQUES",
         "Incluiu a sit. de cheque: ", "Alterou a sit. de cheque: ", "Excluiu a sit. de cheque: ", false,
         MessageKind::Error, true},
        {"TFCadTpCobranca", &abreTela<TFCadTpCobranca>, "02.10", "TBTIPOCOB", "CODCOB", "DESCCOB",
         "EdDescricaoTpCob", "001", "Cadastramento de tp. de cobrança...",
         "CADASTRAMENTO DE TIPOS DE COBRANÇAS", "LISTAGEM DOS TIPOS DE COBRANÇAS",
         "Incluiu o tp. de cobrança: ", "Alterou o tp. de cobrança: ", "Excluiu o tp. de cobrança: ", false,
         MessageKind::Error, true},
        {"TFCadContas", &abreTela<TFCadContas>, "02.11", "TBCONTA", "CODCONTA", "DESCCONTA",
         "EdDescricaoConta", "0001", "Cadastramento de contas...", "CADASTRAMENTO DE CONTAS",
         "LISTAGEM DAS CONTAS", "Incluiu a conta: ", "Alterou a conta: ", "Excluiu a conta: "},
        {"TFCadHistPadrao", &abreTela<TFCadHistPadrao>, "02.14", "TBHISTPAD", "CODHIST", "DESCHIST",
         "EdDescricaohistorico", "1", "Cadastramento de históricos padrões...",
         "CADASTRAMENTO DE HISTÓRICOS PADRÕES", "LISTAGEM DOS HISTÓRICOS PADRÕES", "Incluiu o histórico: ",
         "Alterou o histórico: ", "Excluiu o histórico: ", false, MessageKind::Plain},
        {"TFCadCentroCusto", &abreTela<TFCadCentroCusto>, "02.15", "TBCENTROCUSTO", "CODCENTRO", "DESCCENTRO",
         "EdDescricaoCentroCusto", "1", "Cadastramento de centro de custos...",
         "CADASTRAMENTO DE CENTRO DE CUSTOS", "LISTAGEM DOS CENTRO DE CUSTOS",
         "Incluiu o centro de custo: ", "Alterou o centro de custo: ", "Excluiu o centro de custo: "},
        {"TFCadProvedorCusto", &abreTela<TFCadProvedorCusto>, "02.17", "TBPROVEDORCUSTO", "CODPROV",
         "DESCPROV", "EdDescricaoProvCusto", "1", "Cadastramento de provedores de custo...",
         "CADASTRAMENTO DE PROVEDORES DE CUSTO", "LISTAGEM DOS PROVEDORES DE CUSTO",
         "Incluiu o provedor de custo: ", "Alterou o provedor de custo: ", "Excluiu o provedor de custo: "},
        {"TFCadMarca", &abreTela<TFCadMarca>, "02.19", "TBMARCA", "CODMARCA", "DESCMARCA", "EdDescricaoMarca",
         "00001", "Cadastro de marcas...", "CADASTRAMENTO DE MARCAS", "LISTAGEM DE MARCAS",
         "Incluiu o marca: ", "Alterou o marca: ", "Excluiu o marca: ", true, MessageKind::Plain, false,
         true},
    };
    return m;
}

// Returns a new vector on each call. A range-for keeps it alive for the length of the loop, but a
// reference to one of its members must not outlive that loop; code that needs a member later has
// to copy it.
std::vector<Membro> todos() {
    std::vector<Membro> m{kUF};
    m.insert(m.end(), inteiros().begin(), inteiros().end());
    return m;
}

// A code of a member's own kind: the state codes are two letters.
QVariant codigo(const Membro& m, int n) {
    // States count in letters, base 26 from "AA": 1 gives "AB", 2 gives "AC" and 26 gives "BA", so
    // ascending numbers also sort as ascending codes. It holds for 0 to 675 ("ZZ"); a negative
    // number would step below 'A', which is why the search test seeds its negative code for the
    // other members only.
    return m.estado ? QVariant(QString(QChar('A' + n / 26)) + QChar('A' + n % 26)) : QVariant(n);
}

// The kind used for notices that stop an operation, such as a search without results or no record
// chosen.
MessageKind aviso(const Membro& m) {
    return m.marca ? MessageKind::Information : MessageKind::Warning;
}

// The two wordings differ only by a carriage return after the first sentence. The message check
// compares the whole text, so the break has to be part of the expected value.
QString falhaPesquisa(const Membro& m) {
    return m.quebra
               ? "Problemas durante o procedimento de pesquisa. \rVerifique suas conexões e tente "
                 "novamente mais tarde!"
               : "Problemas durante o procedimento de pesquisa. Verifique suas conexões e tente novamente "
                 "mais tarde!";
}

QString falhaExclusao(const Membro& m) {
    return m.quebra ? "Problemas ao tentar excluir o registro. \rVerifique suas conexões e tente novamente "
                      "mais tarde!"
                    : "Problemas ao tentar excluir o registro. Verifique suas conexões e tente novamente "
                      "mais tarde!";
}

const QString kAtualizacao = "Problemas na atualização dos dados.";

// Needs the pdftotext program on the path. The "-" sends the text to standard output, and -layout
// keeps the columns side by side, which the one-line regular expressions of the listing test
// depend on. A timeout after 30 seconds is recorded as a failure, but the function still returns
// whatever was read.
QString textoDoPdf(const QString& arquivo) {
    QProcess p;
    p.start("pdftotext", {"-layout", arquivo, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A logged-in office main window on a fresh main database; the user holds every
// option of the ten registries unless a test takes some away.
class Grade : public JanelaTest {
protected:
    // The options are a menu number plus an operation suffix, such as "02.03.01" for including a
    // district; .02 is alter and .03 is delete.
    Grade() : JanelaTest({.bancos = TempInstall::Main, .opcoes = todasAsOpcoes()}) {}
    static QStringList todasAsOpcoes() {
        QStringList opcoes;
        for (const Membro& m : todos())
            for (const char* op : {".01", ".02", ".03"})
                opcoes << m.menu + op;
        return opcoes;
    }

    // Checks first that each queued message was really shown. Closing the windows only schedules
    // their deletion, and DeferredDelete events are not handled without an event loop, so they are
    // sent by hand to destroy the screens here, while the main window they belong to still exists.
    void TearDown() override {
        msgs_->verifyAllShown();
        w_.areaFilhas()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes rows directly, bypassing the screens: no log row, no capitals and no numbering, so a
    // test can plant lower-case text or a negative code. Table and column names cannot be bound as
    // parameters and are put into the text; the values are bound.
    void semeia(const Membro& m, const std::vector<std::pair<QVariant, QString>>& linhas) {
        for (const auto& [cod, desc] : linhas)
            exec(QString("INSERT INTO %1 (%2, %3) VALUES (:C, :D)").arg(m.tabela, m.codigo, m.descricao),
                 {{"C", cod}, {"D", desc}});
        // Without the commit, deFora() would not see the rows. Retaining keeps the main window's
        // transaction active for the screens that are using it.
        w_.FbTrans.commitRetaining();
    }

    // Committed rows, as another workstation sees them: "code description".
    QStringList deFora(const QString& sql) {
        Database outra = Database::attach(install_.mainPath());
        Transaction tr(outra);
        Query q(tr, sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << q.field(i).asText();
            out << cols.join(' ');
        }
        return out;
    }
    // Sorted by code whatever order the grid has, so the expected lists do not depend on the last
    // search.
    QStringList linhas(const Membro& m) {
        return deFora(QString("SELECT %1, %2 FROM %3 ORDER BY %1").arg(m.codigo, m.descricao, m.tabela));
    }
    // Each entry is the action, the user and the text. Action 1 is an inclusion, 2 an alteration
    // and 3 a deletion, and the logged-in user is 5, so an inclusion reads "1 5 Incluiu o bairro:
    // BETA".
    QStringList logs() { return deFora("SELECT TPACAO, CODUSUARIO, OBSACAO FROM TBLOGUSUARIO"); }

    RegistroGrade* abre(const Membro& m) {
        RegistroGrade* t = m.abre(w_);
        EXPECT_TRUE(t);
        return t;
    }

    // Uses EXPECT because ASSERT can only be used in a function returning void. A wrong name is
    // therefore reported, but the caller still gets a null pointer.
    static QLineEdit* ed(QWidget* t, const QString& nome) {
        auto* e = t->findChild<QLineEdit*>(nome);
        EXPECT_TRUE(e) << nome.toStdString();
        return e;
    }
    // The state is checked before the click because click() does nothing on a disabled button and
    // still works on a hidden one; either would make a test pass or fail for the wrong reason. A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    static void clica(QWidget* t, const char* nome) {
        auto* b = t->findChild<QPushButton*>(nome);
        ASSERT_TRUE(b) << nome;
        ASSERT_TRUE(b->isEnabled() && b->isVisible()) << nome;
        b->click();
    }
    static bool painelAberto(QWidget* t) { return t->findChild<QFrame*>("Panel2")->isVisible(); }
    static QTableView* grade(QWidget* t) { return t->findChild<QTableView*>("cxGrid1"); }

    // The codes the grid shows, as shown.
    static QStringList codigos(RegistroGrade* t) {
        QStringList out;
        const int c = t->modelo()->columnOf(t->config().campoCodigo);
        for (int l = 0; l < t->modelo()->rowCount(); ++l)
            out << t->modelo()->index(l, c).data().toString();
        return out;
    }
    static QString atual(RegistroGrade* t) { return t->codigoDaLinha(t->linhaAtual()).toString(); }

    // Both edits are set on every search, so nothing is left over from the one before. Changing an
    // edit closes an open grid, which the button then opens again. A test that expects no rows
    // must queue the notice before calling this.
    void pesquisa(RegistroGrade* t, const QString& cod, const QString& desc) {
        ed(t, "EdCodigo")->setText(cod);
        ed(t, "EdDescricao")->setText(desc);
        clica(t, "cxButton6");
    }
    // Opens the panel, fills it and confirms with Yes. The question is queued before the
    // confirming click because it is answered during that click; messages that should follow it
    // must be queued by hand, so failure tests spell these steps out instead.
    void inclui(RegistroGrade* t, const Membro& m, const QString& desc, const QString& uf = {}) {
        clica(t, "cxButton1");
        if (m.estado) ed(t, "EdCodUF")->setText(uf);
        ed(t, m.edDescricao)->setText(desc);
        msgs_->expect(MessageKind::Question, "Confirma inclusão?");
        clica(t, "cxButton7");
    }
    // Works on the current row of the grid, so the caller has to search and place the cursor
    // first.
    void altera(RegistroGrade* t, const Membro& m, const QString& desc) {
        clica(t, "cxButton2");
        ed(t, m.edDescricao)->setText(desc);
        msgs_->expect(MessageKind::Question, "Confirma alteração?");
        clica(t, "cxButton7");
    }
    // Also works on the current row, but opens no panel: the click asks at once and deletes on
    // Yes.
    void exclui(RegistroGrade* t, const Membro& m) {
        msgs_->expect(MessageKind::Question,
                      m.marca ? "Confirma exclusão do registro?" : "Confirma exclusão do registro?!");
        clica(t, "cxButton3");
    }

    // Another workstation changes the database's rules (triggers), as a DBA would.
    void comOutraConexao(const QString& ddl) {
        Database outra = Database::attach(install_.mainPath());
        outra.executeImmediate(ddl);
    }
};

} // namespace

using RegistroGradeTest = Grade;

// The screens are only opened here and nothing is written, so all of them can stay open until the
// test ends.
TEST_OF(RegistroGrade, EveryScreenHasItsCaptionsAndControls) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        RegistroGrade* t = abre(m);
        EXPECT_EQ(t->objectName(), m.classe);
        EXPECT_EQ(t->windowTitle(), m.legenda);
        EXPECT_EQ(t->findChild<QLabel*>("LblTitulo")->text(), m.titulo);
        for (const char* nome : {"EdCodigo", "EdDescricao"})
            EXPECT_TRUE(ed(t, nome)->isVisible()) << nome;
        for (const auto& [nome, texto] :
             std::vector<std::pair<const char*, QString>>{{"cxButton1", "&Incluir"},
                                                          {"cxButton2", "&Alterar"},
                                                          {"cxButton3", "&Excluir"},
                                                          {"cxButton4", "I&mprimir"},
                                                          {"cxButton5", "&Sair"},
                                                          {"cxButton6", "&Pesquisar"},
                                                          {"cxButton7", "&Confirmar"},
                                                          {"cxButton8", "Cancela&r"}}) {
            auto* b = t->findChild<QPushButton*>(nome);
            ASSERT_TRUE(b) << nome;
            EXPECT_EQ(b->text(), texto);
        }
        EXPECT_TRUE(t->findChild<QWidget*>("cxNavigator1"));
        EXPECT_EQ(t->findChild<QLabel*>("LblLegenda")->text(),
                  "[ INSERT - Incluir ]     [ F2 - Alterar ]     [ DELETE ] - Excluir");
        EXPECT_FALSE(painelAberto(t));
        EXPECT_FALSE(t->consultaAberta()) << "the grid starts closed";
        EXPECT_EQ(ed(t, m.edDescricao)->maxLength(), 50);
        // The search and panel descriptions take capitals only.
        ed(t, "EdDescricao")->setText("ação");
        // setText, not key presses, is used on purpose of the check: the capitals must also hold
        // for text set by code, accents included.
        EXPECT_EQ(ed(t, "EdDescricao")->text(), "AÇÃO");
        ed(t, "EdDescricao")->clear();
        QTest::keyClicks(ed(t, "EdCodigo"), "1a2");
        // The same three keys separate the two kinds of code: a state keeps two characters, "1A",
        // while a numeric registry drops the letter and keeps "12".
        EXPECT_EQ(ed(t, "EdCodigo")->text(), m.estado ? "1A" : "12");
        ed(t, "EdCodigo")->clear();
        // Enter moves on to the next control.
        ed(t, "EdCodigo")->setFocus();
        QTest::keyClick(ed(t, "EdCodigo"), Qt::Key_Return);
        // Asks the screen for its focus widget instead of calling hasFocus() on the edit, so the
        // check does not depend on the window being the active one.
        EXPECT_EQ(t->focusWidget(), ed(t, "EdDescricao"));
        // The screen opens at the top of the work area.
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(t->parentWidget())->y(), 0);
    }
    auto* ibgeUF = ed(abreTela<TFCadUF>(w_), "EdIBGE");
    EXPECT_EQ(ibgeUF->maxLength(), 2);
    EXPECT_EQ(ed(abreTela<TFCadMunicipios>(w_), "EdIbge")->maxLength(), 7);
    auto* tipo = abreTela<TFCadTpCobranca>(w_)->findChild<QComboBox*>("CbTipo");
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->count(), 2);
    EXPECT_EQ(tipo->itemText(0), "Normal");
    EXPECT_EQ(tipo->itemText(1), "Cheque");
}

// States are left out because their code is typed. For each of the others one screen goes through
// inclusion, alteration and deletion, and the three kinds of log row are compared together at the
// end.
TEST_OF(RegistroGrade, IncludeAlterDeleteWriteOneUnitEachWithItsLogRow) {
    for (const Membro& m : inteiros()) {
        SCOPED_TRACE(m.classe);
        RegistroGrade* t = abre(m);
        inclui(t, m, "  alfa  ");
        EXPECT_FALSE(painelAberto(t));
        EXPECT_TRUE(grade(t)->isEnabled());
        EXPECT_EQ(linhas(m), QStringList{"1 ALFA"}) << "an empty table starts at 1; blanks trimmed";
        semeia(m, {{7, "GAMA"}});
        inclui(t, m, "BETA");
        // The new code is the largest plus one, 7 + 1 = 8. The free codes from 2 to 6 are not
        // filled in.
        EXPECT_EQ(linhas(m), (QStringList{"1 ALFA", "7 GAMA", "8 BETA"}));
        // No search yet: the grid shows the whole table by description, on its first row.
        EXPECT_EQ(codigos(t).size(), 3);
        EXPECT_EQ(t->modelo()->value(0, m.descricao).toString(), "ALFA");
        if (m.marca)
            EXPECT_EQ(atual(t), "8") << "brands come back on the new brand";
        else
            EXPECT_EQ(atual(t), "1");

        pesquisa(t, "", "");
        ASSERT_EQ(codigos(t).size(), 3);
        // After a search the rows are in code order, 1, 7, 8, no longer by description, so row 1
        // below is the row with code 7.
        EXPECT_EQ(codigos(t)[0], m.formato);
        EXPECT_EQ(grade(t)->model()->headerData(t->modelo()->columnOf(m.codigo), Qt::Horizontal).toString(),
                  "Código:");
        grade(t)->setCurrentIndex(t->modelo()->index(1, 0));
        altera(t, m, "GAMA NOVA");
        EXPECT_EQ(linhas(m), (QStringList{"1 ALFA", "7 GAMA NOVA", "8 BETA"}));
        // An alteration leaves a brand's grid on the altered row, while the other screens go back
        // to the first one.
        EXPECT_EQ(atual(t), m.marca ? "7" : "1");

        // Delete from the middle: the cursor goes to the next row.
        grade(t)->setCurrentIndex(t->modelo()->index(1, 0));
        exclui(t, m);
        EXPECT_EQ(linhas(m), (QStringList{"1 ALFA", "8 BETA"}));
        // Row 1 held code 7; with it gone, its next neighbour, 8, becomes the current row.
        EXPECT_EQ(atual(t), "8");

        // The log of the first inclusion keeps the leading blanks that the stored row lost: "
        // alfa  " became "ALFA" in the table but "  ALFA" here. The rows planted by semeia() have
        // no entry.
        EXPECT_EQ(logs(),
                  (QStringList{"1 5 " + m.logInclui + "  ALFA", "1 5 " + m.logInclui + "BETA",
                               "2 5 " + m.logAltera + "GAMA NOVA", "3 5 " + m.logExclui + "GAMA NOVA"}));
        // The log table is shared, so without this the next member would find these four rows in
        // front of its own.
        exec("DELETE FROM TBLOGUSUARIO");
        w_.FbTrans.commitRetaining();
    }
}

TEST_OF(RegistroGrade, DeleteMovesToTheNeighbourOrToCodeOne) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        // The three rows are taken away one at a time, covering in turn the last row, the only row
        // of a narrowed search and the only row of the table.
        semeia(m, {{codigo(m, 1), "UM"}, {codigo(m, 2), "DOIS"}, {codigo(m, 3), "TRES"}});
        RegistroGrade* t = abre(m);
        pesquisa(t, "", "");
        // From the last row the previous one is the neighbour.
        grade(t)->setFocus();
        // Ctrl+End puts the cursor on the last row, where there is no next neighbour to move to.
        QTest::keyClick(grade(t), Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(atual(t), codigo(m, 3).toString());
        msgs_->expect(MessageKind::Question,
                      m.marca ? "Confirma exclusão do registro?" : "Confirma exclusão do registro?!");
        // Deletes by the key instead of the button, so the question has to be queued by hand.
        QTest::keyClick(grade(t), Qt::Key_Delete);
        EXPECT_EQ(atual(t), codigo(m, 2).toString());
        EXPECT_EQ(msgs_->shown().last().defaultYes, m.marca) << "only brands default to Sim";

        // The only row of a search: the cursor goes to code 1 when the reopened
        // query holds it (the query keeps the last search: code 2 only).
        pesquisa(t, codigo(m, 2).toString(), "");
        exclui(t, m);
        // The reopened query still asks for code 2, which no longer exists. The grid is therefore
        // empty although code 1 is still in the table, and a new search is needed to see it.
        EXPECT_EQ(codigos(t).size(), 0);
        pesquisa(t, "", "");
        exclui(t, m); // code 1, the only row left
        EXPECT_EQ(linhas(m), QStringList{});
        // An emptied table leaves the query open with no current row (-1), which is a different
        // state from a closed grid.
        EXPECT_TRUE(t->consultaAberta());
        EXPECT_EQ(t->linhaAtual(), -1);

        // Answering No deletes nothing.
        semeia(m, {{codigo(m, 4), "QUATRO"}});
        pesquisa(t, "", "");
        msgs_->expect(MessageKind::Question,
                      m.marca ? "Confirma exclusão do registro?" : "Confirma exclusão do registro?!", false);
        // The question was queued with the answer No, so the row must survive and the focus must
        // return to the grid.
        clica(t, "cxButton3");
        EXPECT_EQ(linhas(m).size(), 1);
        EXPECT_TRUE(grade(t)->hasFocus() || t->focusWidget() == grade(t));
    }
}

TEST_OF(RegistroGrade, SearchByCodeAndByDescriptionPrefix) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        // Planted out of code order and with one description in small letters, so that the sorting
        // and the case-blind comparison are both put to the test.
        semeia(
            m,
            {{codigo(m, 3), "ABC"}, {codigo(m, 1), "abd"}, {codigo(m, 2), "XAB"}, {codigo(m, 4), "AB CD"}});
        // Code 0 should appear on no screen, and -1 only on those marked negativos. Letter codes
        // have no such values.
        if (!m.estado) semeia(m, {{0, "ZERO"}, {-1, "NEGATIVO"}});
        RegistroGrade* t = abre(m);
        const QString c1 = codigo(m, 1).toString(), c2 = codigo(m, 2).toString(),
                      c3 = codigo(m, 3).toString(), c4 = codigo(m, 4).toString();
        // Compares the bare codes in grid order, so a wrong order fails as well as a missing row.
        const auto mostra = [&](const QStringList& cods) {
            QStringList out;
            for (int l = 0; l < t->modelo()->rowCount(); ++l)
                out << t->codigoDaLinha(l).toString();
            EXPECT_EQ(out, cods);
        };
        pesquisa(t, "", "");
        if (m.estado)
            mostra({c1, c2, c3, c4});
        else if (m.negativos)
            mostra({"-1", c1, c2, c3, c4});
        else
            mostra({c1, c2, c3, c4});
        EXPECT_EQ(t->focusWidget(), grade(t));

        pesquisa(t, c2, "");
        mostra({c2});
        // Case-blind prefix on the text as typed: the trailing blank counts.
        pesquisa(t, "", "AB");
        // "AB" matches "abd" (1), "ABC" (3) and "AB CD" (4). "XAB" (2) contains the letters but
        // does not start with them.
        mostra({c1, c3, c4});
        pesquisa(t, "", "AB ");
        mostra({c4});
        pesquisa(t, c3, "AB");
        // With both edits filled, a row has to meet both conditions.
        mostra({c3});
        if (m.estado) {
            // Dashes and blanks are an empty code.
            pesquisa(t, "--", "");
            mostra({c1, c2, c3, c4});
            pesquisa(t, c2.toLower(), "");
            mostra({c2});
        }
        // A quote is only a value.
        msgs_->expect(aviso(m), "Pesquisa não obteve resultados!");
        // Put into the statement as text, this would close the literal and list the whole table.
        // Bound as a value it is a prefix that no description has, so the result is empty.
        pesquisa(t, "", "A' OR 1=1 --");
        mostra({});
        EXPECT_EQ(t->focusWidget(), ed(t, "EdCodigo"));
        // After a search without rows, Alter and Delete do nothing.
        clica(t, "cxButton2");
        clica(t, "cxButton3");
        EXPECT_FALSE(painelAberto(t));

        // Typing into a search edit closes the grid.
        pesquisa(t, "", "");
        ASSERT_TRUE(t->consultaAberta());
        ed(t, "EdDescricao")->setText("A");
        // Results that no longer match the edits are dropped, so nothing can be altered, deleted
        // or printed from an outdated list.
        EXPECT_FALSE(t->consultaAberta());
        EXPECT_EQ(grade(t)->model()->rowCount(), 0);
        EXPECT_FALSE(t->montaListagem()) << "nothing to print";
        clica(t, "cxButton4");
        msgs_->expect(aviso(m), "Informe um registro para alteração!");
        clica(t, "cxButton2");
        msgs_->expect(aviso(m), "Informe um registro para exclusão!");
        clica(t, "cxButton3");
        msgs_->verifyAllShown();
    }
}

// The screen is opened and searched while the user still holds all the options, and each one is
// withdrawn afterwards. A screen that read its permissions only on opening would fail.
TEST_OF(RegistroGrade, OperationsCheckTheUsersOptionEachTime) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        semeia(m, {{codigo(m, 1), "UM"}});
        RegistroGrade* t = abre(m);
        pesquisa(t, "", "");
        const MessageKind tipo = m.marca ? MessageKind::Information : MessageKind::Warning;
        const QString texto = m.marca ? "Usuário não habilitado para esta operação."
                                      : "Usuário não habilitado para este tipo de operação!";
        for (const auto& [op, botao] : std::vector<std::pair<QString, const char*>>{
                 {".01", "cxButton1"}, {".02", "cxButton2"}, {".03", "cxButton3"}}) {
            SCOPED_TRACE(op.toStdString());
            // First the option is present but marked 'N', then its row is missing altogether. Both
            // have to be refused with the same message.
            exec("UPDATE TBOPUSU SET HABILITA='N' WHERE CODUSU=5 AND CODOP=:OP", {{"OP", m.menu + op}});
            msgs_->expect(tipo, texto);
            clica(t, botao);
            EXPECT_FALSE(painelAberto(t));
            exec("DELETE FROM TBOPUSU WHERE CODUSU=5 AND CODOP=:OP", {{"OP", m.menu + op}});
            msgs_->expect(tipo, texto);
            clica(t, botao);
            msgs_->verifyAllShown();
        }
        EXPECT_EQ(linhas(m).size(), 1);
        EXPECT_EQ(logs(), QStringList{});
    }
}

TEST_OF(RegistroGrade, ConfirmChecksAndAnswersNoKeepThePanel) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        semeia(m, {{codigo(m, 1), "UM"}});
        RegistroGrade* t = abre(m);
        QLineEdit* desc = ed(t, m.edDescricao);
        clica(t, "cxButton1");
        ASSERT_TRUE(painelAberto(t));
        EXPECT_FALSE(t->findChild<QWidget*>("Panel1")->isEnabled());
        EXPECT_EQ(t->findChild<QFrame*>("Panel2")->geometry(), t->rect()) << "the panel covers the window";
        EXPECT_EQ(t->modo(), 1);
        // Fills in the state's code so that the description is the only thing missing.
        if (m.estado) ed(t, "EdCodUF")->setText("ZZ");
        // A description made of blanks counts as empty, and the check comes before the
        // confirmation question, so no question is queued.
        desc->setText("   ");
        msgs_->expect(MessageKind::Information, "Descrição deve ser informada.");
        clica(t, "cxButton7");
        EXPECT_TRUE(painelAberto(t));
        EXPECT_EQ(t->focusWidget(), desc);

        desc->setText("NOVO");
        // After a No the panel stays open with the typed text and the focus on the description, so
        // the user can correct it and confirm again.
        msgs_->expect(MessageKind::Question, "Confirma inclusão?", false);
        clica(t, "cxButton7");
        EXPECT_TRUE(painelAberto(t));
        EXPECT_EQ(desc->text(), "NOVO");
        EXPECT_EQ(t->focusWidget(), desc);

        // Cancel writes nothing; Esc closes the panel, then the screen.
        clica(t, "cxButton8");
        EXPECT_FALSE(painelAberto(t));
        pesquisa(t, "", "");
        // F2 is the keyboard way to alter. The mode changes from 1, include, to 2, alter, and the
        // panel is filled from the current row.
        QTest::keyClick(grade(t), Qt::Key_F2);
        ASSERT_TRUE(painelAberto(t));
        EXPECT_EQ(t->modo(), 2);
        EXPECT_EQ(desc->text(), "UM");
        desc->setText("OUTRO");
        msgs_->expect(MessageKind::Question, "Confirma alteração?", false);
        clica(t, "cxButton7");
        EXPECT_TRUE(painelAberto(t));
        // Esc goes to the edit inside the panel, so it closes only the panel. The same key on the
        // grid, further down, closes the whole screen.
        QTest::keyClick(desc, Qt::Key_Escape);
        EXPECT_FALSE(painelAberto(t));
        EXPECT_EQ(linhas(m), QStringList{codigo(m, 1).toString() + " UM"});

        QTest::keyClick(grade(t), Qt::Key_Insert);
        EXPECT_TRUE(painelAberto(t));
        EXPECT_EQ(t->modo(), 1);
        QTest::keyClick(t->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(painelAberto(t));
        // A double click on a cell alters.
        const QModelIndex celula = t->modelo()->index(0, t->modelo()->columnOf(m.descricao));
        const QPoint ponto = grade(t)->visualRect(celula).center();
        // The press that starts a double click comes first.
        QTest::mouseClick(grade(t)->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade(t)->viewport(), Qt::LeftButton, {}, ponto);
        EXPECT_TRUE(painelAberto(t));
        clica(t, "cxButton8");

        // The screen is deleted some time after it closes, so the test waits on a guarded pointer
        // that becomes null by itself. The plain pointer must not be used after the Esc.
        QPointer<RegistroGrade> viva(t);
        QTest::keyClick(grade(t), Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return viva.isNull(); }))
            << "Esc without the panel closes and frees the screen";
        // Refusals and cancellations leave no trace in the log.
        EXPECT_EQ(logs(), QStringList{});
    }
}

// Follows one state from inclusion to deletion on a single screen, because the values left in the
// panel by one operation are what could leak into the next.
TEST_OF(RegistroGrade, StatesTakeTheTypedCodeOnceAndKeepIt) {
    RegistroGrade* t = abreTela<TFCadUF>(w_);
    QLineEdit* cod = ed(t, "EdCodUF");
    QLineEdit* desc = ed(t, "EdDescricaoUF");
    QLineEdit* ibge = ed(t, "EdIBGE");

    clica(t, "cxButton1");
    EXPECT_EQ(t->focusWidget(), cod);
    desc->setText("SAO PAULO");
    msgs_->expect(MessageKind::Information, "Código deve ser informado.");
    clica(t, "cxButton7");
    EXPECT_EQ(t->focusWidget(), cod);
    cod->setText("sp");
    EXPECT_EQ(cod->text(), "SP");
    // The IBGE edit of a state holds two characters, so the third digit is cut off.
    ibge->setText("351");
    EXPECT_EQ(ibge->text(), "35");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    clica(t, "cxButton7");
    EXPECT_EQ(deFora("SELECT CODUF, DESCUF, CODIBGE FROM TBUF"), QStringList{"SP SAO PAULO 35"});

    // The same code again is refused before anything is written.
    clica(t, "cxButton1");
    cod->setText("SP");
    desc->setText("OUTRO");
    // The question comes first and the duplicate is noticed only after the Yes, so both boxes are
    // queued in that order.
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    msgs_->expect(MessageKind::Information, "Código já cadastrado no sistema.");
    clica(t, "cxButton7");
    msgs_->verifyAllShown();
    EXPECT_TRUE(painelAberto(t));
    EXPECT_EQ(t->focusWidget(), cod);
    clica(t, "cxButton8");

    // Alter: the code shows but cannot change; the IBGE number is the row's.
    pesquisa(t, "SP", "");
    clica(t, "cxButton2");
    EXPECT_EQ(cod->text(), "SP");
    EXPECT_FALSE(cod->isEnabled());
    EXPECT_EQ(ibge->text(), "35");
    desc->setText("SÃO PAULO");
    ibge->setText("36");
    msgs_->expect(MessageKind::Question, "Confirma alteração?");
    clica(t, "cxButton7");
    EXPECT_EQ(deFora("SELECT CODUF, DESCUF, CODIBGE FROM TBUF"), QStringList{"SP SÃO PAULO 36"});

    // A new state starts with an empty IBGE number and an editable code.
    clica(t, "cxButton1");
    EXPECT_TRUE(cod->isEnabled());
    EXPECT_EQ(cod->text(), "");
    EXPECT_EQ(ibge->text(), "") << "not the number of the state last altered";
    clica(t, "cxButton8");

    // The only state deleted: no neighbour to go back to.
    exclui(t, kUF);
    EXPECT_EQ(deFora("SELECT CODUF FROM TBUF"), QStringList{});
    // Three operations, three rows: the refused duplicate in between left none. The deletion names
    // the altered description.
    EXPECT_EQ(logs(),
              (QStringList{"1 5 Incluiu cadastro da UF: SAO PAULO", "2 5 Alterou o cadastro da UF: SÃO PAULO",
                           "3 5 Excluiu o cadastro da UF: SÃO PAULO"}));
}

TEST_OF(RegistroGrade, MunicipalitiesStartWithAnEmptyIbgeNumber) {
    Membro m = inteiros()[0];
    semeia(m, {{1, "CAMPINAS"}});
    // No WHERE is needed because the table holds just the one row planted above.
    exec("UPDATE TBMUNICIPIO SET CODIBGE='3509502'");
    w_.FbTrans.commitRetaining();
    RegistroGrade* t = abre(m);
    pesquisa(t, "", "");
    // Altering first loads 3509502 into the edit. The inclusion that follows shows whether it was
    // cleared.
    clica(t, "cxButton2");
    EXPECT_EQ(ed(t, "EdIbge")->text(), "3509502");
    clica(t, "cxButton8");
    clica(t, "cxButton1");
    EXPECT_EQ(ed(t, "EdIbge")->text(), "");
    ed(t, "EdDescricaoCidade")->setText("SANTOS");
    ed(t, "EdIbge")->setText("3548500");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    clica(t, "cxButton7");
    // The new municipality gets code 2, the largest plus one, and the row that was opened and
    // cancelled keeps its number.
    EXPECT_EQ(deFora("SELECT CODMUN, DESCMUN, CODIBGE FROM TBMUNICIPIO ORDER BY CODMUN"),
              (QStringList{"1 CAMPINAS 3509502", "2 SANTOS 3548500"}));
}

TEST_OF(RegistroGrade, CollectionTypesKeepTheirKind) {
    RegistroGrade* t = abreTela<TFCadTpCobranca>(w_);
    auto* tipo = t->findChild<QComboBox*>("CbTipo");
    clica(t, "cxButton1");
    // The kind is stored as the position in the list, 0 for Normal and 1 for Cheque, so reordering
    // the list would change the meaning of stored rows.
    EXPECT_EQ(tipo->currentIndex(), 0) << "a new type starts Normal";
    tipo->setCurrentIndex(1);
    ed(t, "EdDescricaoTpCob")->setText("CHEQUE PRE");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    clica(t, "cxButton7");
    clica(t, "cxButton1");
    // The last inclusion left the list on Cheque, so this proves that it is set back.
    EXPECT_EQ(tipo->currentIndex(), 0);
    ed(t, "EdDescricaoTpCob")->setText("BOLETO");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    clica(t, "cxButton7");
    EXPECT_EQ(deFora("SELECT CODCOB, DESCCOB, TIPO FROM TBTIPOCOB ORDER BY CODCOB"),
              (QStringList{"1 CHEQUE PRE 1", "2 BOLETO 0"}));

    pesquisa(t, "1", "");
    clica(t, "cxButton2");
    EXPECT_EQ(tipo->currentIndex(), 1) << "alter shows the row's kind";
    tipo->setCurrentIndex(0);
    msgs_->expect(MessageKind::Question, "Confirma alteração?");
    clica(t, "cxButton7");
    EXPECT_EQ(deFora("SELECT TIPO FROM TBTIPOCOB WHERE CODCOB=1"), QStringList{"0"});
}

TEST_OF(RegistroGrade, BrandsComeBackOnTheBrandWritten) {
    const Membro& m = inteiros().back();
    // The entry is taken by its place at the end of the list, so this stops the test if another
    // member is added after it.
    ASSERT_TRUE(m.marca);
    semeia(m, {{1, "ACME"}, {2, "ZETA"}, {3, "BRAVO"}});
    RegistroGrade* t = abre(m);
    // Narrows the grid to ZETA before the inclusion. A repeat of that search would hide NOVA, so
    // the four rows below prove that the edits were emptied first.
    pesquisa(t, "", "ZE");
    inclui(t, m, "NOVA");
    // The search ran again with empty edits: every brand by code, on the new one.
    EXPECT_EQ(codigos(t), (QStringList{"00001", "00002", "00003", "00004"}));
    EXPECT_EQ(atual(t), "4");
    EXPECT_EQ(ed(t, "EdDescricao")->text(), "");

    grade(t)->setCurrentIndex(t->modelo()->index(1, 0));
    altera(t, m, "ZETA 2");
    EXPECT_EQ(atual(t), "2");

    // Other members show a new row only when it matches the last search.
    const Membro& b = inteiros()[1];
    RegistroGrade* bairros = abre(b);
    semeia(b, {{1, "CENTRO"}});
    pesquisa(bairros, "", "CE");
    inclui(bairros, b, "JARDIM");
    // JARDIM was stored but does not start with "CE", so the repeated search still shows CENTRO
    // alone.
    EXPECT_EQ(codigos(bairros), QStringList{"0001"});
}

TEST_OF(RegistroGrade, AFailedWriteLeavesNothingWrittenAndThePanelOpen) {
    // The log row is refused: the row written before it in the same unit goes too.
    comOutraConexao("CREATE EXCEPTION E_SEM_LOG 'log recusado'");
    comOutraConexao(
        "CREATE TRIGGER T_SEM_LOG FOR TBLOGUSUARIO BEFORE INSERT AS BEGIN EXCEPTION E_SEM_LOG; END");
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        // The trigger is on the log table only, and semeia() writes no log, so planting rows still
        // works.
        semeia(m, {{codigo(m, 1), "UM"}});
        RegistroGrade* t = abre(m);
        clica(t, "cxButton1");
        if (m.estado) ed(t, "EdCodUF")->setText("ZZ");
        ed(t, m.edDescricao)->setText("NOVO");
        msgs_->expect(MessageKind::Question, "Confirma inclusão?");
        // Three boxes come in this order: the question, the screen's own failure text and then the
        // general error box, of which only the start is compared.
        msgs_->expect(MessageKind::Information, kAtualizacao);
        msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica(t, "cxButton7");
        msgs_->verifyAllShown();
        EXPECT_TRUE(painelAberto(t));
        // What the user typed is still there, so it can be confirmed again after the failure.
        EXPECT_EQ(ed(t, m.edDescricao)->text(), "NOVO");
        clica(t, "cxButton8");

        pesquisa(t, "", "");
        clica(t, "cxButton2");
        ed(t, m.edDescricao)->setText("MUDOU");
        msgs_->expect(MessageKind::Question, "Confirma alteração?");
        // Here the kind of the failure box depends on the member, unlike in the inclusion above.
        msgs_->expect(m.falhaAltera, kAtualizacao);
        msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica(t, "cxButton7");
        msgs_->verifyAllShown();
        EXPECT_TRUE(painelAberto(t));
        clica(t, "cxButton8");

        msgs_->expect(MessageKind::Question,
                      m.marca ? "Confirma exclusão do registro?" : "Confirma exclusão do registro?!");
        msgs_->expect(MessageKind::Error, falhaExclusao(m));
        msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
        clica(t, "cxButton3");
        msgs_->verifyAllShown();

        // The single planted row is unchanged after a failed inclusion, alteration and deletion,
        // which shows that the table write was undone together with the refused log row.
        EXPECT_EQ(linhas(m), QStringList{codigo(m, 1).toString() + " UM"});
        EXPECT_TRUE(w_.FbTrans.active()) << "undone with retaining: the other screens keep their transaction";
    }
    EXPECT_EQ(logs(), QStringList{});
}

TEST_OF(RegistroGrade, AKeyTakenMeanwhileFailsTheIncludeCleanly) {
    // Another workstation's row takes the code this one reads as free: the key refuses it.
    const Membro& m = inteiros()[1];
    semeia(m, {{1, "CENTRO"}});
    // The trigger forces every inserted row onto code 1, which is taken. Choosing another code
    // cannot help, so the failure has to reach the user.
    comOutraConexao("CREATE TRIGGER T_MESMO_CODIGO FOR TBBAIRRO BEFORE INSERT AS BEGIN NEW.CODBAI = 1; END");
    RegistroGrade* t = abre(m);
    clica(t, "cxButton1");
    ed(t, m.edDescricao)->setText("JARDIM");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    msgs_->expect(MessageKind::Information, kAtualizacao);
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(t, "cxButton7");
    msgs_->verifyAllShown();
    EXPECT_TRUE(painelAberto(t));
    EXPECT_EQ(linhas(m), QStringList{"1 CENTRO"});
    EXPECT_EQ(logs(), QStringList{});
}

TEST_OF(RegistroGrade, ACodeAnotherStationStoredFirstMakesWayForTheNextOne) {
    for (const Membro& m : inteiros()) {
        SCOPED_TRACE(m.classe);
        // The row must be planted before the trigger exists. Otherwise the trigger would answer
        // the CENTRO insert by storing OUTRA under code 1, and CENTRO itself would be refused.
        semeia(m, {{1, "CENTRO"}});
        // Another workstation read the same largest code and commits its row the moment
        // before this one writes (its own transaction, committed at once).
        comOutraConexao(QString("CREATE TRIGGER T_OUTRA_ESTACAO FOR %1 BEFORE INSERT AS BEGIN "
                                "IF (NEW.%3 <> 'OUTRA' AND NOT EXISTS (SELECT 1 FROM %1 WHERE %3 = 'OUTRA')) "
                                "THEN IN AUTONOMOUS TRANSACTION DO "
                                "INSERT INTO %1 (%2, %3) VALUES (NEW.%2, 'OUTRA'); END")
                            .arg(m.tabela, m.codigo, m.descricao));
        RegistroGrade* t = abre(m);
        inclui(t, m, "JARDIM");
        msgs_->verifyAllShown(); // no failure box
        EXPECT_FALSE(painelAberto(t));
        // The screen read 1 as the largest code and tried 2. The trigger stored OUTRA under 2
        // first, so that insert was refused and a second attempt with 3 went through.
        EXPECT_EQ(linhas(m), (QStringList{"1 CENTRO", "2 OUTRA", "3 JARDIM"}));
        if (m.marca) EXPECT_EQ(atual(t), "3") << "the brand shown is the one stored";
        EXPECT_EQ(logs(), QStringList{"1 5 " + m.logInclui + "JARDIM"}) << "one log row, of the row stored";
        // The trigger has the same name for each member, so it has to go before the next one can
        // be created.
        comOutraConexao("DROP TRIGGER T_OUTRA_ESTACAO");
        exec("DELETE FROM TBLOGUSUARIO");
        w_.FbTrans.commitRetaining();
    }
}

// A row that others name stays, and the user is told why in Portuguese, in the
// screen's own failure box: the engine's text goes to the error log only.
TEST_OF(RegistroGrade, ARowOtherRowsNameIsNotDeleted) {
    // Each case gives the member's position in inteiros(), the table expected there, the
    // statements that make another row point at code 1, and a query showing that the reference is
    // still in place.
    const struct {
        int membro;
        const char* tabela;
        QStringList usa;
        const char* restante;
    } casos[] = {
        {3,
         "TBTIPOCOB",
         {"INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'CASA ARAUJO')",
          "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG) VALUES (1, 'T1', 'A', 1)"},
         "SELECT CODPAG FROM TBTITULOR"},
        {1,
         "TBBAIRRO",
         {"INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODBAIRROCLI) VALUES (2, 'LOJA DO BAIRRO', 1)"},
         "SELECT CODBAIRROCLI FROM TBCLIENTE WHERE CODCLI = 2"},
    };
    const QString emUso = "Este registro está em uso em outro cadastro e por isso não pode ser excluído nem "
                          "ter o código alterado.";
    for (const auto& c : casos) {
        const Membro& m = inteiros()[c.membro];
        SCOPED_TRACE(m.classe);
        // Guards the position: if the list is reordered, the test stops here instead of running
        // the wrong statements.
        ASSERT_EQ(m.tabela, c.tabela);
        semeia(m, {{1, "PRIMEIRO"}, {2, "SEGUNDO"}});
        for (const QString& sql : c.usa)
            exec(sql);
        w_.FbTrans.commitRetaining();
        // Starts from an empty error log, so the text found below comes from this deletion and not
        // from the case before.
        QFile::remove(InstallRoot::errorLog());
        RegistroGrade* t = abre(m);
        pesquisa(t, "", "");
        msgs_->expect(MessageKind::Question, "Confirma exclusão do registro?!");
        // The reason is added after the screen's usual failure text, in the same box. No general
        // error box is queued here, unlike for the other failures.
        msgs_->expect(MessageKind::Error, falhaExclusao(m) + "\r" + emUso);
        clica(t, "cxButton3");
        msgs_->verifyAllShown();
        // The constraint text belongs in the log file, so no message the user saw may contain it.
        for (const QString& texto : msgs_->texts())
            EXPECT_FALSE(texto.contains("FOREIGN KEY", Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_EQ(linhas(m), (QStringList{"1 PRIMEIRO", "2 SEGUNDO"}));
        EXPECT_EQ(deFora(c.restante), QStringList{"1"});
        EXPECT_EQ(logs(), QStringList{});
        QFile log(InstallRoot::errorLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the engine's text is in the error log";
        EXPECT_TRUE(log.readAll().contains("FOREIGN KEY"));
        w_.areaFilhas()->closeAllSubWindows();
    }
}

TEST_OF(RegistroGrade, AlteringARowAnotherStationDeletedIsAFailure) {
    const Membro& m = inteiros()[1];
    semeia(m, {{1, "CENTRO"}});
    RegistroGrade* t = abre(m);
    pesquisa(t, "", "");
    // The panel is opened while the row still exists. It is deleted afterwards, between the
    // reading and the confirmation.
    clica(t, "cxButton2");
    {
        Database outra = Database::attach(install_.mainPath());
        Transaction tr(outra);
        // Committed at once, so the confirmation below finds no row to change. An UPDATE that
        // matches nothing is no error for the engine, yet the screen has to report it as a failure
        // and undo the unit.
        Query(tr, "DELETE FROM TBBAIRRO").exec();
        tr.commit();
    }
    ed(t, m.edDescricao)->setText("CENTRO NOVO");
    msgs_->expect(MessageKind::Question, "Confirma alteração?");
    msgs_->expect(MessageKind::Information, kAtualizacao);
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(t, "cxButton7");
    msgs_->verifyAllShown();
    EXPECT_TRUE(painelAberto(t));
    EXPECT_EQ(logs(), QStringList{}) << "no alteration logged that never happened";
}

TEST_OF(RegistroGrade, ASearchThatFailsIsReportedAndPassedOn) {
    std::vector<std::pair<Membro, RegistroGrade*>> telas;
    for (const Membro& m : todos())
        telas.emplace_back(m, abre(m));
    // The connection is lost.
    w_.FbTrans.rollback();
    w_.FbData.detach();
    for (const auto& [m, t] : telas) {
        SCOPED_TRACE(m.classe);
        msgs_->expect(m.marca ? MessageKind::Information : MessageKind::Error, falhaPesquisa(m));
        msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
        pesquisa(t, "", "");
        msgs_->verifyAllShown();
        // A failed search leaves the grid closed, not open and empty.
        EXPECT_FALSE(t->consultaAberta());
    }
}

TEST_OF(RegistroGrade, TheListingPrintsTwoRecordsPerLine) {
    // Covers a padded number, a registry with an additional column and letter codes. The states
    // expected are codes 1, 2 and 3 as written by codigo(): AB, AC and AD.
    const struct {
        Membro m;
        std::vector<QString> esperados;
    } casos[] = {
        {inteiros()[1], {"0001", "0002", "0003"}},
        {inteiros()[3], {"Tipo:", "Cheque", "Normal"}},
        {kUF, {"AB", "AC", "AD"}},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        const Membro& m = c.m;
        SCOPED_TRACE(m.classe);
        semeia(m, {{codigo(m, 1), "PRIMEIRO"}, {codigo(m, 2), "SEGUNDO"}, {codigo(m, 3), "TERCEIRO"}});
        // Only the second row becomes Cheque, so the listing has to show both kinds and keep each
        // next to its own description.
        if (m.tabela == "TBTIPOCOB") exec("UPDATE TBTIPOCOB SET TIPO=1 WHERE CODCOB=2");
        w_.FbTrans.commitRetaining();
        RegistroGrade* t = abre(m);
        pesquisa(t, "", "");
        // The date and time are passed in, so the printed stamp can be compared exactly.
        auto listagem = t->montaListagem(QDateTime(QDate(2026, 12, 17), QTime(20, 30, 42)));
        ASSERT_TRUE(listagem);
        const QString pdf = dir.filePath(QString(m.classe) + ".pdf");
        QString erro;
        ASSERT_TRUE(listagem->relatorio().salvaPdf(pdf, &erro)) << erro.toStdString();
        const QString texto = textoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(m.listagem)) << texto.toStdString();
        EXPECT_TRUE(texto.contains("17/12/2026 20:30:42"));
        EXPECT_TRUE(texto.contains("REGISTROS LISTADOS: 3"));
        EXPECT_TRUE(texto.contains(QRegularExpression("Cód.:\\s+Descrição:.*Cód.:\\s+Descrição:")))
            << texto.toStdString();
        // The first two records share a line; the third starts the next one.
        EXPECT_TRUE(texto.contains(QRegularExpression("PRIMEIRO.*SEGUNDO"))) << texto.toStdString();
        // Only a code may stand between the line break and TERCEIRO, which shows that the third
        // record begins a line.
        EXPECT_TRUE(texto.contains(QRegularExpression("\\n\\s*\\S+\\s+TERCEIRO"))) << texto.toStdString();
        for (const QString& e : c.esperados)
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
        if (m.tabela == "TBTIPOCOB") {
            EXPECT_TRUE(texto.contains(QRegularExpression("PRIMEIRO\\s+Normal.*SEGUNDO\\s+Cheque")))
                << texto.toStdString();
        }
    }

    // Print shows the same listing in the modal preview.
    RegistroGrade* t = abre(inteiros()[1]);
    pesquisa(t, "", "");
    QStringList paginas;
    // The handler has to be in place before the click, because the click does not return until the
    // modal preview closes. It copies the pages first and then rejects the preview, so that the
    // test can go on.
    aoAbrirModal<TFVisualizaRelatorio>([&](TFVisualizaRelatorio& previa) {
        paginas = Relatorio::dumpPaginas(previa.paginas());
        previa.reject();
    });
    clica(t, "cxButton4");
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains("REGISTROS LISTADOS: 3")) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains("LISTAGEM DOS BAIRROS"));
}

// The search code takes what its registry's codes are made of: digits only (a
// letter, sign or blank typed is dropped) up to nine, or a state's two capitals.
TEST_OF(RegistroGrade, TheSearchCodeTakesOnlyWhatACodeIsMadeOf) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        RegistroGrade* t = abre(m);
        // This local name hides the codigo() function for the rest of the loop body.
        QLineEdit* codigo = ed(t, "EdCodigo");
        codigo->setFocus();
        ASSERT_TRUE(waitFor([&] { return codigo->hasFocus(); }));
        QTest::keyClicks(codigo, "1a-2 b,3.4567890");
        // The text holds ten digits, 1 to 9 and then 0, and the last one is dropped at the limit
        // of nine. A state is full after "1A", so nothing after it is taken.
        EXPECT_EQ(codigo->text().toStdString(), m.estado ? "1A" : "123456789");
        // One screen at a time: the letters of two open screens would clash.
        w_.areaFilhas()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The keyboard without Enter on every grid registry: Space on the focused
// "&Incluir" opens the panel, its last field leads by Tab to "&Confirmar", Alt+R
// cancels and Alt+I includes again; no two controls in view share an Alt letter,
// with the panel shut or open.
TEST_OF(RegistroGrade, SpaceTabAndAltLettersReachAndPressTheButtons) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        RegistroGrade* t = abre(m);
        // Both helpers return a list of offending controls. Joining it and comparing it with an
        // empty text makes a failure name them.
        EXPECT_EQ(conflitosVisiveis(t).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(t).join('\n').toStdString(), "");
        auto* incluir = t->findChild<QPushButton*>("cxButton1");
        auto* confirmar = t->findChild<QPushButton*>("cxButton7");
        incluir->setFocus();
        ASSERT_TRUE(waitFor([&] { return incluir->hasFocus(); }));
        QTest::keyClick(incluir, Qt::Key_Space);
        ASSERT_TRUE(painelAberto(t)) << "Space included";
        EXPECT_EQ(conflitosVisiveis(t).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(t).join('\n').toStdString(), "");

        QWidget* primeiro = m.estado ? ed(t, "EdCodUF") : ed(t, m.edDescricao);
        // Walks on from the first field until the Confirm button is reached. An empty list means
        // that there was no way forward at all.
        const QList<QWidget*> ordem = caminha(t, primeiro, [&](QWidget* w) { return w == confirmar; });
        ASSERT_FALSE(ordem.isEmpty());
        EXPECT_EQ(ordem.last(), confirmar) << nomesDe(ordem).join(' ').toStdString();
        // No other button may lie between the fields and Confirm, or the user could press the
        // wrong one by tabbing on.
        for (QWidget* w : ordem)
            EXPECT_TRUE(w == confirmar || !qobject_cast<QPushButton*>(w)) << nomeDe(w).toStdString();

        altLetra(t, 'R');
        EXPECT_TRUE(waitFor([&] { return !painelAberto(t); })) << "Alt+R cancelled";
        altLetra(t, 'I');
        EXPECT_TRUE(waitFor([&] { return painelAberto(t); })) << "Alt+I included";
        clica(t, "cxButton8");
        // One screen at a time: the letters of two open screens would clash.
        w_.areaFilhas()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Tab and Enter follow the reading order of every grid registry, in its search
// area and in its edit panel, round the whole chain.
TEST_OF(RegistroGrade, TabFollowsTheReadingOrder) {
    for (const Membro& m : todos()) {
        SCOPED_TRACE(m.classe);
        RegistroGrade* t = abre(m);
        semeia(m, {{codigo(m, 1), "UM"}});
        // A search that finds a row leaves the grid open and filled before the walk through the
        // search area.
        pesquisa(t, "", "");
        QWidget* inicio = ed(t, "EdCodigo");
        // The condition is never met, so the walk goes round the whole chain. The starting control
        // is not in the result and is put in front, so that the complete order can be compared.
        QList<QWidget*> ordem = caminha(t, inicio, [](QWidget*) { return false; });
        ordem.prepend(inicio);
        EXPECT_EQ(nomesDe(ordem).join(' ').toStdString(),
                  "EdCodigo EdDescricao cxButton6 cxGrid1 cxButton1 cxButton2 cxButton3 cxButton4 cxButton5");
        EXPECT_EQ(foraDeOrdemNaVolta(ordem).toStdString(), "");

        clica(t, "cxButton1");
        inicio = m.estado ? ed(t, "EdCodUF") : ed(t, m.edDescricao);
        ordem = caminha(t, inicio, [](QWidget*) { return false; });
        ordem.prepend(inicio);
        EXPECT_EQ(foraDeOrdemNaVolta(ordem).toStdString(), "") << nomesDe(ordem).join(' ').toStdString();
        // The fields in the panel differ between the screens, so only the end of the chain is
        // fixed: Confirm and then Cancel.
        EXPECT_EQ(nomesDe(ordem).mid(ordem.size() - 2).join(' ').toStdString(), "cxButton7 cxButton8");
        clica(t, "cxButton8");
        // One screen at a time: the letters of two open screens would clash.
        w_.areaFilhas()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
