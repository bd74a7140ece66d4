#pragma once

#include <gmpxx.h>

#include <QString>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

// Exact decimal amount: an arbitrary-size integer scaled by a power of ten. Always normalised, so
// "12.50", "12.5" and 12.5 are the same value with the same text.
class Decimal {
public:
    Decimal() = default;
    Decimal(long value) : unscaled_(value) {}  // NOLINT: amounts are built from integers freely
    Decimal(int value) : unscaled_(value) {}   // NOLINT

    // Parses "-12.50", "1e3", "1.5E-2", "+7"; throws std::invalid_argument on anything else.
    static Decimal parse(std::string_view text);
    static Decimal parse(const QString& text) { return parse(text.toStdString()); }
    static Decimal fromInt64(std::int64_t value);
    // Shortest decimal text of a double that reads back to the same double.
    static Decimal fromDouble(double value);

    // Plain text without exponent: "12.5", "-0.01", "1000".
    std::string toStdString() const;
    QString toString() const { return QString::fromStdString(toStdString()); }
    double toDouble() const;

    int scale() const { return scale_; }  // digits after the point
    bool isInteger() const { return scale_ == 0; }
    bool isZero() const { return unscaled_ == 0; }
    int sign() const { return sgn(unscaled_); }

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal abs() const { return sign() < 0 ? -*this : *this; }

    bool operator==(const Decimal& other) const;
    std::strong_ordering operator<=>(const Decimal& other) const;

    // Whole-unit rounding.
    Decimal floor() const;
    Decimal ceil() const;
    Decimal truncate() const;  // towards zero
    // Rounds to `places` fraction digits, halves away from zero.
    Decimal roundHalfAwayFromZero(int places) const;
    // Cuts to `places` fraction digits towards zero.
    Decimal truncate(int places) const;

private:
    Decimal(mpz_class unscaled, int scale);
    void normalise();
    static mpz_class pow10(int exponent);
    static void align(const Decimal& a, const Decimal& b, mpz_class& ua, mpz_class& ub, int& scale);

    mpz_class unscaled_ = 0;
    int scale_ = 0;
};
