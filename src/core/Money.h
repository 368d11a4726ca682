#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace velmora {

enum class Rounding {
    HalfEven,         // ties to the even neighbour (the money type's own rounding)
    HalfAwayFromZero, // ties away from zero (what formatted texts show)
    TowardZero,       // cut
};

// value × 10^decimals as a whole number, rounded by mode. The double is taken as the
// decimal number its shortest round-trip text shows, not as its binary expansion, so
// 0.00015 is a tie at four decimals and 2.675 is 2.675. Empty when the value is not
// finite or the result does not fit 64 bits.
std::optional<std::int64_t> scaleDecimal(double value, int decimals, Rounding mode);

// Amounts with four decimals held as a 64-bit count of 1/10000. Arithmetic is exact;
// the operations that need rounding (from double, products, quotients) round ties to
// even at the fourth decimal. Overflow throws std::overflow_error, division by zero
// std::domain_error.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    // Throws std::overflow_error for NaN, infinities and values out of range.
    explicit Money(double value);

    static constexpr Money fromRaw(std::int64_t raw) {
        Money m;
        m.raw_ = raw;
        return m;
    }
    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const;

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    // Templates so that m * 2 picks the exact integer product instead of being
    // ambiguous with the double one, and m / 2.5 does not compile.
    template <std::integral I> Money operator*(I factor) const {
        return timesInteger(static_cast<std::int64_t>(factor));
    }
    template <std::integral I> Money operator/(I divisor) const {
        return dividedBy(static_cast<std::int64_t>(divisor));
    }
    Money operator*(Money other) const;
    Money operator*(double factor) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    template <std::integral I> Money& operator*=(I factor) { return *this = *this * factor; }
    template <std::integral I> Money& operator/=(I divisor) { return *this = *this / divisor; }

    constexpr auto operator<=>(const Money&) const = default;

    // pt-BR with the mask "###,###,##0.00": "1.234.567,50", "-1.234,50". Cents are
    // rounded half away from zero, as a formatted amount shows them.
    QString toString() const;

    // Reads pt-BR text: optional sign, digits with optional "." thousands groups of
    // three, optional "," and decimals ("1.234,56", "-0,5", "1234"). Surrounding blanks
    // are ignored; decimals past the fourth round ties to even. Empty when the text is
    // not such a number or the value is out of range.
    static std::optional<Money> parse(const QString& text);

private:
    Money timesInteger(std::int64_t factor) const;
    Money dividedBy(std::int64_t divisor) const;

    std::int64_t raw_ = 0;
};

template <std::integral I> Money operator*(I factor, Money m) {
    return m * factor;
}
inline Money operator*(double factor, Money m) {
    return m * factor;
}

} // namespace velmora
