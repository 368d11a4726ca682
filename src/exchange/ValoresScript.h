#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// The value forms of the exchange scripts: how both writers put a column's value into
// a statement. Decimals are exact amounts, written with "." whatever the locale.
namespace velmora::valor {

// Digits with a leading minus when negative; an empty value is NULL.
QString Numero(std::optional<std::int64_t> v);
// Accents removed (and with them every quote), in single quotes.
QString Texto(const QString& v);
// As Texto, blanks at both ends removed first.
QString TextoAparado(const QString& v);
// As stored, in single quotes. A line break would end the statement's line, so each
// one becomes a blank.
QString TextoBruto(const QString& v);
// As TextoBruto, every single quote removed.
QString TextoBrutoSemAspas(const QString& v);
// Line feeds to blanks, then accents removed (carriage returns go with them).
QString Memo(const QString& v);
// "##0.00": rounded half away from zero to two decimals; an empty value is 0.00.
QString Decimal(std::optional<Money> v);
// Cut toward zero to casas decimals, then written as Decimal.
QString DecimalCortado(std::optional<Money> v, int casas = 2);
// "0000": rounded to a whole number, at least four digits.
QString InteiroPreenchido(std::optional<Money> v);
// 'mm/dd/yyyy'; an empty date is the zero date 12/30/1899.
QString Data(const QDate& v);

} // namespace velmora::valor
