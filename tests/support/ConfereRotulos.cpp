/*
 * Goes through the visible labels that are not rich text and fails for each one with a single "&"
 * and no buddy.
 */
#include "support/ConfereRotulos.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace velmora::test {

void ConfereRotulos(QWidget* tela) {
    for (QLabel* rotulo : tela->findChildren<QLabel*>()) {
        if (!rotulo->isVisibleTo(tela) || rotulo->textFormat() == Qt::RichText) continue;
        const QString t = rotulo->text();
        // Doubled ampersands are removed first, so "A && B" passes while "&Nome" needs a buddy.
        if (QString(t).remove(QStringLiteral("&&")).contains(QLatin1Char('&')))
            EXPECT_NE(rotulo->buddy(), nullptr) << "shows a bare \"&\": " << t.toStdString();
    }
}

} // namespace velmora::test
