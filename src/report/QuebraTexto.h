#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace velmora {

// Multi-line texts of reports. Measured once, at a fine resolution with no hinting,
// so the lines come out the same whatever device the pages are painted on.

// The lines a text prints as in a box larguraMm wide: broken at its line breaks
// ("\n", "\r\n", "\r"), then wrapped between words; a word longer than the width is
// cut where it reaches it. Trailing blanks of a line and a line break that ends the
// text are dropped. An empty text is one empty line.
QStringList QuebraLinhas(const QString& texto, const QFont& fonte, double larguraMm);

// The distance between two lines of the font, in millimetres.
double AlturaLinhaMm(const QFont& fonte);

} // namespace velmora
