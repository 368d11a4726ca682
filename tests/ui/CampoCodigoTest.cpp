/*
 * Drives a code field on a live form against a database with three sellers. Moving the focus off
 * the code starts the look-up: it ends in a name and the encontrado signal, in the limpo signal
 * for an empty code, or in a message box with the focus back on the code. The search dialog feeds
 * the same look-up with the code of the chosen row. Message sinks and dialog handlers have to be
 * in place before the step that opens a box or dialog, because that step returns only when it has
 * closed.
 */
#include "ui/CampoCodigo.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/Messages.h"
#include "ui/TFPesquisa.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kInvalido = QString::fromUtf8("Código inválido.");
const QString kInvalidoSemPonto = QString::fromUtf8("Código inválido");
const QString kNaoCadastrado = QString::fromUtf8("Código não cadastrado no sistema.");

// Counts the boxes and, while one is up, moves the focus the way a screen's own
// code might (back to the code, then on again): the field must not start a
// second look-up from inside the first.
class CaixaQueMexeNoFoco : public MessageSink {
public:
    // setSink hands back the sink that was in place and the destructor restores it, so nested
    // sinks must be destroyed in the reverse order of their creation.
    explicit CaixaQueMexeNoFoco(std::function<void()> mexe)
        : mexe_(std::move(mexe)), anterior_(Messages::setSink(this)) {}
    ~CaixaQueMexeNoFoco() override { Messages::setSink(anterior_); }
    bool show(MessageKind, QWidget*, const QString& text, const QString&, bool) override {
        textos << text;
        // The box is recorded first, so the size is 1 only for the first one. A wrong second box
        // is recorded too, but does not move the focus again, which keeps show from recursing
        // without end.
        if (textos.size() == 1) mexe_();
        return true;
    }
    QStringList textos;

private:
    // Declared before anterior_ and so initialised first: the action is ready by the time the sink
    // is installed.
    std::function<void()> mexe_;
    MessageSink* anterior_;
};

} // namespace

// A screen with the seller field (code, button, name) and one other control to
// leave it for; three sellers in the main database.
class CampoCodigoTest : public testing::Test {
public:
    // Stores the sellers, then builds the form and waits until the code has the focus. The tests
    // start from that state, and a failed wait here keeps the test body from running.
    void SetUp() override {
        Query ins(tr_, "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (:C, :N)");
        for (const auto& [cod, nome] :
             {std::pair{3, "Carlos"}, std::pair{7, "Ana"}, std::pair{12, "Beatriz"}}) {
            ins.setParam("C", cod);
            ins.setParam("N", QString(nome));
            ins.exec();
        }
        // The transaction goes on being used after this commit: the field receives it below and
        // does its look-ups through it.
        tr_.commitRetaining();

        // The accessors below find the controls by these object names, so the two must change
        // together.
        campo_ = new CampoCodigo("EdCodigo", "EdNomeVend", "BtPesq", &form_);
        campo_->setTabela(tr_, "TBVENDEDOR", "CODVEND", "NOMEVEND");
        outro_ = new QLineEdit(&form_);
        outro_->setObjectName("EdOutro");
        auto* layout = new QVBoxLayout(&form_);
        layout->addWidget(campo_);
        layout->addWidget(outro_);
        form_.show();
        // hasFocus() is true only for a control in the active window, so the form is activated
        // before the focus is set.
        QApplication::setActiveWindow(&form_);
        ed()->setFocus();
        ASSERT_TRUE(waitFor([&] { return ed()->hasFocus(); }));
    }

