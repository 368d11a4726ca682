#include "ui/ComportamentoForm.h"
#include "support/TestKit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClicks(memo, "linha");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus()) << "Enter is a line break in a memo";
    EXPECT_EQ(memo->toPlainText(), "linha\n");
    QTest::keyClicks(memo, "dois");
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
    ComportamentoForm::enterSaiDoMemo(memo);
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "b");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    EXPECT_TRUE(c->hasFocus());

    // Another window keeps its own Enter.
    QWidget outra;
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
