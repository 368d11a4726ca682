/*
 * Checks a money type held as a 64-bit count of ten-thousandths, so 1,2345 is raw 12345. Results
 * are compared through raw wherever rounding matters, since that shows the exact stored units.
 * Conversions from double, products and quotients round ties to even, while toString shows two
 * decimals and rounds halves away from zero. Arithmetic and construction throw when a result does
 * not fit; parse and scaleDecimal return an empty optional instead.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace velmora {
// Readable failures: "1.234,5000 (raw 12345000)".
void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString().toStdString() << " (raw " << m.raw() << ")";
}
} // namespace velmora

namespace {

using velmora::Money;
using velmora::Rounding;
using velmora::scaleDecimal;

// As money these limits are 922.337.203.685.477,5807 and -922.337.203.685.477,5808. The negative
// side reaches one unit further, which several overflow cases depend on.
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

struct FromDoubleCase {
    double value;
    std::int64_t raw;
};

// GoogleTest finds this overload through the parameter's type and prints the value; without it a
// failing case would be listed as raw bytes.
void PrintTo(const FromDoubleCase& c, std::ostream* os) {
    *os << c.value;
}

class MoneyFromDouble : public ::testing::TestWithParam<FromDoubleCase> {};

// 0.00015 is 1.5 units and goes to the even 2; 0.00025 is 2.5 units and also goes to 2. Rounding
// halves upward would give 3 for the second.
TEST_P(MoneyFromDouble, RoundsTiesToEvenOnTheDecimalValue) {
    EXPECT_EQ(Money(GetParam().value).raw(), GetParam().raw) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyFromDouble,
    ::testing::Values(
        // Ties decided on the decimal text, not on the binary expansion
        // (0.00015 is stored a little below, 0.00025 a little above).
        FromDoubleCase{0.00005, 0}, FromDoubleCase{0.00015, 2}, FromDoubleCase{0.00025, 2},
        FromDoubleCase{0.00035, 4}, FromDoubleCase{-0.00015, -2}, FromDoubleCase{-0.00025, -2},
        FromDoubleCase{1.00005, 10000}, FromDoubleCase{1.00015, 10002},
        // Not ties: nearest.
        FromDoubleCase{0.000051, 1}, FromDoubleCase{1.23456, 12346}, FromDoubleCase{-1.23454, -12345},
        FromDoubleCase{2.675, 26750}, FromDoubleCase{0.1 + 0.2, 3000}, FromDoubleCase{1e-20, 0},
        FromDoubleCase{0.0, 0}, FromDoubleCase{-0.0, 0}, FromDoubleCase{1e10, 100000000000000},
        FromDoubleCase{123456789.0123, 1234567890123},
        FromDoubleCase{900000000000000.0, 9000000000000000000}));

TEST(Money, FromDoubleOutOfRangeThrows) {
    // 1e15 would need 1e19 units, above the limit of about 9.22e18. Infinity and NaN have no unit
    // count and are reported by the same exception type.
    for (double v : {1e15, -1e15, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(Money{v}, std::overflow_error) << v;
}

TEST(Money, RawAndDoubleRoundTrip) {
    // A double carries 15 significant decimal digits faithfully, and the longest values here have
    // exactly 15. A raw value near the 64-bit limit would not be certain to come back the same.
    for (std::int64_t raw : {0LL, 1LL, -1LL, 12345LL, -99999999LL, 123456789012345LL, 999999999999999LL}) {
        const Money m = Money::fromRaw(raw);
        EXPECT_EQ(m.raw(), raw);
        EXPECT_EQ(Money(m.toDouble()), m) << raw;
    }
    EXPECT_DOUBLE_EQ(Money::fromRaw(12345).toDouble(), 1.2345);
}

TEST(Money, AdditionSubtractionAndNegationAreExactAndCheckOverflow) {
    // As units this is 1000 + 2000 = 3000, so it is exact, whereas 0.1 + 0.2 == 0.3 is false for
    // doubles.
    EXPECT_EQ(Money(0.1) + Money(0.2), Money(0.3));
    EXPECT_EQ(Money(10.5) - Money(20.25), Money(-9.75));
    EXPECT_EQ(-Money(3.5), Money(-3.5));
    Money m(1);
    m += Money(2);
    m -= Money(0.5);
    EXPECT_EQ(m, Money(2.5));
    EXPECT_THROW(Money::fromRaw(Int64Max) + Money::fromRaw(1), std::overflow_error);
    EXPECT_THROW(Money::fromRaw(Int64Min) - Money::fromRaw(1), std::overflow_error);
    // The negated value would be one above Int64Max, so even a plain sign change has to be
    // checked.
    EXPECT_THROW(-Money::fromRaw(Int64Min), std::overflow_error);
}

TEST(Money, IntegerProductsAndQuotients) {
    EXPECT_EQ(Money(1.25) * 3, Money(3.75));
    EXPECT_EQ(3 * Money(1.25), Money(3.75));
    EXPECT_EQ(Money(-2) * 4LL, Money(-8));
    // Int64Max / 2 + 1 is 2^62, and twice that is 2^63, exactly one unit too many.
    EXPECT_THROW(Money::fromRaw(Int64Max / 2 + 1) * 2, std::overflow_error);

    struct Case {
        std::int64_t raw;
        std::int64_t divisor;
        std::int64_t expected;
    };
    for (const Case& c : {
             Case{100000, 3, 33333}, // 3,33333... -> 3,3333
             Case{200000, 3, 66667}, // 6,66666... -> 6,6667
             Case{3, 2, 2},          // 1,5 units: tie to even 2
             Case{5, 2, 2},          // 2,5 units: tie to even 2
             Case{7, 2, 4},          // 3,5 units: tie to even 4
             Case{-3, 2, -2},        // symmetric
             Case{5, -2, -2},        //
             Case{Int64Min, -1, 0},  // overflows: checked below
         }) {
        // Dividing by -1 would give 2^63, which does not fit. The expected value 0 of this case is
        // only a filler and is never compared.
        if (c.raw == Int64Min) {
            EXPECT_THROW(Money::fromRaw(c.raw) / c.divisor, std::overflow_error);
            continue;
        }
        EXPECT_EQ((Money::fromRaw(c.raw) / c.divisor).raw(), c.expected) << c.raw << " / " << c.divisor;
    }
    // Division by zero has its own exception type, apart from the overflow_error of a result that
    // is too large.
    EXPECT_THROW(Money(1) / 0, std::domain_error);
    Money m(10);
    m *= 3;
    m /= 4;
    EXPECT_EQ(m, Money(7.5));
}

TEST(Money, ProductsRoundToFourDecimalsTiesToEven) {
    struct Case {
        Money a;
        Money b;
        std::int64_t expected;
    };
    // Raw values multiply to a scale of 10^8 and are brought back by 10^4: 12345 * 12345 =
    // 152399025, which is 15239.9025 units and rounds to 15240.
    for (const Case& c : {
             Case{Money(1.5), Money(0.0001), 2},       // 0,00015 -> 0,0002
             Case{Money(2.5), Money(0.0001), 2},       // 0,00025 -> 0,0002
             Case{Money(0.5), Money(0.0001), 0},       // 0,00005 -> 0
             Case{Money(-1.5), Money(0.0001), -2},     //
             Case{Money(12.34), Money(2), 246800},     //
             Case{Money(1.2345), Money(1.2345), 15240} // 1,52399025
         })
        EXPECT_EQ((c.a * c.b).raw(), c.expected) << c.a.toString().toStdString();
    // The product is 8.1e17, or 8.1e21 units, far above the 64-bit limit.
    EXPECT_THROW(Money(900000000) * Money(900000000), std::overflow_error);
}

TEST(Money, ProductWithDoubleUsesTheDecimalValueOfTheFactor) {
    struct Case {
        Money a;
        double factor;
        std::int64_t expected;
    };
    // Rounding happens once, on the product. Money(3) * 0.00005 is 1.5 units and gives 2; a factor
    // first rounded to four decimals would be 0. Likewise -100 * (1.0 / 3) gives -333333, where a
    // factor cut to 0.3333 would give -333300.
    for (const Case& c : {Case{Money(1), 0.00005, 0},    // tie -> 0
                          Case{Money(1), 0.00015, 2},    // tie -> 2 (0.00015 is held below the tie)
                          Case{Money(3), 0.00005, 2},    // 0,00015 -> 0,0002
                          Case{Money(100), 0.1, 100000}, // exactly 10
                          Case{Money(-100), 1.0 / 3, -333333}, Case{Money(19.99), 1.5, 299850}, //
                          Case{Money(-2), -0.25, 5000},                                         //
                          Case{Money(5), 0.0, 0},                                               //
                          Case{Money(7), 1e-30, 0},                                             //
                          Case{Money(2), 1e10, 200000000000000}})
        EXPECT_EQ((c.a * c.factor).raw(), c.expected) << c.factor;
    EXPECT_EQ((0.5 * Money(3)).raw(), 15000);
    // A huge factor is not refused as such, as 1e10 above shows; it is the result of 1e24 units
    // that does not fit.
    EXPECT_THROW(Money(1) * 1e20, std::overflow_error);
    EXPECT_THROW(Money(1) * std::numeric_limits<double>::infinity(), std::overflow_error);
}

TEST(Money, Comparisons) {
    EXPECT_LT(Money(-1), Money(0));
    // These two differ by one unit, the smallest difference the type can hold.
    EXPECT_LT(Money(0.0001), Money(0.0002));
    EXPECT_GT(Money(10), Money(9.9999));
    EXPECT_EQ(Money(), Money(0.0));
    EXPECT_NE(Money(1), Money(1.0001));
    EXPECT_LE(Money(2), Money(2));
}

struct FormatCase {
    std::int64_t raw;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.raw;
}

class MoneyFormat : public ::testing::TestWithParam<FormatCase> {};

// Half a cent is 50 units: raw 50 shows as 0,01, where ties to even would show 0,00. Display
// rounding thus differs from the rounding used in calculations.
TEST_P(MoneyFormat, UsesPtBrMask) {
    EXPECT_EQ(Money::fromRaw(GetParam().raw).toString(), QString::fromUtf8(GetParam().text));
}

// Int64Min cannot be negated in 64 bits, so formatting its digits needs care; its decimals ,5808
// are shown as ,58.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyFormat,
                         ::testing::Values(FormatCase{12345675000, "1.234.567,50"},
                                           FormatCase{-12345000, "-1.234,50"}, FormatCase{0, "0,00"},
                                           FormatCase{50, "0,01"}, // half away from zero
                                           FormatCase{49, "0,00"}, FormatCase{-50, "-0,01"}, //
                                           FormatCase{-49, "0,00"},                          // no "-0,00"
                                           FormatCase{9999950, "1.000,00"}, // carry into the thousands
                                           FormatCase{1000000, "100,00"}, FormatCase{10000000, "1.000,00"},
                                           FormatCase{1234560000, "123.456,00"},
                                           FormatCase{Int64Max, "922.337.203.685.477,58"},
                                           FormatCase{Int64Min, "-922.337.203.685.477,58"}));

// An empty raw means that parse must refuse the text.
struct ParseCase {
    const char* text;
    std::optional<std::int64_t> raw;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class MoneyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsPtBrText) {
    const auto m = Money::parse(QString::fromUtf8(GetParam().text));
    // Checked before the value is used: a case that wrongly parses, or wrongly fails to, stops
    // here instead of reading an empty optional.
    ASSERT_EQ(m.has_value(), GetParam().raw.has_value()) << GetParam().text;
    if (m) {
        EXPECT_EQ(m->raw(), *GetParam().raw) << GetParam().text;
    }
}

// Points are accepted only as complete groups of three, so 1.5 and 1234.567 are refused rather
// than read as decimals. Digits past the fourth decimal still count: 0,00025 is a tie and gives 2,
// but 0,000250001 lies above it and gives 3. The final case is one unit over the maximum, though
// the same digits with a minus sign fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyParse,
    ::testing::Values(
        ParseCase{"1.234,56", 12345600}, ParseCase{"-1.234,50", -12345000}, ParseCase{"1234,56", 12345600},
        ParseCase{"  12,5 ", 125000}, ParseCase{"0,0001", 1}, ParseCase{"+7", 70000}, ParseCase{",5", 5000},
        ParseCase{"1.234.567", 12345670000}, ParseCase{"0,00015", 2}, ParseCase{"0,00025", 2},
        ParseCase{"0,000250001", 3}, ParseCase{"-0,00015", -2},
        ParseCase{"922.337.203.685.477,5807", Int64Max}, ParseCase{"-922.337.203.685.477,5808", Int64Min},
        // Not numbers, wrong groups, out of range.
        ParseCase{"", std::nullopt}, ParseCase{"-", std::nullopt}, ParseCase{",", std::nullopt},
        ParseCase{"abc", std::nullopt}, ParseCase{"1,2,3", std::nullopt}, ParseCase{"1.23,00", std::nullopt},
        ParseCase{"1.5", std::nullopt}, ParseCase{"1234.567", std::nullopt}, ParseCase{".123", std::nullopt},
        ParseCase{"1..234", std::nullopt}, ParseCase{"1.234.", std::nullopt}, ParseCase{"1e5", std::nullopt},
        ParseCase{"12 34", std::nullopt}, ParseCase{"R$ 10,00", std::nullopt},
        ParseCase{"922.337.203.685.477,5808", std::nullopt}));

TEST(Money, FormatAndParseRoundTrip) {
    // Each raw value is a multiple of 100, since toString keeps two decimals: 12345 would print as
    // 1,23 and come back as 12300.
    for (std::int64_t raw : {0LL, 100LL, -100LL, 12345600LL, -98765432100LL, 9999999999900LL}) {
        const auto back = Money::parse(Money::fromRaw(raw).toString());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->raw(), raw);
    }
}

// expected is value times 10 to the power of decimals, rounded by mode, or empty when there is no
// such 64-bit integer.
struct ScaleCase {
    double value;
    int decimals;
    Rounding mode;
    std::optional<std::int64_t> expected;
};

TEST(ScaleDecimal, RoundsTheShortestDecimalText) {
    // 2.675 is held slightly below that value, so rounding its binary form would give 267; its
    // decimal text makes 267.5 and so 268. 2.665 gives 266.5, which goes to the even 266. 1e17
    // with two decimals needs 1e19 and does not fit. Negative decimals divide: 123.0 with -1 is
    // 12.3, giving 12.
    for (const ScaleCase& c : {
             ScaleCase{2.675, 2, Rounding::HalfAwayFromZero, 268},
             ScaleCase{-2.675, 2, Rounding::HalfAwayFromZero, -268},
             ScaleCase{2.665, 2, Rounding::HalfEven, 266},
             ScaleCase{2.675, 2, Rounding::HalfEven, 268},
             ScaleCase{2.679, 2, Rounding::TowardZero, 267},
             ScaleCase{-2.679, 2, Rounding::TowardZero, -267},
             ScaleCase{1234.5, 0, Rounding::HalfEven, 1234},
             ScaleCase{1e17, 2, Rounding::HalfEven, std::nullopt},
             ScaleCase{std::nan(""), 2, Rounding::HalfEven, std::nullopt},
             ScaleCase{123.0, -1, Rounding::HalfAwayFromZero, 12},
         })
        EXPECT_EQ(scaleDecimal(c.value, c.decimals, c.mode), c.expected) << c.value << " " << c.decimals;
}

} // namespace