    QLineEdit* ed() { return form_.findChild<QLineEdit*>("EdCodigo"); }
    QLineEdit* edNome() { return form_.findChild<QLineEdit*>("EdNomeVend"); }
    QToolButton* bt() { return form_.findChild<QToolButton*>("BtPesq"); }
    // Leaves the code as the Tab key would; the look-up has finished when this returns.
    void sai() { outro_->setFocus(Qt::TabFocusReason); }
    // The offscreen platform does not give the window back its activation when a
    // modal dialog closes, as a desktop does: what counts is the window's own
    // focus control, the one that gets the focus when the window is active again.
    bool focoNoCodigo() { return form_.focusWidget() == ed(); }
    // A failed ASSERT returns from this helper only, not from the test that called it.
    void reativa() {
        QApplication::setActiveWindow(&form_);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &form_; }));
    }

    // Acts on the search dialog once it is up modally (Entra blocks the test).
    void naPesquisa(std::function<void(TFPesquisa*)> acao) {
        // The action is captured by copy because it runs after this function has returned, once
        // the dialog is up. What the action itself captures by reference must live until then.
        aoAbrirModal<TFPesquisa>([acao](TFPesquisa& dlg) { acao(&dlg); });
    }
    // Moves to the row whose searched field starts with the text and accepts it. ASSERT needs a
    // function returning void, and it keeps Ok from being clicked when no row was found.
    static void escolhe(TFPesquisa* dlg, const QString& inicio) {
        ASSERT_TRUE(dlg->posiciona(inicio));
        QTest::mouseClick(dlg->findChild<QPushButton*>("BtOk"), Qt::LeftButton);
    }

    // The order of these members matters: each of the first three needs the one before it, and
    // destruction runs backwards, so the form and the field inside it go before the transaction
    // and the database. The two pointers below belong to the form.
    TempInstall install_{TempInstall::Main};
    Database db_ = Database::attach(install_.mainPath());
    Transaction tr_{db_};
    QWidget form_;
    CampoCodigo* campo_ = nullptr;
    QLineEdit* outro_ = nullptr;
};

TEST_OF(CampoCodigo, BuildsItsControls) {
    ASSERT_TRUE(ed());
    ASSERT_TRUE(bt());
    ASSERT_TRUE(edNome());
    EXPECT_TRUE(edNome()->isReadOnly());
    EXPECT_EQ(bt()->focusPolicy(), Qt::NoFocus) << "pressing it must not count as leaving the code";
    EXPECT_EQ(edNome()->focusPolicy(), Qt::NoFocus);

    // With only the code's name given, the button is called by that name plus "Pesq" and there is
    // no name edit. The field must then keep the name itself, as setNome and nome show.
    CampoCodigo semNome("EdCliente");
    EXPECT_TRUE(semNome.findChild<QToolButton*>("EdClientePesq"));
    EXPECT_EQ(semNome.findChildren<QLineEdit*>().size(), 1);
    semNome.setNome("Fulano");
    EXPECT_EQ(semNome.nome(), "Fulano");
}

TEST_OF(CampoCodigo, LeavingTheCodeLooksItUp) {
    // The text is trimmed and read as a number: " 12 " finds 12 and "007" finds 7. "0" is a good
    // number with no row, so it counts as not registered. "99999999999" is invalid because it
    // exceeds the int limit of 2147483647. The semPonto flag changes only the wording of the
    // invalid box.
    const struct {
        QString texto;
        bool semPonto;
        QString caixa; // empty: none
        QString nome;
        int encontrado; // the code signalled; -1 none
        bool limpo;
    } casos[] = {
        {"", false, "", "", -1, true},
        {"7", false, "", "Ana", 7, false},
        {" 12 ", false, "", "Beatriz", 12, false},
        {"007", false, "", "Ana", 7, false},
        {"99", false, kNaoCadastrado, "", -1, false},
        {"0", false, kNaoCadastrado, "", -1, false},
        {"12a", false, kInvalido, "", -1, false},
        {"12a", true, kInvalidoSemPonto, "", -1, false},
        {"99999999999", false, kInvalido, "", -1, false},
        {"1.5", false, kInvalido, "", -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("'%1'%2").arg(c.texto, c.semPonto ? " without full stop" : "").toStdString());
        campo_->setInvalidoSemPonto(c.semPonto);
        // A leftover name, so that the empty name expected after a failed look-up proves it was
        // cleared.
        campo_->setNome("anterior");
        // A case without a box ends with the focus on the other control, so each round brings it
        // back first.
        ed()->setFocus();
        ASSERT_TRUE(waitFor([&] { return ed()->hasFocus(); }));
        ed()->setText(c.texto);
        QSignalSpy achou(campo_, &CampoCodigo::encontrado);
        QSignalSpy limpou(campo_, &CampoCodigo::limpo);
        {
            // The block limits the fake to this one look-up. The expected box is declared before
            // sai(), since the box comes up inside it.
            FakeMessages caixas;
            if (!c.caixa.isEmpty()) caixas.expect(MessageKind::Information, c.caixa);
            sai();
            EXPECT_EQ(caixas.shown().size(), c.caixa.isEmpty() ? 0 : 1);
        }
        EXPECT_EQ(edNome()->text(), c.nome);
        EXPECT_EQ(campo_->nome(), c.nome);
        EXPECT_EQ(ed()->text(), c.texto) << "the code is left as typed";
        if (c.encontrado >= 0) {
            ASSERT_EQ(achou.size(), 1);
            EXPECT_EQ(achou.at(0).at(0).toInt(), c.encontrado);
        } else {
            EXPECT_EQ(achou.size(), 0);
        }
        // Only an empty code signals limpo; an unknown or invalid one signals nothing at all.
        EXPECT_EQ(limpou.size(), c.limpo ? 1 : 0);
        if (c.caixa.isEmpty())
            EXPECT_TRUE(outro_->hasFocus());
        else
            EXPECT_TRUE(ed()->hasFocus()) << "the focus stays on the code after a box";
    }
}

