/*
 * Walks a screen tab page by tab page and measures each visible single-line field against the
 * width LarguraPrevista gives for it. ConfereLarguras picks the fields with campoDeLinha and hands
 * them to confereCampo, which applies the limits that suit the field: mask, text length, list or
 * number. Tabs are switched during the walk and put back afterwards.
 */
#include "support/ConfereLarguras.h"

#include "ui/LarguraCampos.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The frame, margins and arrow a field draws around its text.
constexpr int kMoldura = 40;
constexpr int kMargem = 4;

// The line edit inside a spin box or combo box is skipped because its parent is the field being
// sized; anything at any depth inside an item view is skipped as well.
bool campoDeLinha(const QWidget* w) {
    const QWidget* pai = w->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(pai) || qobject_cast<const QComboBox*>(pai)) return false;
    for (const QWidget* p = pai; p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The text a masked field shows when full.
QString textoDaMascara(const QLineEdit* ed) {
    QString m = ed->inputMask();
    // A mask may end in ";" and its blank character, which are not shown: in "99/99;_" the ";" is
    // at 5 and the size is 7, so "99/99" remains.
    const int blank = m.lastIndexOf(';');
    if (blank >= 0 && blank == m.size() - 2) m.truncate(blank);
    QString r;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (QStringLiteral("<>!").contains(c)) continue;
        // A backslash makes the next character literal, so that one is copied as it is and stepped
        // over.
        if (c == '\\' && i + 1 < m.size()) {
            r += m.at(++i);
            continue;
        }
        // Letters and digits of the mask become "0" and separators stay, so "99/99" measures as
        // "00/00".
        r += c.isLetterOrNumber() ? QChar('0') : c;
    }
    return r;
}

void confereCampo(QWidget* w) {
    SCOPED_TRACE(w->objectName().toStdString());
    const int prevista = LarguraPrevista(w);
    // A failed ASSERT leaves this field only; the walk goes on with the next one.
    ASSERT_GE(prevista, 0) << "not sized by the rule";
    const QFontMetrics fm = w->fontMetrics();
    if (prevista == 0) {
        // Only a long text stretches.
        const auto* ed = qobject_cast<QLineEdit*>(w);
        ASSERT_NE(ed, nullptr) << "a list or number field stretching";
        EXPECT_TRUE(ed->inputMask().isEmpty()) << "a masked field stretching";
        EXPECT_GE(ed->maxLength(), kTextoLongo) << "a short text stretching";
        return;
    }
    EXPECT_LE(w->width(), prevista + kMargem);
    if (const auto* ed = qobject_cast<QLineEdit*>(w)) {
        if (!ed->inputMask().isEmpty()) {
            EXPECT_LE(w->width(), fm.horizontalAdvance(textoDaMascara(ed)) + kMoldura);
            EXPECT_GE(w->width(), fm.horizontalAdvance(textoDaMascara(ed)));
        } else if (ed->maxLength() < kTextoLongo) {
            // A maxLength of 10 allows 12 average characters, unless kLimiteNome + 1 is smaller.
            const int letras = std::min(ed->maxLength() + 2, kLimiteNome + 1);
            EXPECT_LE(w->width(), fm.averageCharWidth() * letras + kMoldura);
        }
    }
    if (qobject_cast<QComboBox*>(w)) EXPECT_LE(w->width(), fm.averageCharWidth() * 31 + kMoldura);
    if (qobject_cast<QAbstractSpinBox*>(w))
        EXPECT_LE(w->width(), fm.horizontalAdvance(QStringLiteral("999.999.999,99")) + kMoldura);
}

} // namespace

void ConfereLarguras(QWidget* tela) {
    QList<QTabWidget*> abas = tela->findChildren<QTabWidget*>();
    QList<int> antes;
    for (QTabWidget* a : abas)
        antes << a->currentIndex();
    // Each page is looked at while it is shown.
    auto confereVisiveis = [&] {
        // Pending layout events have to run first, or the widths would be those from before the
        // page changed.
        QApplication::processEvents();
        for (QWidget* w : tela->findChildren<QWidget*>())
            if (w->isVisibleTo(tela) && campoDeLinha(w)) confereCampo(w);
    };
    // Covers screens without tabs, for which the loop below does nothing.
    confereVisiveis();
    for (QTabWidget* a : abas)
        for (int i = 0; i < a->count(); ++i) {
            a->setCurrentIndex(i);
            confereVisiveis();
        }
    for (int i = 0; i < abas.size(); ++i)
        abas[i]->setCurrentIndex(antes[i]);
}

} // namespace velmora::test
