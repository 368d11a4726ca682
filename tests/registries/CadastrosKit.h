#pragma once

// What the manufacturer, product and seller screen tests share: a logged-in main
// window over fresh databases, permission grants, plain SQL, dumps of chosen
// columns and the moves of a person at a screen.

#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace velmora::test {

class CadastrosKit {
public:
    explicit CadastrosKit(int edicao = 0) : principal_(std::make_unique<PrincipalBase>(edicao)) {
        principal_->FbData = Database::attach(install_.mainPath());
        principal_->FbLocal = Database::attach(install_.localPath());
        sql("INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (1, 'ANA')");
        principal_->CodUsuario = 1;
        principal_->Logado = true;
    }

    PrincipalBase& principal() { return *principal_; }
    Transaction& tr() { return principal_->FbTrans; }

    void sql(const QString& texto) {
        Query q(principal_->FbTrans, texto);
        q.exec();
        principal_->FbTrans.commitRetaining();
    }
    void concede(std::initializer_list<const char*> codigos) {
        for (const char* c : codigos) {
            Query q(principal_->FbTrans,
                    "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (1, :OP, 'S')");
            q.setParam("OP", QString(c));
            q.exec();
        }
        principal_->FbTrans.commitRetaining();
    }
    // The rows of a query as "COL=value|COL=value" lines, as another workstation
    // reads them (only what was committed).
    QStringList linhas(const QString& select) {
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        Query q(t, select);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << q.fieldName(i) + "=" +
                            (q.field(i).isNull() ? QString("<null>") : q.field(i).asText());
            out << cols.join('|');
        }
        return out;
    }
    // A write of another workstation, committed at once.
    void sqlDeOutraEstacao(const QString& texto) {
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        Query(t, texto).exec();
        t.commit();
    }
    QStringList logs() { return linhas("SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO ORDER BY HRACAO, TPACAO"); }

private:
    TempInstall install_{TempInstall::Main | TempInstall::Local};
    std::unique_ptr<PrincipalBase> principal_;
};

// Lines as one text, so that a failed comparison prints readably.
inline std::string txt(const QStringList& linhas) {
    return linhas.join('\n').toStdString();
}
inline std::string txt(const QString& texto) {
    return texto.toStdString();
}

#define EXPECT_LINHAS(a, b)                                                                                  \
    EXPECT_EQ(::velmora::test::txt(QStringList(a)), ::velmora::test::txt(QStringList(b)))
#define EXPECT_TEXTO(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

template <class T> T* achaEm(QWidget* tela, const char* nome) {
    T* w = tela->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

inline void mostra(QWidget* tela) {
    tela->show();
    QApplication::setActiveWindow(tela);
    EXPECT_TRUE(waitFor([&] { return tela->isActiveWindow(); }));
}

// Presses a button of the screen (it must be enabled, as for a person).
inline void clica(QWidget* tela, const char* nome) {
    auto* b = achaEm<QAbstractButton>(tela, nome);
    ASSERT_TRUE(b->isEnabled()) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types a text into a field and leaves it for another control.
inline void digitaESai(QWidget* campo, const QString& texto, QWidget* proximo) {
    // A dialog that just closed may have left no window active.
    if (!campo->window()->isActiveWindow()) {
        QApplication::setActiveWindow(campo->window());
        EXPECT_TRUE(waitFor([&] { return campo->window()->isActiveWindow(); }));
    }
    campo->setFocus();
    EXPECT_TRUE(waitFor([&] { return campo->hasFocus(); }));
    if (auto* e = qobject_cast<QLineEdit*>(campo)) e->clear();
    typeText(campo, texto);
    proximo->setFocus();
    QApplication::processEvents();
}

// Chooses the item of a look-up list by its text.
inline void escolheTexto(QComboBox* lista, const QString& texto) {
    const int i = lista->findText(texto);
    EXPECT_GE(i, 0) << texto.toStdString();
    lista->setCurrentIndex(i);
}

} // namespace velmora::test