TEST_OF(CampoCodigo, ARealBoxWhileLeavingIsShownOnce) {
    ed()->setText("99");
    // The spare answers a wrong second box.
    auto respostas = aoAbrirModal<QMessageBox>(responde(QMessageBox::Ok),
                                               {.timeoutMs = 500, .vezes = 2, .exigido = false});
    // A real box blocks here until the handler registered above presses Ok.
    sai();
    EXPECT_EQ(respostas->textos, QStringList{kNaoCadastrado});
    // Let anything queued by the box's coming and going run: no second box.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(respostas->textos.size(), 1);
    // The window is not active again yet, so hasFocus() would be of no use here.
    EXPECT_TRUE(focoNoCodigo());
    reativa();
    EXPECT_TRUE(ed()->hasFocus());
    EXPECT_EQ(respostas->textos.size(), 1) << "getting the window back is not leaving the field";
}

TEST_OF(CampoCodigo, ABoxFromElsewhereIsNotLeavingTheField) {
    // A box some other part of the program shows (an alert) while the code is
    // being typed takes the focus away; that is not leaving the field.
    ed()->setText("99");
    // The spare answers a wrong second box.
    auto respostas = aoAbrirModal<QMessageBox>(responde(QMessageBox::Ok),
                                               {.timeoutMs = 500, .vezes = 2, .exigido = false});
    // No fake sink is set, so this is a real box. The unknown 99 in the edit would give itself
    // away with a second text in the list.
    Messages::information(&form_, "Aviso");
    EXPECT_EQ(respostas->textos, QStringList{"Aviso"});
    reativa();
    EXPECT_TRUE(ed()->hasFocus());
    EXPECT_EQ(respostas->textos.size(), 1);
}

TEST_OF(CampoCodigo, FocusMovedWhileTheBoxIsUpStartsNoSecondLookUp) {
    ed()->setText("12a");
    // While the first box is up, this repeats what sai() does: the code gets the focus and loses
    // it again by Tab.
    CaixaQueMexeNoFoco caixa([&] {
        ed()->setFocus(Qt::OtherFocusReason);
        outro_->setFocus(Qt::TabFocusReason);
    });
    sai();
    EXPECT_EQ(caixa.textos, QStringList{kInvalido});
    // The callback left the focus on the other control; the field takes it back after the box.
    EXPECT_TRUE(ed()->hasFocus());
}

