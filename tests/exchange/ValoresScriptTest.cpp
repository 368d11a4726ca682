/*
 * Pins the exact text that the value forms put into a script line for texts, numbers, amounts and
 * dates. Inputs are built directly or parsed by m from amounts with a decimal comma, and the
 * results are compared character by character. A second test repeats two amounts under other
 * default locales, because the script needs a decimal point whatever the user's settings are.
 */
#include "exchange/ValoresScript.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The result of parse is dereferenced unchecked, so the text must be a valid amount. Returning an
// optional lets the same forms also be given nullopt.
std::optional<Money> m(const char* pt) {
    return *Money::parse(QString::fromUtf8(pt));
}

TEST(ValoresScript, EveryForm) {
    struct Case {
        const char* nome;
        QString escrito;
        const char* esperado;
    };
    // Rounding goes half away from zero, so -10,555 becomes -10.56, and a result of zero carries
    // no minus sign. Cutting drops digits instead: 1,2355 cut to three decimals is 1.235, which is
    // then rounded to 1.24 when written with two. Padding counts digits without the sign, giving
    // -0005. An empty number is NULL, but an empty amount is 0.00. The plain raw form leaves inner
    // quotes alone, while the stripped one removes them.
    const Case cases[] = {
        {"number", valor::Numero(42), "42"},
        {"negative number", valor::Numero(-7), "-7"},
        {"empty number is NULL", valor::Numero(std::nullopt), "NULL"},
        {"text without accents", valor::Texto(QStringLiteral("Conceição")), "'Conceicao'"},
        {"text loses its quotes", valor::Texto(QStringLiteral("D'Ávila \"X\"")), "'DAvila X'"},
        {"text: letters the table forgets map too", valor::Texto(QStringLiteral("Pêra Ü")), "'Pera U'"},
        {"text drops colon and backslash", valor::Texto(QStringLiteral("a:b\\c")), "'abc'"},
        {"empty text", valor::Texto(QString()), "''"},
        {"trimmed text", valor::TextoAparado(QStringLiteral("  São Paulo  ")), "'Sao Paulo'"},
        {"raw text as stored", valor::TextoBruto(QStringLiteral("Ação D'x")), "'Ação D'x'"},
        {"raw text keeps one line", valor::TextoBruto(QStringLiteral("a\r\nb\nc")), "'a b c'"},
        {"stripped raw text", valor::TextoBrutoSemAspas(QStringLiteral("C:\\Logo D'x.jpg")),
         "'C:\\Logo Dx.jpg'"},
        {"memo of three lines", valor::Memo(QStringLiteral("linha 1\r\nlinha 2\nlinha ç")),
         "'linha 1 linha 2 linha c'"},
        {"decimal", valor::Decimal(m("1234,5")), "1234.50"},
        {"decimal rounded", valor::Decimal(m("10,559")), "10.56"},
        {"decimal half away from zero", valor::Decimal(m("-10,555")), "-10.56"},
        {"decimal negative", valor::Decimal(m("-0,5")), "-0.50"},
        {"decimal that rounds to zero", valor::Decimal(m("-0,004")), "0.00"},
        {"empty decimal", valor::Decimal(std::nullopt), "0.00"},
        {"large decimal without grouping", valor::Decimal(m("1234567,891")), "1234567.89"},
        {"cut decimal", valor::DecimalCortado(m("10,559")), "10.55"},
        {"cut decimal exact", valor::DecimalCortado(m("10,55")), "10.55"},
        {"cut decimal negative", valor::DecimalCortado(m("-10,559")), "-10.55"},
        {"cut to three, written with two", valor::DecimalCortado(m("1,2355"), 3), "1.24"},
        {"padded whole number", valor::InteiroPreenchido(m("12")), "0012"},
        {"padded whole number rounded", valor::InteiroPreenchido(m("12,5")), "0013"},
        {"padded wider than four", valor::InteiroPreenchido(m("123456")), "123456"},
        {"padded negative", valor::InteiroPreenchido(m("-5")), "-0005"},
        {"date month first", valor::Data(QDate(2024, 3, 7)), "'03/07/2024'"},
        {"empty date", valor::Data(QDate()), "'12/30/1899'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.escrito, QString::fromUtf8(c.esperado)) << c.nome;
}

TEST(ValoresScript, DecimalPointWhateverTheLocale) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end.
    // Otherwise later tests would run under the German one.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(valor::Decimal(m("1234,5")), QStringLiteral("1234.50"));
    QLocale::setDefault(QLocale(QLocale::German));
    // Both locales use a decimal comma. The value also shows that the cut happens before
    // formatting: rounding would have given 1.00.
    EXPECT_EQ(valor::DecimalCortado(m("0,999")), QStringLiteral("0.99"));
    QLocale::setDefault(antes);
}

} // namespace
} // namespace velmora
