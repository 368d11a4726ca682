/*
 * Formats a value through a mask. FormataMascara handles nulls and the empty mask itself, then
 * ehMascaraData chooses between formataData, which translates the mask for Qt, and formataNumero,
 * which cuts it into prefix, number and suffix and gets a rounded integer from escalado. Numeric
 * masks use a comma to group and a dot for decimals, while the output uses them the other way
 * round. Text that cannot be read as a date or number comes back as it is.
 */
#include "report/Mascara.h"

#include "core/Money.h"

#include <QDate>
#include <QDateTime>

#include <cstdlib>

namespace velmora {

namespace {

bool ehMascaraData(const QString& mascara) {
    bool temLetra = false;
    for (QChar c : mascara) {
        // One digit placeholder anywhere makes the mask numeric, whatever letters its prefix
        // holds.
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) return false;
        if (QStringLiteral("dmyhns").contains(c.toLower())) temLetra = true;
    }
    return temLetra;
}

// The legacy masks write months "mm" and minutes "nn"; Qt writes "MM" and "mm".
QString formatoQt(const QString& mascara) {
    // For example, "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:mm".
    QString f;
    for (QChar c : mascara) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('m'))
            f += QLatin1Char('M');
        else if (l == QLatin1Char('n'))
            f += QLatin1Char('m');
        else if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
                 l == QLatin1Char('s'))
            f += l;
        else
            f += c;
    }
    return f;
}

QString formataData(const QVariant& valor, const QString& mascara) {
    const QString f = formatoQt(mascara);
    if (valor.metaType().id() == QMetaType::QDate) return valor.toDate().toString(f);
    if (valor.metaType().id() == QMetaType::QDateTime) return valor.toDateTime().toString(f);
    const QString texto = valor.toString();
    const QDateTime dt = QDateTime::fromString(texto, Qt::ISODate);
    if (dt.isValid()) return dt.toString(f);
    const QDate d = QDate::fromString(texto, Qt::ISODate);
    return d.isValid() ? d.toString(f) : texto;
}

// The value as a count of 1/10^casas, rounded half away from zero. Amounts pass
// through Money so that a report shows what the money routines compute.
std::optional<std::int64_t> escalado(const QVariant& valor, int casas) {
    std::optional<Money> m;
    if (valor.metaType() == QMetaType::fromType<Money>()) {
        m = valor.value<Money>();
    } else {
        bool ok = false;
        const double d = valor.metaType().id() == QMetaType::QString
                             ? valor.toString().trimmed().toDouble(&ok)
                             : valor.toDouble(&ok);
        if (!ok) return std::nullopt;
        // Passing through Money would cut the value to four decimals.
        if (casas > 4) return scaleDecimal(d, casas, Rounding::HalfAwayFromZero);
        try {
            m = Money(d);
        } catch (const std::exception&) {
            return scaleDecimal(d, casas, Rounding::HalfAwayFromZero);
        }
    }
    // raw() counts ten-thousandths, so two decimals give a divisor of 100.
    std::int64_t divisor = 1;
    for (int i = casas; i < 4; ++i)
        divisor *= 10;
    if (casas > 4) {
        std::int64_t fator = 1;
        for (int i = 4; i < casas; ++i)
            fator *= 10;
        return m->raw() * fator;
    }
    const std::int64_t raw = m->raw();
    const std::int64_t q = raw / divisor;
    const std::int64_t r = raw % divisor;
    // With two decimals, raw 123450 gives q 1234 and r 50; 50 * 2 reaches 100, so the result is
    // 1235, and -123450 gives -1235.
    if (std::llabs(r) * 2 >= divisor) return raw < 0 ? q - 1 : q + 1;
    return q;
}

QString formataNumero(const QVariant& valor, const QString& mascara) {
    qsizetype primeiro = -1, ultimo = -1;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            if (primeiro < 0) primeiro = i;
            ultimo = i;
        }
    }
    // Without a placeholder the mask itself is the text and the value is not shown.
    if (primeiro < 0) return mascara;
    // For "R$ #,##0.00" the prefix is "R$ " and the core "#,##0.00": two decimals, both required,
    // at least one integer digit, grouped. -1234.5 scales to -123450 and prints as "R$ -1.234,50".
    const QString prefixo = mascara.left(primeiro);
    const QString sufixo = mascara.mid(ultimo + 1);
    const QString nucleo = mascara.mid(primeiro, ultimo - primeiro + 1);
    const qsizetype ponto = nucleo.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? nucleo : nucleo.left(ponto);
    const QString decimal = ponto < 0 ? QString() : nucleo.mid(ponto + 1);

    const int casas = static_cast<int>(decimal.count(QLatin1Char('0')) + decimal.count(QLatin1Char('#')));
    const int casasMinimas = static_cast<int>(decimal.count(QLatin1Char('0')));
    const int digitosMinimos = static_cast<int>(inteira.count(QLatin1Char('0')));
    const bool agrupa = inteira.contains(QLatin1Char(','));

    const auto n = escalado(valor, casas);
    if (!n) return valor.toString();
    const bool negativo = *n < 0;
    const auto magnitude = static_cast<std::uint64_t>(negativo ? -*n : *n);
    std::uint64_t potencia = 1;
    for (int i = 0; i < casas; ++i)
        potencia *= 10;

    QString digitos = QString::number(magnitude / potencia);
    // "#.00" shows 0.5 as ",50"; a 0 in the integer part of the mask keeps the zero, as in "0,50".
    if (digitos == QLatin1String("0") && digitosMinimos == 0) digitos.clear();
    while (digitos.size() < digitosMinimos)
        digitos.prepend(QLatin1Char('0'));
    QString parteInteira;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // Groups count from the right: 1234567 gets dots before indexes 1 and 4.
        if (agrupa && i > 0 && (digitos.size() - i) % 3 == 0) parteInteira += QLatin1Char('.');
        parteInteira += digitos[i];
    }
    // Padding keeps the leading zeros of the remainder: 5 with two decimals is "05".
    QString parteDecimal =
        casas > 0 ? QStringLiteral("%1").arg(magnitude % potencia, casas, 10, QLatin1Char('0')) : QString();
    // Only the places beyond the mask's zeros may drop: "0.0##" prints 1.5 as "1,5" and 2 as
    // "2,0".
    while (parteDecimal.size() > casasMinimas && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);

    QString texto = parteInteira;
    if (!parteDecimal.isEmpty()) texto += QLatin1Char(',') + parteDecimal;
    if (negativo && magnitude != 0) texto.prepend(QLatin1Char('-'));
    return prefixo + texto + sufixo;
}

} // namespace

QString FormataMascara(const QVariant& valor, const QString& mascara) {
    // A null prints as blank, not as zero.
    if (!valor.isValid() || valor.isNull()) return {};
    if (mascara.isEmpty()) {
        if (valor.metaType().id() == QMetaType::QDate)
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (valor.metaType().id() == QMetaType::QDateTime)
            return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        if (valor.metaType() == QMetaType::fromType<Money>()) return valor.value<Money>().toString();
        return valor.toString();
    }
    if (ehMascaraData(mascara)) return formataData(valor, mascara);
    return formataNumero(valor, mascara);
}

} // namespace velmora
