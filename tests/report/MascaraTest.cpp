/*
 * Checks FormataMascara, which turns a variant and a mask into the printed text, against a table
 * of values and results. A second test compares its money output with Money::toString() for the
 * same raw amounts, so the two roundings cannot drift apart.
 */
#include "report/Mascara.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct CasoMascara {
    QVariant valor;
    QString mascara;
    QString esperado;
};

const QString MascaraDinheiro = QStringLiteral("###,###,##0.00");

} // namespace

TEST(Mascara, FormataValoresPelaMascara) {
    // Masks use a dot for decimals and a comma for grouping, while the output has them the other
    // way round. Money holds four decimals: raw 12345678 is 1234.5678 and prints as "1.234,57".
    // The percent sign is plain text, so 12.345 gives "12,35%" with no scaling. An empty mask
    // picks a format by the value's type.
    const std::vector<CasoMascara> casos = {
        {1234567.5, MascaraDinheiro, "1.234.567,50"},
        {0.0, MascaraDinheiro, "0,00"},
        {0.4, MascaraDinheiro, "0,40"},
        {-1234.5, MascaraDinheiro, "-1.234,50"},
        {999.995, MascaraDinheiro, "1.000,00"},
        {0.005, MascaraDinheiro, "0,01"},   // ties go away from zero
        {-0.005, MascaraDinheiro, "-0,01"}, // on both sides
        {-0.004, MascaraDinheiro, "0,00"},  // no "-0,00"
        {2.675, MascaraDinheiro, "2,68"},   // taken as the decimal it reads as
        {QVariant::fromValue(Money::fromRaw(12345678)), MascaraDinheiro, "1.234,57"},
        {QVariant::fromValue(Money::fromRaw(-50)), MascaraDinheiro, "-0,01"},
        {qint64(123456789012), MascaraDinheiro, "123.456.789.012,00"},
        {QStringLiteral("1234.5"), MascaraDinheiro, "1.234,50"},
        {1234.5, "#,##0.000", "1.234,500"},
        {1234.5, "0.00", "1234,50"},
        {1234.5, "0.##", "1234,5"},
        {1234.0, "0.##", "1234"},
        {7, "0000", "0007"},
        {0.5, "#.00", ",50"},
        {12.345, "##0.00%", "12,35%"},
        {1234.5, "R$ ###,##0.00", "R$ 1.234,50"},
        {1.23456, "0.00000", "1,23456"},
        {QDate(2024, 3, 5), "dd/mm/yyyy", "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "dd/mm/yyyy hh:nn", "05/03/2024 14:07"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "dd/mm/yyyy", "05/03/2024"},
        {QStringLiteral("2024-03-05"), "dd/mm/yyyy", "05/03/2024"},
        {QDate(2024, 3, 5), "", "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 30)), "", "05/03/2024 09:30"},
        {QVariant::fromValue(Money::fromRaw(15000)), "", "1,50"},
        {QStringLiteral("José"), "", "José"},
        {QStringLiteral("abc"), MascaraDinheiro, "abc"}, // not a number: shown as it is
        {QVariant(), MascaraDinheiro, ""},
        {QVariant(QMetaType::fromType<double>()), MascaraDinheiro, ""}, // SQL NULL
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataMascara(c.valor, c.mascara), c.esperado)
            << c.valor.toString().toStdString() << " / " << c.mascara.toStdString();
}

// The money mask must print exactly what the money type prints everywhere else.
TEST(Mascara, MascaraDeDinheiroIgualAoMoney) {
    // 49, 50 and 51 stand on both sides of half a cent, where rounding turns. The largest value
    // exceeds 2^53, so a detour through double could lose its last digits.
    for (std::int64_t raw : {0LL, 1LL, 49LL, 50LL, 51LL, 149LL, 150LL, 9999LL, 12345678LL, -12345678LL, -50LL,
                             999999995000LL, 123456789012345678LL})
        EXPECT_EQ(FormataMascara(QVariant::fromValue(Money::fromRaw(raw)), MascaraDinheiro),
                  Money::fromRaw(raw).toString())
            << raw;
}
