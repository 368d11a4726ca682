/*
 * Sends synthetic key presses to real Qt widgets to check how focus moves through a form once
 * ComportamentoForm::instala has been called on it. One test covers Enter across fields, a memo
 * and a second window; the other covers Tab over nested layouts and tab pages. In both, the
 * controls are put in their layouts first, then instala is called, then the form is shown and made
 * active. Both wait for the first field to hold the focus before a key is sent, since hasFocus is
 * false in an inactive window.
 */
#include "ui/ComportamentoForm.h"
#include "support/TestKit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace velmora;

TEST(ComportamentoForm, EnterMovesToTheNextControlButNotInsideAMemo) {
    QWidget form;
    auto* v = new QVBoxLayout(&form);
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    auto* memo = new QPlainTextEdit(&form);
    auto* c = new QLineEdit(&form);
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(c)})
        v->addWidget(w);
    ComportamentoForm::instala(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    a->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return a->hasFocus(); }));

    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    // Qt reports the keypad's Enter as a key of its own, so both keys are tried.
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClicks(memo, "linha");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus()) << "Enter is a line break in a memo";
    EXPECT_EQ(memo->toPlainText(), "linha\n");
    QTest::keyClicks(memo, "dois");
    // One break from each Enter key: the first ends the "dois" line, the second adds an empty one.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "linha\ndois\n\n") << "Ctrl+Enter breaks the line too";
    memo->setReadOnly(true);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "linha\ndois\n\n") << "nothing typed into a read-only memo";

    // A notes memo that Enter leaves like any field still breaks lines with Ctrl+Enter.
    memo->setReadOnly(false);
    memo->clear();
    // From here on plain Enter in this memo moves on to c, so the text ends as "a\nb" with no
    // trailing break.
    ComportamentoForm::enterSaiDoMemo(memo);
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "b");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    EXPECT_TRUE(c->hasFocus());

    // Another window keeps its own Enter.
    QWidget outra;
    // This window never goes through instala, so Enter in d must leave the focus there although e
    // comes next.
    auto* d = new QLineEdit(&outra);
    auto* e = new QLineEdit(&outra);
    new QVBoxLayout(&outra);
    outra.layout()->addWidget(d);
    outra.layout()->addWidget(e);
    outra.show();
    QApplication::setActiveWindow(&outra);
    d->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return d->hasFocus(); }));
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(d->hasFocus());
}

// Controls made in another order than they are laid out: Tab follows the layout
// (grid rows, then columns; tab pages in order), and a bar marked to come last
// follows the last field even though it heads the screen.
TEST(ComportamentoForm, TabFollowsTheLayoutNotTheOrderTheControlsWereMade) {
    QWidget form;
    auto* raiz = new QVBoxLayout(&form);
    auto* barra = new QHBoxLayout;
    auto* grade = new QGridLayout;
    raiz->addLayout(barra);
    raiz->addLayout(grade);
    auto* abas = new QTabWidget(&form);
    raiz->addWidget(abas);
    auto* pagina = new QWidget;
    auto* outra = new QWidget;
    abas->addTab(pagina, "Um");
    abas->addTab(outra, "Dois");
    auto* vPagina = new QVBoxLayout(pagina);
    auto* vOutra = new QVBoxLayout(outra);

    auto cria = [](QWidget* pai, const char* nome) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(nome);
        return e;
    };
    // Made bottom-right first, so the order of making is the wrong one.
    auto* naOutra = cria(outra, "naOutra");
    auto* naPagina = cria(pagina, "naPagina");
    auto* b2 = cria(&form, "b2");
    auto* b1 = cria(&form, "b1");
    auto* a2 = cria(&form, "a2");
    auto* a1 = cria(&form, "a1");
    auto* confirma = new QPushButton("Con&firmar", &form);
    confirma->setObjectName("confirma");
    barra->addWidget(confirma);
    grade->addWidget(a1, 0, 0);
    grade->addWidget(b1, 1, 0);
    grade->addWidget(a2, 0, 1);
    grade->addWidget(b2, 1, 1);
    vPagina->addWidget(naPagina);
    vOutra->addWidget(naOutra);
    ComportamentoForm::focoNoFim(barra);
    ComportamentoForm::instala(&form);

    form.show();
    QApplication::setActiveWindow(&form);
    // Starts from a1, which is therefore absent from the result, and collects the control reached
    // by each Tab. It stops at confirma, or after ten steps so that an order never reaching it
    // fails the comparison instead of looping for ever.
    auto caminho = [&] {
        QStringList ordem;
        a1->setFocus();
        EXPECT_TRUE(test::waitFor([&] { return a1->hasFocus(); }));
        while (ordem.size() < 10) {
            QTest::keyClick(&form, Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            ordem << (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
            if (w == confirma) break;
        }
        return ordem.join(' ').toStdString();
    };
    // Row 0 holds a1 and a2, row 1 holds b1 and b2; then come the tab bar under the name Qt gives
    // it, the open page's field and the marked bar.
    EXPECT_EQ(caminho(), "a2 b1 b2 qt_tabwidget_tabbar naPagina confirma");
    // naPagina is now on a hidden page, so Tab passes over it without instala being called again.
    abas->setCurrentIndex(1);
    EXPECT_EQ(caminho(), "a2 b1 b2 qt_tabwidget_tabbar naOutra confirma");
}
