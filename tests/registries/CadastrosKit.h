#pragma once

// What the manufacturer, product and seller screen tests share: the kit's main
// window, the user-action log and the moves of a person at a screen.

#include "db/Query.h"
#include "db/Transaction.h"
#include "support/JanelaTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace velmora::test {

// The kit's main window, not shown: the screens under test stand on their own.
class CadastrosBase : public JanelaTest {
protected:
    explicit CadastrosBase(int edicao = 0)
        : JanelaTest({.edicao = edicao,
                      .bancos = edicao == 1 ? int(TempInstall::All) : TempInstall::Main | TempInstall::Local,
                      .usuario = 1,
                      .mostra = false}) {}

    QStringList logsDeFora() {
        return linhasDeFora("SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO ORDER BY HRACAO, TPACAO");
    }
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

// The case an edit keeps what it is given in.
enum class CaixaDoCampo { Alta, Baixa, Livre };

// Puts a text of mixed case into each edit and lists, as "edit: text", those that
// do not hold it in their case.
inline QStringList caixasErradas(QWidget* tela,
                                 std::initializer_list<std::pair<const char*, CaixaDoCampo>> casos) {
    const QString dado = QString::fromUtf8("Ação bÁ");
    QStringList erradas;
    for (const auto& [nome, caixa] : casos) {
        auto* e = achaEm<QLineEdit>(tela, nome);
        if (!e) continue;
        e->setText(dado);
        const QString esperado = caixa == CaixaDoCampo::Alta    ? dado.toUpper()
                                 : caixa == CaixaDoCampo::Baixa ? dado.toLower()
                                                                : dado;
        if (e->text() != esperado) erradas << QStringLiteral("%1: %2").arg(QLatin1String(nome), e->text());
    }
    return erradas;
}

} // namespace velmora::test
