/*
 * Does decimal arithmetic on whole numbers. A double is first read as decimal digits and a power
 * of ten; 128-bit magnitudes are then scaled and rounded without their sign, and signedResult puts
 * the sign back and checks the 64-bit range. A result out of range travels as an empty optional
 * until checked() turns it into an exception, while scaleDecimal and parse hand the empty result
 * to their caller. Sums and whole-number products use the compiler's overflow checks instead.
 */
#include "core/Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace velmora {

namespace {

using Int128 = __int128;

constexpr Int128 Int64Max = std::numeric_limits<std::int64_t>::max();
// |INT64_MIN|: the largest magnitude a negative result may have.
constexpr Int128 Int64NegLimit = Int64Max + 1;
constexpr int MaxPow10 = 38; // 10^38 < 2^127

Int128 pow10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The double as digits × 10^exponent, from its shortest round-trip text.
struct Decimal {
    bool negative = false;
    std::uint64_t digits = 0; // at most 17 digits
    int exponent = 0;
};

// The value must be finite, since the letters of "inf" would be read as digits. 0.00015 is written
// "1.5e-04": digits 15, one of them after the point, so the exponent is -4 - 1 = -5.
Decimal shortestDecimal(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const char* end = res.ptr;
    Decimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int fractionDigits = 0;
    bool inFraction = false;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
        if (inFraction) ++fractionDigits;
    }
    int exp = 0;
    if (p != end) {
        ++p;
        // from_chars does not accept a leading "+".
        if (*p == '+') ++p;
        std::from_chars(p, end, exp);
    }
    d.exponent = exp - fractionDigits;
    return d;
}

// Rounds the non-negative quotient n / den (den > 0) by mode.
Int128 roundedQuotient(Int128 n, Int128 den, Rounding mode) {
    Int128 q = n / den;
    Int128 r = n % den;
    switch (mode) {
    case Rounding::HalfEven:
        // Doubling the remainder keeps the test for half in whole numbers. With den 10, 25 is a
        // tie and stays at the even 2, while 35 goes up to 4.
        if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
        break;
    case Rounding::HalfAwayFromZero:
        if (2 * r >= den) ++q;
        break;
    case Rounding::TowardZero:
        break;
    }
    return q;
}

// magnitude × 10^shift, rounded by mode; empty when the magnitude exceeds limit.
// magnitude must stay below 2^121 so the comparisons below cannot overflow.
std::optional<Int128> shifted(Int128 magnitude, int shift, Rounding mode, Int128 limit) {
    if (magnitude == 0) return Int128{0};
    if (shift >= 0) {
        if (shift > MaxPow10) return std::nullopt;
        Int128 p = pow10(shift);
        // Dividing the limit, not multiplying the magnitude, keeps the test itself from
        // overflowing.
        if (magnitude > limit / p) return std::nullopt;
        return magnitude * p;
    }
    // A quotient by more than 10^38 of a magnitude below 2^121 (< 10^37) is less than
    // half a unit, so it rounds to 0 in every mode.
    if (-shift > MaxPow10) return Int128{0};
    Int128 q = roundedQuotient(magnitude, pow10(-shift), mode);
    // Tested after rounding, which can lift the quotient past the limit.
    if (q > limit) return std::nullopt;
    return q;
}

std::optional<std::int64_t> signedResult(std::optional<Int128> magnitude, bool negative) {
    if (!magnitude) return std::nullopt;
    if (negative) {
        if (*magnitude > Int64NegLimit) return std::nullopt;
        // Negated while still 128 bits wide, so 2^63 becomes INT64_MIN without overflow.
        return static_cast<std::int64_t>(-*magnitude);
    }
    if (*magnitude > Int64Max) return std::nullopt;
    return static_cast<std::int64_t>(*magnitude);
}

// The operators pass an empty value here on purpose, to raise their overflow error.
Money checked(std::optional<std::int64_t> raw) {
    if (!raw) throw std::overflow_error("valor fora da faixa do tipo monetário");
    return Money::fromRaw(*raw);
}

// Widened before negating, because -INT64_MIN does not fit 64 bits.
Int128 magnitudeOf(std::int64_t v) {
    return v < 0 ? -static_cast<Int128>(v) : static_cast<Int128>(v);
}

} // namespace

std::optional<std::int64_t> scaleDecimal(double value, int decimals, Rounding mode) {
    if (!std::isfinite(value)) return std::nullopt;
    Decimal d = shortestDecimal(value);
    // The limit is the negative side's 2^63; signedResult still turns that down for a positive
    // value. 0.00015 at four decimals has shift -1: 15 / 10 is 1 with 5 left, a tie that goes to
    // the even 2.
    return signedResult(shifted(d.digits, d.exponent + decimals, mode, Int64NegLimit), d.negative);
}

Money::Money(double value) : raw_(checked(scaleDecimal(value, 4, Rounding::HalfEven)).raw()) {}

// Counts beyond 2^53 may lose their last digits in the double.
double Money::toDouble() const {
    return static_cast<double>(raw_) / static_cast<double>(Scale);
}

Money Money::operator+(Money other) const {
    std::int64_t r;
    if (__builtin_add_overflow(raw_, other.raw_, &r)) return checked(std::nullopt);
    return fromRaw(r);
}

