#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

// Formats a field's value by a display mask, in the pt-BR forms reports use.
//  - numeric masks in the legacy picture syntax: "###,###,##0.00", "#,##0.000", "0000",
//    "##0.00%": "0" is a digit always shown, "#" a digit shown when significant, ","
//    in the whole part asks for "." thousands groups, "." marks the decimal comma;
//    text before the first and after the last digit place is copied. Amounts round
//    half away from zero at the mask's decimals, as Money::toString does.
//  - date masks made of d, m, y, h, n (minutes) and s: "dd/mm/yyyy", "dd/mm/yyyy hh:nn".
//  - an empty mask: dates as dd/mm/yyyy, date-times as dd/mm/yyyy hh:nn, the rest as text.
// A null or invalid value gives an empty text; a value that is not a number under a
// numeric mask is shown unformatted.
QString FormataMascara(const QVariant& valor, const QString& mascara);

} // namespace velmora