TEST_OF(CampoCodigo, LeavingForAnotherWindowIsNotLeavingTheField) {
    ed()->setText("99");
    // A separate top-level window. The edit holds 99, so a look-up started by the change of window
    // would show a box the fake does not expect.
    QWidget outraJanela;
    auto* edOutra = new QLineEdit(&outraJanela);
    FakeMessages caixas; // any box fails
    outraJanela.show();
    QApplication::setActiveWindow(&outraJanela);
    edOutra->setFocus();
    ASSERT_TRUE(waitFor([&] { return edOutra->hasFocus(); }));
    // Moving focus straight to a control of another window, without activation.
    QApplication::setActiveWindow(&form_);
    ASSERT_TRUE(waitFor([&] { return ed()->hasFocus(); }));
    edOutra->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(caixas.shown().size(), 0);
}

TEST_OF(CampoCodigo, OnlyDigitsAndBackspaceUnlessTurnedOff) {
    // Letters, the space, the hyphen and the full stop are dropped key by key, which leaves "123".
    typeText(ed(), "1a2 -b3.");
    EXPECT_EQ(ed()->text(), "123");
    QTest::keyClick(ed(), Qt::Key_Backspace);
    EXPECT_EQ(ed()->text(), "12");
    QTest::keyClick(ed(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), "12");

    campo_->setSoDigitos(false);
    typeText(ed(), "x");
    EXPECT_EQ(ed()->text(), "12x");
}

