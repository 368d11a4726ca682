/*
 * Tests a search dialog that moves its grid to a matching row as the user types: names match by
 * their beginning, codes and dates by their whole value. The rows come from a RowsModel that reads
 * a query in batches. They are normally searched in turn from the first, but a name column sorted
 * by an index is reached by a jump. The abre helper shows the dialog without blocking, while tests
 * of Entra queue their actions on a timer, because that call returns only when the dialog closes.
 * A FakeMessages in scope catches unexpected boxes.
 */
#include "ui/TFPesquisa.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/Teclado.h"
#include "support/TestKit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr const char* kSemTipo = "Tipo de Pesquisa não implementado";

// The sequence a real double-click on a cell delivers: press, release, press, double-click.
void duploClique(QTableView* grade, int linha, int coluna) {
    // The rectangle is in viewport coordinates, so the events below go to the viewport and not to
    // the table itself. The cell has to be scrolled into view for its centre to fall inside.
    const QRect r = grade->visualRect(grade->model()->index(linha, coluna));
    QWidget* vp = grade->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, r.center());
    QTest::mousePress(vp, Qt::LeftButton, {}, r.center());
    QMouseEvent duplo(QEvent::MouseButtonDblClick, r.center(), vp->mapToGlobal(r.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &duplo);
}

} // namespace

