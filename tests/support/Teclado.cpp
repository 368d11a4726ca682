/*
 * Moves the focus or presses Alt letters with simulated keys and judges the result by where the
 * controls stand in their window. The walks return controls in the order they took the focus; the
 * order checks take such a list and compare neighbouring pairs, first by rows and then by panels.
 * The Alt checks read the letter out of a caption, either to find two owners for one letter or to
 * press it and see what happened.
 */
#include "support/Teclado.h"

#include "support/TestKit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Both rectangles of a comparison go to window coordinates, as controls in different panels have
// positions relative to different parents.
QRect naJanela(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

QString nomeDe(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QStringList nomesDe(const QList<QWidget*>& ws) {
    QStringList r;
    for (const QWidget* w : ws)
        r << nomeDe(w);
    return r;
}

bool segueLeitura(const QWidget* antes, const QWidget* depois) {
    const QRect a = naJanela(antes);
    const QRect d = naJanela(depois);
    // Both directions are tested because heights differ: a field at y 10 to 29 has its middle at
    // 19 and a memo at 12 to 91 has its own at 51. The memo's middle misses the field, but the
    // field's lies within the memo, so they share a row.
    const bool mesmaLinha = (d.center().y() >= a.top() && d.center().y() <= a.bottom()) ||
                            (a.center().y() >= d.top() && a.center().y() <= d.bottom());
    if (mesmaLinha) return d.left() > a.left();
    return d.center().y() > a.center().y();
}

bool painelSeguinte(const QWidget* antes, const QWidget* depois) {
    QList<const QWidget*> deAntes;
    for (const QWidget* w = antes; w; w = w->parentWidget())
        deAntes << w;
    const QWidget* pd = depois;
    // Climbs from depois to the child of the nearest common ancestor. With edit A in panel L and
    // edit B in panel R of one window, deAntes is A, L, window; pd stops at R, i is 2 and pa is L.
    while (pd->parentWidget() && !deAntes.contains(pd->parentWidget()))
        pd = pd->parentWidget();
    const qsizetype i = deAntes.indexOf(pd->parentWidget());
    // An index of -1 means no common ancestor and 0 means antes contains depois. A control that
    // sits directly in the common ancestor has no panel, so only segueLeitura can accept it.
    if (i < 1 || pd == depois) return false;
    const QWidget* pa = deAntes[i - 1];
    if (pa == antes) return false;
    const QRect a = naJanela(pa);
    const QRect d = naJanela(pd);
    return d.left() >= a.right() && d.top() <= a.bottom() && a.top() <= d.bottom();
}

QString foraDeOrdem(const QList<QWidget*>& ordem) {
    for (qsizetype i = 1; i < ordem.size(); ++i)
        if (!segueLeitura(ordem[i - 1], ordem[i]) && !painelSeguinte(ordem[i - 1], ordem[i]))
            return nomeDe(ordem[i - 1]) + " -> " + nomeDe(ordem[i]);
    return {};
}

QString foraDeOrdemNaVolta(const QList<QWidget*>& volta) {
    // A chain C D A B breaks first at D to A, so it is turned to A B C D and read again from
    // there. That second reading also covers the joint from the last control to the first, and
    // reports a second break if there is one.
    for (qsizetype i = 1; i < volta.size(); ++i)
        if (!segueLeitura(volta[i - 1], volta[i]) && !painelSeguinte(volta[i - 1], volta[i]))
            return foraDeOrdem(volta.mid(i) + volta.mid(0, i));
    return {};
}

QList<QWidget*> caminha(QWidget* tela, QWidget* inicio, const std::function<bool(QWidget*)>& fim) {
    QList<QWidget*> visitados;
    inicio->setFocus();
    EXPECT_TRUE(waitFor([&] { return inicio->hasFocus(); })) << nomeDe(inicio).toStdString();
    for (int i = 0; i < 120; ++i) {
        QTest::keyClick(tela, Qt::Key_Tab);
        QWidget* atual = QApplication::focusWidget();
        if (!atual || atual == inicio || visitados.contains(atual)) break;
        visitados << atual;
        if (fim(atual)) break;
    }
    return visitados;
}

QList<QWidget*> caminhaComEnter(QWidget* tela, QWidget* inicio, const std::function<bool(QWidget*)>& fim) {
    QList<QWidget*> visitados;
    inicio->setFocus();
    EXPECT_TRUE(waitFor([&] { return inicio->hasFocus(); })) << nomeDe(inicio).toStdString();
    for (int i = 0; i < 120; ++i) {
        QWidget* atual = QApplication::focusWidget();
        if (!atual) break;
        const bool guardaEnter = qobject_cast<QAbstractItemView*>(atual) ||
                                 qobject_cast<QPlainTextEdit*>(atual) || qobject_cast<QTextEdit*>(atual);
        if (guardaEnter)
            QTest::keyClick(tela, Qt::Key_Tab);
        else
            QTest::keyClick(atual, Qt::Key_Return);
        // An Enter that moves nothing ends the walk too, since the focus is then on inicio or on a
        // control already in visitados.
        atual = QApplication::focusWidget();
        if (!atual || atual == inicio || visitados.contains(atual)) break;
        visitados << atual;
        if (fim(atual)) break;
    }
    return visitados;
}

QList<QWidget*> voltaCompleta(QWidget* tela, QWidget* inicio) {
    QList<QWidget*> ordem = caminha(tela, inicio, [](QWidget*) { return false; });
    ordem.prepend(inicio);
    return ordem;
}

QChar letraDe(const QString& texto) {
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != u'&') continue;
        // A doubled ampersand is a literal one and both are skipped: "A && &B" gives B. An
        // ampersand at the very end marks no letter.
        if (texto[i + 1] == u'&') {
            ++i;
            continue;
        }
        return texto[i + 1].toUpper();
    }
    return QChar();
}