TEST_OF(CampoCodigo, SearchPutsTheChosenCodeAndLooksItUp) {
    const struct {
        const char* como;
        std::function<void(CampoCodigoTest*)> abre;
    } casos[] = {
        {"F11", [](CampoCodigoTest* t) { QTest::keyClick(t->ed(), Qt::Key_F11); }},
        {"button", [](CampoCodigoTest* t) { QTest::mouseClick(t->bt(), Qt::LeftButton); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // The second way must start from an empty field, or the "3" and "Carlos" of the first
        // would satisfy the checks by themselves.
        campo_->limpa();
        QSignalSpy achou(campo_, &CampoCodigo::encontrado);
        FakeMessages caixas; // any box fails
        // Values that stay as they are if the dialog does not come up, so the checks below then
        // fail.
        int linhas = -1;
        QString campoPesquisado;
        naPesquisa([&](TFPesquisa* dlg) {
            linhas = dlg->findChild<QAbstractItemView*>("GridPesquisa")->model()->rowCount();
            campoPesquisado = dlg->campo();
            // "Car" finds Carlos, whose code is 3.
            escolhe(dlg, "Car");
        });
        c.abre(this);
        EXPECT_EQ(linhas, 3);
        EXPECT_EQ(campoPesquisado, "NOMEVEND");
        EXPECT_EQ(ed()->text(), "3");
        EXPECT_EQ(edNome()->text(), "Carlos");
        ASSERT_EQ(achou.size(), 1);
        EXPECT_EQ(achou.at(0).at(0).toInt(), 3);
        EXPECT_EQ(campo_->codigo(), 3);
        EXPECT_TRUE(focoNoCodigo());
        reativa();
    }
}

TEST_OF(CampoCodigo, ClosingTheSearchWithoutChoosingChangesNothing) {
    // An unknown code in the edit: the dialog taking the focus must not look it up.
    ed()->setText("99");
    campo_->setNome("anterior");
    QSignalSpy achou(campo_, &CampoCodigo::encontrado);
    QSignalSpy limpou(campo_, &CampoCodigo::limpo);
    FakeMessages caixas; // any box fails
    naPesquisa([](TFPesquisa* dlg) {
        // Stands on a real row before cancelling, so that a row merely selected is shown not to
        // count as chosen.
        dlg->posiciona("Bea");
        QTest::mouseClick(dlg->findChild<QPushButton*>("BtCancelar"), Qt::LeftButton);
    });
    EXPECT_FALSE(campo_->pesquisa());
    EXPECT_EQ(ed()->text(), "99");
    EXPECT_EQ(campo_->nome(), "anterior");
    EXPECT_EQ(achou.size() + limpou.size(), 0);
}

TEST_OF(CampoCodigo, CallerSuppliedSearchDialogAndLookUp) {
    TFPesquisa dialogo;
    Query qry(tr_);
    RowsModel dados;
    int aberturas = 0;
    campo_->setDialogoPesquisa(&dialogo);
    // Supplies the rows for each search. The model is cleared before its query is given new SQL,
    // then filled from the reopened one.
    campo_->setAbrePesquisa([&] {
        ++aberturas;
        dados.clear();
        // Of the codes 3, 7 and 12, the filter leaves two rows.
        qry.setSql("SELECT CODVEND, NOMEVEND FROM TBVENDEDOR WHERE CODVEND > 5 ORDER BY CODVEND");
        qry.open();
        dados.setQuery(&qry);
        // The second value names the field searched by text, the third the field whose value goes
        // into the code.
        return CampoCodigo::Pesquisa{&dados, "NOMEVEND", "CODVEND"};
    });
    // Knows only 12, under a name the table does not have, so the result shows whether the
    // callback or the table answered.
    campo_->setBusca([](int codigo) -> std::optional<QString> {
        if (codigo == 12) return QString("Beatriz (carregada)");
        return std::nullopt;
    });
    FakeMessages caixas;
    TFPesquisa* usado = nullptr;
    int linhas = -1;
    naPesquisa([&](TFPesquisa* dlg) {
        usado = dlg;
        linhas = dados.rowCount();
        escolhe(dlg, "Bea");
    });
    EXPECT_TRUE(campo_->pesquisa());
    EXPECT_EQ(usado, &dialogo);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(ed()->text(), "12");
    EXPECT_EQ(campo_->nome(), "Beatriz (carregada)");

    // The callback answers the look-up on leaving as well.
    reativa();
    ASSERT_TRUE(ed()->hasFocus());
    // 3 is in the table but not in the callback: the box proves that the table is no longer asked.
    ed()->setText("3");
    caixas.expect(MessageKind::Information, kNaoCadastrado);
    sai();
    EXPECT_TRUE(ed()->hasFocus());
}

TEST_OF(CampoCodigo, RefusesNamesThatAreNotPlainIdentifiers) {
    // One refused form per row: punctuation, spaces, a bracketed expression, quotes, a leading
    // digit and an empty name. The tabela, chave and nome arguments are each tried.
    const struct {
        QString tabela, chave, nome;
    } casos[] = {
        {"TBVENDEDOR; DELETE FROM TBVENDEDOR", "CODVEND", "NOMEVEND"},
        {"TBVENDEDOR WHERE 1=1 --", "CODVEND", "NOMEVEND"},
        {"TBVENDEDOR", "CODVEND OR 1=1", "NOMEVEND"},
        {"TBVENDEDOR", "CODVEND", "(SELECT SENHAUSU FROM TBUSUARIO)"},
        {"\"TBVENDEDOR\"", "CODVEND", "NOMEVEND"},
        {"1TB", "CODVEND", "NOMEVEND"},
        {"", "CODVEND", "NOMEVEND"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1 / %2 / %3").arg(c.tabela, c.chave, c.nome).toStdString());
        EXPECT_THROW(campo_->setTabela(tr_, c.tabela, c.chave, c.nome), std::invalid_argument);
    }
    // The field keeps the configuration it had, and the table is intact.
    FakeMessages caixas;
    ed()->setText("7");
    sai();
    EXPECT_EQ(campo_->nome(), "Ana");
    EXPECT_EQ(dumpTable(tr_, "TBVENDEDOR", "CODVEND").size(), 3);
}

TEST_OF(CampoCodigo, CodeAccessors) {
    campo_->setCodigo(12);
    EXPECT_EQ(campo_->texto(), "12");
    EXPECT_EQ(campo_->codigo(), 12);
    EXPECT_EQ(campo_->nome(), "") << "setting the code does not look it up";
    EXPECT_TRUE(campo_->verifica());
    EXPECT_EQ(campo_->nome(), "Beatriz");
    // setText does not pass through the keyboard filter, so letters can still reach the edit;
    // codigo() then has no value.
    ed()->setText("x1");
    EXPECT_FALSE(campo_->codigo().has_value());
    campo_->limpa();
    EXPECT_EQ(campo_->texto(), "");
    EXPECT_EQ(campo_->nome(), "");
    EXPECT_FALSE(campo_->codigo().has_value());
}