// Six rows in SEQ order; the search must follow that order, not the value order.
class TFPesquisaTest : public testing::Test {
public:
    void SetUp() override {
        db_.executeImmediate("CREATE TABLE TBPESQ (SEQ INTEGER NOT NULL, COD INTEGER, NOME VARCHAR(40), "
                             "VALOR NUMERIC(15,2), DTCAD DATE)");
        Query ins(tr_, "INSERT INTO TBPESQ (SEQ, COD, NOME, VALOR, DTCAD) VALUES (:S, :C, :N, :V, :D)");
        // Code 120 stands before 12, and MARCOS before Mariana and mara, so matching a code by its
        // first digits or following the alphabet would stop at a different row. Mariana and mara
        // share a day, but only mara has a time of day stored with it.
        const struct {
            int cod;
            QString nome;
            double valor;
            QDateTime data;
        } linhas[] = {
            {120, "Ana", 10.5, QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
            {7, "MARCOS", 20, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
            {12, "Mariana", 30, QDateTime(QDate(2024, 3, 12), QTime(0, 0))},
            {3, "mara", 40, QDateTime(QDate(2024, 3, 12), QTime(10, 30))},
            {45, QString::fromUtf8("João"), 50, QDateTime(QDate(2024, 4, 15), QTime(0, 0))},
            {8, QString::fromUtf8("Álvaro"), 60, QDateTime()},
        };
        // SEQ starts at 0, so it is also the line in the grid: Ana 0, MARCOS 1, Mariana 2, mara 3,
        // João 4, Álvaro 5. The line numbers expected in the tests rest on this.
        int seq = 0;
        for (const auto& l : linhas) {
            ins.setParam("S", seq++);
            ins.setParam("C", l.cod);
            ins.setParam("N", l.nome);
            ins.setParam("V", l.valor);
            // An invalid date is stored as null, which leaves Álvaro without a DTCAD.
            ins.setParam("D", l.data.isValid() ? QVariant(l.data) : QVariant());
            ins.exec();
        }
        // Commits the rows but keeps the transaction open, so the tests can go on using tr_ for
        // their own inserts and queries.
        tr_.commitRetaining();
    }

    // Opens the rows in the dialog shown non-modally, the search box focused.
    void abre(const QString& campo, int lote = 500,
              const QString& sql = "SELECT SEQ, COD, NOME, VALOR, DTCAD FROM TBPESQ ORDER BY SEQ") {
        // The old model is replaced before the old query, so no model is left holding a query that
        // has already been destroyed.
        dados_ = std::make_unique<RowsModel>();
        qry_ = std::make_unique<Query>(tr_, sql);
        qry_->open();
        // Set before the query is attached, so that the very first read already uses this size.
        dados_->setBatchSize(lote);
        dados_->setQuery(qry_.get());
        dlg_.prepara(dados_.get(), campo);
        dlg_.show();
        QApplication::setActiveWindow(&dlg_);
        // Typing needs the focus in the box. A failed ASSERT here leaves only this helper; the
        // test that called it carries on.
        ASSERT_TRUE(waitFor([&] { return ed()->hasFocus(); }));
    }

    // Controls are found by object name, and a missing one gives null. Renaming a control in the
    // dialog therefore breaks these helpers and the tests built on them.
    QLineEdit* ed() { return dlg_.findChild<QLineEdit*>("EdPesquisa"); }
    QTableView* grid() { return dlg_.findChild<QTableView*>("GridPesquisa"); }
    QPushButton* bt(const char* nome) { return dlg_.findChild<QPushButton*>(nome); }

    // Destruction runs in the reverse of this order: dialog, model, query, transaction, database,
    // and the installation last. Each object thus goes before the one it works on, so new members
    // must be placed with that in mind.
    TempInstall install_{0};
    Database db_ = Database::create(install_.root() + "/pesq.fdb");
    Transaction tr_{db_};
    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> dados_;
    TFPesquisa dlg_;
};

TEST_OF(TFPesquisa, BuildsTheDocumentedControls) {
    EXPECT_EQ(dlg_.objectName(), "FPesquisa");
    EXPECT_EQ(dlg_.windowTitle(), "Pesquisa ");
    auto* rotulo = dlg_.findChild<QLabel*>();
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(rotulo->text(), QString::fromUtf8("Conteúdo da pesquisa:"));
    for (const char* nome : {"BtPrimeiro", "BtAnterior", "BtProximo", "BtUltimo", "BtOk", "BtCancelar"})
        EXPECT_TRUE(bt(nome)) << nome;
    EXPECT_EQ(bt("BtOk")->text(), "&Ok");
    EXPECT_EQ(bt("BtCancelar")->text(), "&Cancelar");
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    // The search follows the rows in the order the query gives them, so a click on a header must
    // not rearrange the grid.
    EXPECT_FALSE(grid()->isSortingEnabled());

    // The controls checked above exist from construction on; the columns, the field type and the
    // current row come only with the rows.
    abre("NOME");
    EXPECT_EQ(grid()->model()->columnCount(), 5) << "one column per field";
    EXPECT_EQ(dlg_.tipoCampo(), TFPesquisa::TipoCampo::Texto);
    EXPECT_EQ(dlg_.linhaAtual(), 0);
}

TEST_OF(TFPesquisa, TypingPositionsByTheColumnsType) {
    const struct {
        const char* campo;
        QString digitado;
        int inicio;
        int esperado;
        const char* porque;
    } casos[] = {
        {"NOME", "mar", 5, 1, "first of MAR/Mar/mar in the rows' order"},
        {"NOME", "MARI", 5, 2, "case ignored"},
        {"NOME", "mara", 5, 3, ""},
        {"NOME", QString::fromUtf8("joã"), 0, 4, "accents typed"},
        {"NOME", QString::fromUtf8("áLV"), 0, 5, "accented capital"},
        {"NOME", "arcos", 0, 0, "the beginning only"},
        {"NOME", "marx", 5, 1, "no match keeps the last position"},
        {"COD", "12", 5, 2, "12, not 120"},
        {"COD", "120", 5, 0, ""},
        {"COD", "a", 5, 5, "a letter cannot be an integer"},
        {"COD", "7a", 5, 1, "nor a half number"},
        {"COD", "99", 5, 5, "no such code"},
        {"DTCAD", "5/3/2024", 0, 1, ""},
        {"DTCAD", "12/03/2024", 0, 2, "a stored time of day is not the same date"},
        {"DTCAD", "01/01/2024", 5, 0, ""},
        {"DTCAD", "31/02/2024", 5, 5, "not a date"},
        {"DTCAD", "12/03", 5, 5, "half-typed date"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1 <- %2").arg(c.campo, c.digitado).toStdString());
        FakeMessages caixas; // any box fails
        abre(c.campo);
        dlg_.setLinhaAtual(c.inicio);
        typeText(ed(), c.digitado);
        EXPECT_EQ(ed()->text(), c.digitado);
        EXPECT_EQ(dlg_.linhaAtual(), c.esperado) << c.porque;
        // One dialog serves all the cases, so it is hidden before the next one gives it new rows.
        dlg_.hide();
    }
}

TEST_OF(TFPesquisa, AColumnOfAnotherTypeWarnsAtEveryKeyAndNeverMoves) {
    FakeMessages caixas;
    // Two boxes are expected because the text 20 takes two keys, each giving its own warning.
    caixas.expect(MessageKind::Information, kSemTipo).expect(MessageKind::Information, kSemTipo);
    abre("VALOR");
    EXPECT_EQ(dlg_.tipoCampo(), TFPesquisa::TipoCampo::Outro);
    dlg_.setLinhaAtual(3);
    typeText(ed(), "20");
    EXPECT_TRUE(caixas.verifyAllShown());
    EXPECT_EQ(dlg_.linhaAtual(), 3);
    EXPECT_EQ(ed()->text(), "20");
}

TEST_OF(TFPesquisa, DeletingDoesNotMoveAndArrowsMoveTheGrid) {
    FakeMessages caixas;
    abre("NOME");
    typeText(ed(), "mari");
    ASSERT_EQ(dlg_.linhaAtual(), 2);
    QTest::keyClick(ed(), Qt::Key_Backspace);
    EXPECT_EQ(ed()->text(), "mar");
    EXPECT_EQ(dlg_.linhaAtual(), 2) << "mar would be row 1";
    // Deleting at the front leaves ar in the box. Like Backspace, it shortens the text without
    // starting a search.
    QTest::keyClick(ed(), Qt::Key_Home);
    QTest::keyClick(ed(), Qt::Key_Delete);
    EXPECT_EQ(dlg_.linhaAtual(), 2);

    QTest::keyClick(ed(), Qt::Key_Down);
    EXPECT_EQ(dlg_.linhaAtual(), 3);
    QTest::keyClick(ed(), Qt::Key_Up);
    QTest::keyClick(ed(), Qt::Key_Up);
    EXPECT_EQ(dlg_.linhaAtual(), 1);
    EXPECT_TRUE(ed()->hasFocus()) << "arrows leave the focus in the box";

    QTest::mouseClick(bt("BtUltimo"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 5);
    QTest::mouseClick(bt("BtProximo"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 5) << "no row past the last";
    QTest::mouseClick(bt("BtAnterior"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 4);
    QTest::mouseClick(bt("BtPrimeiro"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 0);
    QTest::mouseClick(bt("BtAnterior"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 0);
}

TEST_OF(TFPesquisa, ReadsFurtherBatchesOnlyUntilARowMatches) {
    // 300 rows before the one sought and 100 after it, read 20 at a time.
    Query ins(tr_, "INSERT INTO TBPESQ (SEQ, COD, NOME) VALUES (:S, :S, :N)");
    for (int i = 100; i < 500; ++i) {
        ins.setParam("S", i);
        // Both SEQ and COD take the value of i, since the insert names the same parameter twice.
        ins.setParam("N", i == 400 ? QString("Xavier") : QString("Fulano %1").arg(i));
        ins.exec();
    }
    FakeMessages caixas;
    abre("NOME", 20);
    const int lidas = dados_->rowCount();
    ASSERT_LT(lidas, 100) << "the grid reads only what it shows";
    typeText(ed(), "xav");
    EXPECT_EQ(dlg_.linhaAtual(), 306);
    EXPECT_EQ(dados_->value(dlg_.linhaAtual(), "NOME").toString(), "Xavier");
    EXPECT_LT(dados_->rowCount(), 360) << "no batch read past the one holding the row";
    EXPECT_TRUE(dados_->canFetchMore({}));

    ed()->clear();
    typeText(ed(), "mar");
    EXPECT_EQ(dlg_.linhaAtual(), 1) << "the search starts at the first row again";
    // The box still holds mar, so the text searched is marz. Only reading to the end can show that
    // no name begins with it, which is why nothing is left to fetch afterwards.
    typeText(ed(), "z");
    EXPECT_EQ(dlg_.linhaAtual(), 1);
    EXPECT_FALSE(dados_->canFetchMore({})) << "a text found nowhere reads every row";
    EXPECT_EQ(dados_->rowCount(), 406);

    QTest::mouseClick(bt("BtUltimo"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 405);
}

TEST_OF(TFPesquisa, EntraReturnsOkOnlyWhenARowIsChosen) {
    const struct {
        const char* como;
        std::function<void(TFPesquisaTest&)> acao;
        int resultado;
        int linha;
    } casos[] = {
        {"Ok", [](TFPesquisaTest& t) { QTest::mouseClick(t.bt("BtOk"), Qt::LeftButton); }, 1, 2},
        {"Cancelar", [](TFPesquisaTest& t) { QTest::mouseClick(t.bt("BtCancelar"), Qt::LeftButton); }, 2, 2},
        {"Esc in the box", [](TFPesquisaTest& t) { QTest::keyClick(t.ed(), Qt::Key_Escape); }, 2, 2},
        {"Esc in the grid",
         [](TFPesquisaTest& t) {
             t.grid()->setFocus();
             QTest::keyClick(t.grid(), Qt::Key_Escape);
         },
         2, 2},
        {"window closed", [](TFPesquisaTest& t) { t.dlg_.close(); }, 2, 2},
        {"double-click on a row",
         [](TFPesquisaTest& t) {
             duploClique(t.grid(), 4, 2);
         },
         1, 4},
        {"Enter moves to the grid, Enter there chooses",
         [](TFPesquisaTest& t) {
             QTest::keyClick(t.ed(), Qt::Key_Return);
             EXPECT_TRUE(t.grid()->hasFocus());
             EXPECT_TRUE(t.dlg_.isVisible()) << "Enter in the box does not close";
             QTest::keyClick(t.grid(), Qt::Key_Down);
             QTest::keyClick(t.grid(), Qt::Key_Return);
         },
         1, 3},
        {"Tab to Ok, Space",
         [](TFPesquisaTest& t) {
             caminha(&t.dlg_, t.ed(), [&](QWidget* w) { return w == t.bt("BtOk"); });
             QTest::keyClick(t.bt("BtOk"), Qt::Key_Space);
         },
         1, 2},
        {"Tab to Cancelar, Space",
         [](TFPesquisaTest& t) {
             caminha(&t.dlg_, t.ed(), [&](QWidget* w) { return w == t.bt("BtCancelar"); });
             QTest::keyClick(t.bt("BtCancelar"), Qt::Key_Space);
         },
         2, 2},
        {"Alt+O", [](TFPesquisaTest& t) { altLetra(&t.dlg_, 'O'); }, 1, 2},
        {"Alt+C", [](TFPesquisaTest& t) { altLetra(&t.dlg_, 'C'); }, 2, 2},
    };
    FakeMessages caixas;
    auto dados = std::make_unique<RowsModel>();
    Query q(tr_, "SELECT SEQ, COD, NOME, VALOR, DTCAD FROM TBPESQ ORDER BY SEQ");
    q.open();
    dados->setQuery(&q);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // Proves that the action ran to its end, since a dialog closed some other way could also
        // return the expected number.
        bool agiu = false;
        // Entra blocks until the dialog closes, so the steps are queued beforehand and run inside
        // its event loop. Waiting for an empty box as well as the focus makes sure that the text
        // of the previous case is gone before typing starts.
        QTimer::singleShot(0, [&] {
            if (!waitFor([&] { return ed()->hasFocus() && ed()->text().isEmpty(); })) return dlg_.done(0);
            typeText(ed(), "mari");
            c.acao(*this);
            agiu = true;
        });
        // A dialog that an action failed to close must not hang the run.
        QTimer guarda;
        // The timer belongs to one turn of the loop and is destroyed with it, so a late timeout
        // cannot close the dialog of the next case.
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, &dlg_, [&] { dlg_.done(0); });
        guarda.start(5000);
        EXPECT_EQ(dlg_.Entra(dados.get(), "NOME"), c.resultado);
        EXPECT_TRUE(agiu);
        EXPECT_EQ(dlg_.linhaAtual(), c.linha) << "the caller reads the row under the cursor";
        EXPECT_FALSE(dlg_.isVisible());
    }
}

// The keyboard without Enter: Tab goes from the box to the grid and from the grid
// straight to "&Ok", in reading order (the navigator is for the mouse: Up and Down
// in the box move the grid), and no two buttons share an Alt letter. Space and the
// letters press the buttons: EntraReturnsOkOnlyWhenARowIsChosen.
TEST_OF(TFPesquisa, TabGoesFromTheBoxThroughTheGridToOk) {
    abre("NOME");
    const QList<QWidget*> ordem = voltaCompleta(&dlg_, ed());
    // The four navigator buttons are absent from the expected turn, so giving one of them Tab
    // focus breaks this test.
    EXPECT_EQ(nomesDe(ordem).join(' ').toStdString(), "EdPesquisa GridPesquisa BtOk BtCancelar");
    EXPECT_EQ(foraDeOrdemNaVolta(ordem).toStdString(), "");
    EXPECT_EQ(conflitosVisiveis(&dlg_).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(&dlg_).join('\n').toStdString(), "");
}

TEST_OF(TFPesquisa, ANewCallStartsEmptyAndKeepsTheRowsCursor) {
    FakeMessages caixas;
    abre("NOME");
    typeText(ed(), "jo");
    ASSERT_EQ(dlg_.linhaAtual(), 4);
    dlg_.hide();
    dlg_.prepara(dados_.get(), "COD");
    EXPECT_EQ(ed()->text(), "");
    EXPECT_EQ(dlg_.campo(), "COD");
    EXPECT_EQ(dlg_.tipoCampo(), TFPesquisa::TipoCampo::Inteiro);
    EXPECT_EQ(dlg_.linhaAtual(), 4) << "the same rows keep their current row";
    abre("DTCAD");
    EXPECT_EQ(dlg_.tipoCampo(), TFPesquisa::TipoCampo::Data);
    EXPECT_EQ(dlg_.linhaAtual(), 0) << "new rows start at the first";
}

TEST_OF(TFPesquisa, TypingWhileTheRestIsReadFindsEveryRowAndTheReadingGoesOn) {
    Query ins(tr_, "INSERT INTO TBPESQ (SEQ, COD, NOME) VALUES (:S, :S, :N)");
    for (int i = 100; i < 1100; ++i) {
        ins.setParam("S", i);
        ins.setParam("N", i == 1000 ? QString("Xavier") : QString("Fulano %1").arg(i));
        ins.exec();
    }
    FakeMessages caixas;
    abre("NOME", 10);
    EXPECT_FALSE(grid()->verticalHeader()->isVisible()) << "the grid shows the fields only";
    // A key before the idle reading reaches the row reads on to it.
    typeText(ed(), "x");
    // Found right after the key, without waiting for the idle reading, so the search itself must
    // have fetched the batches up to this row.
    EXPECT_EQ(dados_->value(dlg_.linhaAtual(), "NOME").toString(), "Xavier");
    // Keys put the idle reading off; it still reads the rest once the typing stops.
    ed()->clear();
    typeText(ed(), "ful");
    EXPECT_EQ(dlg_.linhaAtual(), 6);
    // Waiting lets the event loop run, which gives the idle reading its turn. It ends at 1006
    // rows: six of the fixture and the thousand inserted here.
    ASSERT_TRUE(waitFor([&] { return !dados_->canFetchMore({}); }));
    EXPECT_EQ(dados_->rowCount(), 1006);
    EXPECT_EQ(dlg_.linhaAtual(), 6) << "reading never moves the grid";
}

TEST_OF(TFPesquisa, AnIdleDialogReadsTheRestWithoutMovingAndALongerTextSearchesOn) {
    Query ins(tr_, "INSERT INTO TBPESQ (SEQ, COD, NOME) VALUES (:S, :S, :N)");
    for (int i = 100; i < 500; ++i) {
        ins.setParam("S", i);
        ins.setParam("N", QString("Fulano %1").arg(i));
        ins.exec();
    }
    FakeMessages caixas;
    abre("NOME", 20);
    ASSERT_TRUE(waitFor([&] { return !dados_->canFetchMore({}); })) << "the rest is read while idle";
    EXPECT_EQ(dados_->rowCount(), 406);
    EXPECT_EQ(dlg_.linhaAtual(), 0);

    // Growing, shrinking and changing texts: each finds the first row of its own.
    const struct {
        const char* texto;
        int linha;
    } passos[] = {{"mar", 1},         {"mari", 2},       {"mar", 1}, {"mara", 3}, {"fulano 4", 306},
                  {"fulano 42", 326}, {"fulano 4", 306}, {"x", 306}, {"a", 0}};
    for (const auto& p : passos) {
        ed()->clear();
        typeText(ed(), p.texto);
        EXPECT_EQ(dlg_.linhaAtual(), p.linha) << p.texto;
    }
}

namespace {

// Several thousand names in every case, with accents, repeats and NULLs, in a table
// whose NOME has an index (the registries' case), and the codes in the engine's order.
std::vector<int> criaNomes(Database& db, Transaction& tr) {
    db.executeImmediate("CREATE TABLE TBNOMES (COD INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), DTCAD DATE)");
    db.executeImmediate("CREATE INDEX IX_TBNOMES_NOME ON TBNOMES (NOME)");
    const char* nomes[] = {"Felipe", "Fernanda", "FERREIRA", "Maria", "MARCOS", "mara", "Álvaro", "álvaro",
                           "Alvaro", "João", "Zé", "ZEBRA", "Otávio", "Ubirajara", "Yasmin", "Kléber"};
    const char* sobrenomes[] = {"da Silva", "Souza", "Araújo", "LIMA", "costa", "Falcão", "Brandão"};
    Query ins(tr, "INSERT INTO TBNOMES (COD, NOME, DTCAD) VALUES (:C, :N, :D)");
    for (int i = 1; i <= 4000; ++i) {
        ins.setParam("C", i);
        // Stepping by 7 goes through all 16 first names before one repeats, while the surname and
        // the number change at their own pace. For i = 1 the first name is number 7 and the
        // surname number 1, which gives álvaro Souza 1.
        const QString nome = QString::fromUtf8(nomes[(i * 7) % 16]) + ' ' + QString::fromUtf8(sobrenomes[i % 7]) +
                             QString(" %1").arg(i % 97);
        // Every 500th name is null, eight in all from code 500 to 4000.
        ins.setParam("N", i % 500 == 0 ? QVariant() : QVariant(nome));
        ins.setParam("D", QDate(2020, 1, 1).addDays(i));
        ins.exec();
    }
    ins.setParam("C", 4001);
    ins.setParam("N", QString::fromUtf8("zoé única"));
    // The dates in the loop end on 14 December 2030, so this one belongs to code 4001 alone and a
    // search for it has a single answer.
    ins.setParam("D", QDate(2031, 1, 1));
    ins.exec();
    tr.commitRetaining();
    std::vector<int> ordem;
    // The order is taken from the database and not sorted here, so the tests make no assumption
    // about how it ranks capitals, small letters and accents.
    Query todos(tr, "SELECT COD FROM TBNOMES ORDER BY NOME");
    for (todos.open(); !todos.eof(); todos.next())
        ordem.push_back(todos.field(0).asInt());
    return ordem;
}

constexpr const char* kNomesOrdenados = "SELECT COD, NOME, DTCAD FROM TBNOMES ORDER BY NOME";

// The first row (its code) whose name begins with the text, in the rows' own order; 0 when none.
int primeiroQueComeca(Transaction& tr, const QString& texto, const QString& sql = kNomesOrdenados) {
    // Finds the answer by plain reading, without the dialog or its model, as something independent
    // to compare with. Case is ignored but accents count: álv begins Álvaro and álvaro, but not
    // Alvaro. Codes start at 1, so 0 is free to mean that no row matched.
    Query todos(tr, sql);
    for (todos.open(); !todos.eof(); todos.next())
        if (todos.field("NOME").asText().startsWith(texto, Qt::CaseInsensitive)) return todos.field("COD").asInt();
    return 0;
}

} // namespace

// A name far down the rows is found through the index without reading the rows
// before it, and the caller reads the chosen row as before.
TEST_OF(TFPesquisa, AFarNameIsFoundThroughTheIndexWithoutReadingTheRowsBefore) {
    criaNomes(db_, tr_);
    const struct {
        QString digitado;
        const char* porque;
    } casos[] = {
        {"zeb", "upper case, far down"},
        {"ze", "Zé and ZEBRA: the first in the engine's order"},
        {"fer", "FERREIRA before Fernanda, Felipe in between"},
        {"fern", "lower-case letters after a capital"},
        {"mar", "MARCOS, Maria and mara"},
        {"MARA", "only the lower-case mara"},
        {QString::fromUtf8("álv"), "Álvaro before álvaro, Alvaro elsewhere"},
        {QString::fromUtf8("ÁLVARO LIMA"), "spaces and a capital accent"},
        {QString::fromUtf8("joão a"), "accents typed"},
        {QString::fromUtf8("zoé ú"), "lower case, after every capital"},
        {"Ubirajara costa 4", "a long text"},
        {"kl", "Kléber"},
    };
    FakeMessages caixas;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        abre("NOME", 50, kNomesOrdenados);
        typeText(ed(), c.digitado);
        const int esperado = primeiroQueComeca(tr_, c.digitado);
        // Stops on a text that begins no name, since the comparison below would then be made
        // against 0, which is not a code.
        ASSERT_NE(esperado, 0) << c.porque;
        // Rows are compared by code and not by line, because after a jump the line does not tell
        // the place in the whole result.
        EXPECT_EQ(dados_->value(dlg_.linhaAtual(), "COD").toInt(), esperado) << c.porque;
        // The table has 4001 rows read 50 at a time, so reading in turn to a name far down would
        // go well past this limit of ten batches.
        EXPECT_LT(dados_->rowCount(), 500) << "only the rows shown were read";
        dlg_.hide();
    }
}

TEST_OF(TFPesquisa, ATextFoundNowhereLeavesTheRowAndTheRows) {
    criaNomes(db_, tr_);
    FakeMessages caixas;
    // The two texts are joined in the box: zeb is found first, and adding u makes zebu, which
    // begins no name. An empty first text leaves the grid on its opening row, so the failing key
    // is also tried before any jump has been made.
    const struct {
        const char* antes;
        const char* nada;
    } casos[] = {{"", "x"}, {"mari", "z"}, {"zeb", "u"}, {"fel", "x"}, {"otá", "@"}, {"kl", "z"}, {"álvaro ", "é"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + " then " + c.nada);
        abre("NOME", 50, kNomesOrdenados);
        typeText(ed(), QString::fromUtf8(c.antes));
        // The code, the row count and piso are noted before the failing key, so that the checks
        // below can show that a search without a match leaves the model as the last match left it.
        const QVariant cod = dados_->value(dlg_.linhaAtual(), "COD");
        const int linhas = dados_->rowCount();
        const QString piso = dados_->piso();
        typeText(ed(), QString::fromUtf8(c.nada));
        EXPECT_EQ(dados_->value(dlg_.linhaAtual(), "COD"), cod);
        EXPECT_EQ(dados_->piso(), piso);
        EXPECT_LE(dados_->rowCount(), std::max(linhas, 500)) << "nothing read to find nothing";
        dlg_.hide();
    }
}

// After a jump the grid still moves over every row in the engine's order: Up from
// the row found goes to the row before it, First and Last to the ends.
TEST_OF(TFPesquisa, TheButtonsAndArrowsWalkEveryRowAroundARowFound) {
    const std::vector<int> ordem = criaNomes(db_, tr_);
    FakeMessages caixas;
    abre("NOME", 50, kNomesOrdenados);
    // Gives the place of the current row in the whole result. The line alone would not do, because
    // after a jump the model holds only part of the rows. A code missing from ordem would give its
    // size, one past the last place.
    const auto posicao = [&] {
        const int cod = dados_->value(dlg_.linhaAtual(), "COD").toInt();
        return int(std::find(ordem.begin(), ordem.end(), cod) - ordem.begin());
    };
    typeText(ed(), "ubi");
    const int achada = posicao();
    // Makes sure that the row lies deep in the result; near the top, the checks around it could
    // pass without any jump.
    ASSERT_GT(achada, 2000);
    EXPECT_EQ(grid()->rowAt(0), dlg_.linhaAtual()) << "the row found at the top of the grid";
    QTest::keyClick(ed(), Qt::Key_Down);
    EXPECT_EQ(posicao(), achada + 1);
    QTest::keyClick(ed(), Qt::Key_Up);
    // Two steps up after one down: the first returns to the row found, the second crosses into the
    // rows that the jump passed over, which must now be supplied in the right order.
    QTest::keyClick(ed(), Qt::Key_Up);
    EXPECT_EQ(posicao(), achada - 1) << "the row before the one found";
    QTest::mouseClick(bt("BtAnterior"), Qt::LeftButton);
    EXPECT_EQ(posicao(), achada - 2);

    ed()->clear();
    typeText(ed(), "zoé");
    QTest::mouseClick(bt("BtPrimeiro"), Qt::LeftButton);
    EXPECT_EQ(dlg_.linhaAtual(), 0);
    EXPECT_TRUE(dados_->value(0, "NOME").isNull()) << "NULLs come first";
    EXPECT_EQ(posicao(), 0);
    typeText(ed(), "y"); // "zoéy": nowhere
    EXPECT_EQ(posicao(), 0);
    ed()->clear();
    typeText(ed(), "kl");
    QTest::mouseClick(bt("BtUltimo"), Qt::LeftButton);
    EXPECT_EQ(posicao(), int(ordem.size()) - 1);
    QTest::mouseClick(bt("BtProximo"), Qt::LeftButton);
    EXPECT_EQ(posicao(), int(ordem.size()) - 1);
}

// Codes and dates, and rows in an order no index gives, are read from the first row.
TEST_OF(TFPesquisa, OtherColumnsAndOrdersReadTheRowsInTurn) {
    criaNomes(db_, tr_);
    FakeMessages caixas;
    // A cod of 0 means that primeiroQueComeca works out the answer with the same SQL. The other
    // codes are known from criaNomes: 4001 is zoé única, the only name beginning with zoé and the
    // only row dated 1 January 2031. The query with a parameter needs a fixed code, because
    // primeiroQueComeca sets none.
    const struct {
        const char* sql;
        const char* campo;
        const char* digitado;
        int cod;
    } casos[] = {
        {kNomesOrdenados, "COD", "3999", 3999},
        {kNomesOrdenados, "DTCAD", "01/01/2031", 4001},
        {"SELECT COD, NOME, DTCAD FROM TBNOMES", "NOME", "ubirajara costa 4", 0},
        {"SELECT COD, NOME, DTCAD FROM TBNOMES ORDER BY NOME DESC", "NOME", "zoé", 4001},
        {"SELECT COD, NOME, DTCAD FROM TBNOMES ORDER BY COD", "NOME", "kléber brandão 9", 0},
        {"SELECT COD, NOME, DTCAD FROM TBNOMES WHERE COD > :C ORDER BY NOME", "NOME", "zoé", 4001},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.digitado);
        // The steps of abre are repeated here because a parameter has to be set before the query
        // is opened, and because the model is questioned before the dialog receives it.
        dados_ = std::make_unique<RowsModel>();
        qry_ = std::make_unique<Query>(tr_, c.sql);
        // All codes are above 0, so the condition removes no row; its presence alone is enough to
        // keep the model from jumping.
        if (!qry_->paramNames().isEmpty()) qry_->setParam("C", 0);
        qry_->open();
        dados_->setBatchSize(50);
        dados_->setQuery(qry_.get());
        const int col = dados_->columnOf(c.campo);
        // The answer depends on both column and query: NOME is refused when the rows are unsorted,
        // sorted downwards, sorted by COD or filtered by a parameter, and COD and DTCAD are
        // refused even when the rows are sorted by NOME.
        EXPECT_FALSE(dados_->saltaPorIndice(col));
        dlg_.prepara(dados_.get(), c.campo);
        dlg_.show();
        typeText(ed(), QString::fromUtf8(c.digitado));
        const int esperado = c.cod ? c.cod : primeiroQueComeca(tr_, QString::fromUtf8(c.digitado), c.sql);
        EXPECT_EQ(dados_->value(dlg_.linhaAtual(), "COD").toInt(), esperado);
        EXPECT_TRUE(dados_->piso().isNull());
        EXPECT_GT(dados_->rowCount(), 50) << "read in turn";
        dlg_.hide();
    }
}

TEST_OF(TFPesquisa, EntraGivesTheCallerTheRowFoundThroughTheIndex) {
    const std::vector<int> ordem = criaNomes(db_, tr_);
    FakeMessages caixas;
    // The passo is how many rows below the one found the action ends: Down and the double-click on
    // the next row give 1, and Ok takes the row found itself.
    const struct {
        const char* como;
        std::function<void(TFPesquisaTest&)> acao;
        int passo;
    } casos[] = {
        {"Ok", [](TFPesquisaTest& t) { QTest::mouseClick(t.bt("BtOk"), Qt::LeftButton); }, 0},
        {"Enter twice",
         [](TFPesquisaTest& t) {
             QTest::keyClick(t.ed(), Qt::Key_Return);
             QTest::keyClick(t.grid(), Qt::Key_Down);
             QTest::keyClick(t.grid(), Qt::Key_Return);
         },
         1},
        {"double-click on the row below",
         [](TFPesquisaTest& t) { duploClique(t.grid(), t.dlg_.linhaAtual() + 1, 1); },
         1},
    };
    const int achado = primeiroQueComeca(tr_, "otávio");
    // Place of the row in the whole result, so its neighbour can be named as ordem[pos + 1]
    // whatever line the dialog gives it.
    const int pos = int(std::find(ordem.begin(), ordem.end(), achado) - ordem.begin());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // A new model and query for each case, so each search starts from the first row and has to
        // jump again.
        auto dados = std::make_unique<RowsModel>();
        Query q(tr_, kNomesOrdenados);
        q.open();
        dados->setBatchSize(50);
        dados->setQuery(&q);
        QTimer::singleShot(0, [&] {
            if (!waitFor([&] { return ed()->hasFocus(); })) return dlg_.done(0);
            typeText(ed(), QString::fromUtf8("otávio"));
            c.acao(*this);
        });
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, &dlg_, [&] { dlg_.done(0); });
        guarda.start(5000);
        // Ends the test if the dialog was cancelled or closed by a timer, since the row under the
        // cursor would then not be a chosen one.
        ASSERT_EQ(dlg_.Entra(dados.get(), "NOME"), 1);
        // Read after the dialog has closed, through the caller's own model: the line from
        // linhaAtual must still fit the rows held there, even after a jump.
        EXPECT_EQ(dados->value(dlg_.linhaAtual(), "COD").toInt(), ordem[size_t(pos + c.passo)]);
    }
}
