/*
 * Turns column values into the literal text that goes into script statements. Text forms first
 * clean the value (accents, line breaks, quotes) and then go through aspas, while decimal forms
 * round a Money and hand its raw count of 1/10000 to formata. Nothing here keeps state, so the
 * functions can be called in any order.
 */
#include "exchange/ValoresScript.h"

#include "core/Auxiliar.h"

namespace velmora::valor {

namespace {

QString aspas(const QString& v) {
    return u'\'' + v + u'\'';
}

QString semQuebras(QString v) {
    // The pair goes first, so that "a\r\nb" gives one blank and not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v;
}

// raw is a whole number of 1/10000; decimais digits shown (raw already rounded to them).
QString formata(std::int64_t raw, int decimais) {
    const bool negativo = raw < 0;
    // Magnitude as unsigned so that the smallest value does not overflow.
    std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t inteiro = m / 10000;
    std::uint64_t frac = m % 10000;
    QString out = QString::number(inteiro);
    if (decimais > 0) {
        // Drops the digits not shown: 10500 with two decimals has the fraction 500, which becomes
        // 5 and is padded to "05", giving "1.05".
        for (int i = decimais; i < 4; ++i)
            frac /= 10;
        out += u'.' + QString::number(frac).rightJustified(decimais, u'0');
    }
    // "-0.00" is not what a mask shows for a value that rounds to zero.
    const bool zero = inteiro == 0 && frac == 0;
    return negativo && !zero ? u'-' + out : out;
}

} // namespace

QString Numero(std::optional<std::int64_t> v) {
    return v ? QString::number(*v) : QStringLiteral("NULL");
}

QString Texto(const QString& v) {
    QString t = RemoveAcentos(v);
    // A quote left inside would end the literal early.
    t.remove(u'\'');
    return aspas(t);
}

QString TextoAparado(const QString& v) {
    return Texto(TiraEspacos(v));
}

QString TextoBruto(const QString& v) {
    return aspas(semQuebras(v));
}

QString TextoBrutoSemAspas(const QString& v) {
    QString t = semQuebras(v);
    t.remove(u'\'');
    return aspas(t);
}

QString Memo(const QString& v) {
    QString t = v;
    t.replace(u'\n', u' ');
    return Texto(t);
}

QString Decimal(std::optional<Money> v) {
    return formata(Arredonda(2, v.value_or(Money())).raw(), 2);
}

QString DecimalCortado(std::optional<Money> v, int casas) {
    // 1.239 is cut to 1.23 and the rounding in Decimal changes nothing more; Decimal alone would
    // give 1.24.
    return Decimal(TruncaDecimais(casas, v.value_or(Money())));
}

QString InteiroPreenchido(std::optional<Money> v) {
    const std::int64_t raw = Arredonda(0, v.value_or(Money())).raw();
    // Padded without the sign, which is added afterwards: -7 gives "-0007".
    const QString digitos = formata(raw < 0 ? -raw : raw, 0).rightJustified(4, u'0');
    return raw < 0 ? u'-' + digitos : digitos;
}

QString Data(const QDate& v) {
    // Month first: 5 March 2024 is '03/05/2024'.
    return aspas(v.isValid() ? v.toString(QStringLiteral("MM/dd/yyyy")) : QStringLiteral("12/30/1899"));
}

} // namespace velmora::valor