Money Money::operator-(Money other) const {
    std::int64_t r;
    if (__builtin_sub_overflow(raw_, other.raw_, &r)) return checked(std::nullopt);
    return fromRaw(r);
}

// Subtracting from zero brings the overflow check along: negating the smallest count throws.
Money Money::operator-() const {
    return Money() - *this;
}

Money Money::timesInteger(std::int64_t factor) const {
    std::int64_t r;
    if (__builtin_mul_overflow(raw_, factor, &r)) return checked(std::nullopt);
    return fromRaw(r);
}

Money Money::dividedBy(std::int64_t divisor) const {
    if (divisor == 0) throw std::domain_error("divisão de valor monetário por zero");
    // Rounding magnitudes treats both signs alike: raw 5 and -5 divided by 2 give 2 and -2.
    Int128 q = roundedQuotient(magnitudeOf(raw_), magnitudeOf(divisor), Rounding::HalfEven);
    return checked(signedResult(q, (raw_ < 0) != (divisor < 0)));
}

Money Money::operator*(Money other) const {
    // Both magnitudes are below 2^63, so the product fits 126 bits.
    Int128 product = magnitudeOf(raw_) * magnitudeOf(other.raw_);
    // The product carries the scale twice, so it is divided out once: 1.5 × 0.5 is 15000 × 5000 =
    // 75000000, which gives raw 7500.
    Int128 q = roundedQuotient(product, Scale, Rounding::HalfEven);
    return checked(signedResult(q, (raw_ < 0) != (other.raw_ < 0)));
}

Money Money::operator*(double factor) const {
    if (!std::isfinite(factor)) return checked(std::nullopt);
    // The factor's digits are multiplied exactly and rounding happens once, at the end: raw 5
    // times 0.1 is 5 × 1 with exponent -1, a tie that goes to 0.
    Decimal d = shortestDecimal(factor);
    // Below 2^63 × 10^17 < 2^120.
    Int128 product = magnitudeOf(raw_) * static_cast<Int128>(d.digits);
    return checked(signedResult(shifted(product, d.exponent, Rounding::HalfEven, Int64NegLimit),
                                (raw_ < 0) != d.negative && product != 0));
}

QString Money::toString() const {
    // Raw 12345675 is 123456.75 cents, rounded to 123457 and shown as "1.234,57".
    Int128 cents = roundedQuotient(magnitudeOf(raw_), 100, Rounding::HalfAwayFromZero);
    auto whole = static_cast<std::uint64_t>(cents / 100);
    auto fraction = static_cast<int>(cents % 100);

    QString digits = QString::number(whole);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: in "1234567" before indexes
        // 1 and 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    QString text = grouped + QLatin1Char(',') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    // The sign follows the rounded cents: raw -40 shows "0,00", raw -50 shows "-0,01".
    if (raw_ < 0 && cents != 0) text.prepend(QLatin1Char('-'));
    return text;
}

std::optional<Money> Money::parse(const QString& text) {
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }

    // Whole part: plain digits, or groups of three after the first when "." is used.
    Int128 whole = 0;
    int wholeDigits = 0;
    int groupDigits = 0;
    bool grouped = false;
    for (; i < s.size() && s[i] != QLatin1Char(','); ++i) {
        QChar c = s[i];
        if (c == QLatin1Char('.')) {
            // The first group has one to three digits, later ones exactly three: "1234.567" stops
            // here, "12.34" at the test after the loop.
            if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        whole = whole * 10 + (c.unicode() - '0');
        // Tested at each digit, so a long text cannot overflow the 128 bits.
        if (whole > Int64NegLimit) return std::nullopt;
        ++wholeDigits;
        ++groupDigits;
    }
    if (grouped && groupDigits != 3) return std::nullopt;

    // Decimals: every digit counts toward the rounding, kept as fraction / 10^fractionDigits.
    Int128 fraction = 0;
    int fractionDigits = 0;
    bool sticky = false; // a non-zero digit beyond what the fraction can hold
    if (i < s.size()) {
        ++i; // the ","
        for (; i < s.size(); ++i) {
            QChar c = s[i];
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            // Thirty digits fit 128 bits with room for the doubling below; later ones can matter
            // only by breaking a tie.
            if (fractionDigits < 30) {
                fraction = fraction * 10 + (c.unicode() - '0');
                ++fractionDigits;
            } else if (c != QLatin1Char('0')) {
                sticky = true;
            }
        }
        if (fractionDigits == 0 && wholeDigits == 0) return std::nullopt;
    }
    // Refuses an empty text, a lone sign and a lone ","; ",5" and "5," both pass.
    if (wholeDigits == 0 && fractionDigits == 0) return std::nullopt;

    Int128 units;
    if (fractionDigits <= 4) {
        units = fraction * pow10(4 - fractionDigits);
    } else {
        Int128 den = pow10(fractionDigits - 4);
        units = fraction / den;
        Int128 r = fraction % den;
        // "0,00005" is a tie that stays at 0 and "0,00015" one that goes to 2. A sticky digit
        // means the value lies above the half, so it goes up even from an even count.
        if (2 * r > den || (2 * r == den && (sticky || (units & 1) != 0))) ++units;
    }
    // Rounding can bring units to 10000, which this sum carries into the whole part: "0,99999"
    // becomes 1.
    Int128 magnitude = whole * Scale + units;
    auto raw = signedResult(magnitude, negative);
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

} // namespace velmora
