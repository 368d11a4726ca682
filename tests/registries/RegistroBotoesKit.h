#pragma once

// What the tests of the button registries share: a logged-in office main window
// over a fresh main database, the screens opened in its MDI area as the ribbon
// opens them, and small helpers to drive them through their widgets.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {

class JanelaRegistros : public PrincipalBase {
public:
    JanelaRegistros() : PrincipalBase(0) {}
};

class RegistroBotoesBase : public testing::Test {
protected:
    static constexpr int kUsuario = 5;

    void SetUp() override {
        w_.FbData = Database::attach(install_.mainPath());
        exec("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (5, 'ANA')");
        w_.CodUsuario = kUsuario;
        w_.FbTrans.commitRetaining();
        w_.resize(1000, 700);
        w_.show();
        QApplication::setActiveWindow(&w_);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &w_; }));
    }

    void exec(const QString& sql) { Query(w_.FbTrans, sql).exec(); }

    // Options of the logged-in user, as the user registry writes them.
    void concede(const QStringList& opcoes) {
        Query q(w_.FbTrans, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (5, :OP, 'S')");
        for (const QString& op : opcoes) {
            q.setParam("OP", op);
            q.exec();
        }
        w_.FbTrans.commitRetaining();
    }
    void concedeTudo(const QString& menu) { concede({menu + ".01", menu + ".02", menu + ".03"}); }

    // Opens the screen the way the ribbon does.
    template <class T> T* abre() {
        QPointer<T> tela;
        w_.OpcaoClick(tela);
        return tela.data();
    }

    // The table as another workstation sees it: only what was committed.
    QStringList vistoDeFora(const QString& tabela, const QString& ordem) {
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        return dumpTable(t, tabela, ordem);
    }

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
    // The offscreen platform does not hand the activation back when a modal dialog
    // closes, as a desktop does.
    void reativa() {
        QApplication::setActiveWindow(&w_);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &w_; }));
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

    TempInstall install_{TempInstall::Main};
    FakeMessages msgs_; // any box not scripted fails the test
    JanelaRegistros w_;
};

} // namespace velmora::test

// Readable failures: texts as they show.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