QStringList conflitosVisiveis(QWidget* tela) {
    QMap<QChar, QStringList> donos;
    auto anota = [&](const QString& texto, const QString& dono) {
        if (const QChar l = letraDe(texto); !l.isNull()) donos[l] << dono;
    };
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(tela)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            anota(b->text(), nomeDe(b));
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            anota(l->text(), nomeDe(l->buddy()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            anota(g->title(), nomeDe(g));
        else if (auto* barra = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < barra->count(); ++i)
                anota(barra->tabText(i), barra->tabText(i).trimmed());
    }
    QStringList r;
    for (auto it = donos.cbegin(); it != donos.cend(); ++it)
        if (it->size() > 1) r << QString("%1: %2").arg(it.key(), it->join(", "));
    return r;
}

QStringList atalhosSemEfeito(QWidget* tela) {
    QStringList falhas;
    auto usavel = [&](QWidget* w) { return w && !w->isWindow() && w->isVisibleTo(tela) && w->isEnabled(); };
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (!usavel(w)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QChar l = letraDe(b->text());
            if (l.isNull()) continue;
            const QSignalBlocker semEfeito(b);
            altLetra(tela, char(l.unicode()));
            if (!b->isDown()) falhas << QString("%1: %2").arg(l, nomeDe(b));
            // The press ends on a timer; it must end before the signals come back.
            EXPECT_TRUE(waitFor([&] { return !b->isDown(); }));
        } else if (auto* r = qobject_cast<QLabel*>(w); r && usavel(r->buddy())) {
            const QChar l = letraDe(r->text());
            if (l.isNull()) continue;
            altLetra(tela, char(l.unicode()));
            QWidget* foco = QApplication::focusWidget();
            // A compound field may pass the focus to an editor inside it, which counts as reaching
            // the field.
            if (foco != r->buddy() && !r->buddy()->isAncestorOf(foco))
                falhas << QString("%1: %2").arg(l, nomeDe(r->buddy()));
        } else if (auto* barra = qobject_cast<QTabBar*>(w)) {
            const int antes = barra->currentIndex();
            for (int i = 0; i < barra->count(); ++i) {
                const QChar l = letraDe(barra->tabText(i));
                if (l.isNull() || !barra->isTabEnabled(i)) continue;
                altLetra(tela, char(l.unicode()));
                if (barra->currentIndex() != i)
                    falhas << QString("%1: %2").arg(l, barra->tabText(i).trimmed());
            }
            // Puts back the page shown at the start, so the controls checked next are on view as
            // before.
            barra->setCurrentIndex(antes);
        }
    }
    return falhas;
}

void altLetra(QWidget* tela, char letra) {
    QWidget* janela = tela->window();
    if (!janela->isActiveWindow()) {
        QApplication::setActiveWindow(janela);
        EXPECT_TRUE(waitFor([&] { return janela->isActiveWindow(); }));
    }
    // The letter becomes an offset from A: f is raised to F, 5 places on, which gives Qt::Key_F.
    // Digits work the same way, as Qt numbers these keys by their character codes.
    QTest::keyClick(janela->windowHandle(), Qt::Key(Qt::Key_A + (QChar(letra).toUpper().unicode() - 'A')),
                    Qt::AltModifier);
}

} // namespace velmora::test
