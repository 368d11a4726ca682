#pragma once

// What the tests of the button registries share: the kit's main window (office
// edition, main database only) and small helpers to drive the screens through
// their widgets.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/JanelaTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {

// The main window of the button registries: office edition, the main database only.
class RegistroBotoesBase : public JanelaTest {
protected:
    static constexpr int kUsuario = 5;

    RegistroBotoesBase() : JanelaTest({.bancos = TempInstall::Main, .usuario = kUsuario}) {}

    void concedeTudo(const QString& menu) { concede({menu + ".01", menu + ".02", menu + ".03"}); }

    // The user-action log rows of the test user, "kind|text", in order.
    QStringList log() {
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        Query q(t,
                "SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO WHERE CODUSUARIO = 5 ORDER BY HRACAO, RDB$DB_KEY");
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QString::number(q.field(0).asInt()) + "|" + q.field(1).asText();
        return out;
    }

    // Data definition on a connection of its own, each statement committed.
    void executaDdl(const QStringList& comandos) {
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        for (const QString& sql : comandos) {
            Query(t, sql).exec();
            t.commit();
        }
    }

    static void clica(QAbstractButton* b) {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Replaces the edit's text by typing (filters and upper case apply).
    static void digita(QLineEdit* ed, const QString& texto) {
        ASSERT_TRUE(ed);
        ed->setFocus(Qt::OtherFocusReason);
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Backspace);
        typeText(ed, texto);
    }
    // Enter in the control that has the focus: on to the next one.
    static void enter() {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QTest::keyClick(w, Qt::Key_Return);
    }
    // The user goes to another child window and back to the screen.
    void voltaParaTela(QWidget* tela) {
        auto* outraTela = new QWidget;
        outraTela->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* outra = w_.areaFilhas()->addSubWindow(outraTela);
        outra->show();
        w_.areaFilhas()->setActiveSubWindow(outra);
        w_.areaFilhas()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(tela->parentWidget()));
    }
};

} // namespace velmora::test

// Readable failures: texts as they show.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
