/*
 * Implements an exact decimal as a GMP integer plus a count of fraction digits, so the value is
 * unscaled / 10^scale. The private constructor normalises every result, and parse's fast path
 * builds the same form directly. Each value therefore has one form: zero has scale 0, a nonzero
 * value has no trailing zero while scale is positive, and scale is never negative. Addition,
 * subtraction and comparison first align both operands to the larger scale, while multiplication
 * adds the scales. Text comes in through parse and goes out through toStdString, and doubles
 * travel through their shortest text.
 */
#include "support/libs/json_models/decimal.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

// Normalises at once, so callers may pass any scale, a negative one included: (5, -2) becomes 500
// with scale 0.
Decimal::Decimal(mpz_class unscaled, int scale) : unscaled_(std::move(unscaled)), scale_(scale) {
    normalise();
}

// The exponent must not be negative, since it is cast to unsigned long. Every call in this file
// passes zero or a positive difference.
mpz_class Decimal::pow10(int exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return result;
}

void Decimal::normalise() {
    // Zero gets scale 0, so 0, 0.0 and 0.00 all compare equal under operator==.
    if (unscaled_ == 0) {
        scale_ = 0;
        return;
    }
    // Strips trailing zeros only while there are fraction digits to drop: (1250, 2) becomes (125,
    // 1), which is 12.5. (1200, 0) stays as it is, because those zeros are whole digits.
    while (scale_ > 0 && mpz_divisible_ui_p(unscaled_.get_mpz_t(), 10)) {
        mpz_divexact_ui(unscaled_.get_mpz_t(), unscaled_.get_mpz_t(), 10);
        --scale_;
    }
    // Folds a negative scale into the integer, which keeps the rule that scale is never negative.
    if (scale_ < 0) {
        unscaled_ *= pow10(-scale_);
        scale_ = 0;
    }
}

Decimal Decimal::fromInt64(std::int64_t value) {
    // When long holds 64 bits the long constructor takes the value directly. Otherwise the value
    // goes through its decimal text, because the gmpxx constructors take at most a long.
    if constexpr (sizeof(long) >= sizeof(std::int64_t)) {
        return Decimal(static_cast<long>(value));
    } else {
        return Decimal(mpz_class(std::to_string(value), 10), 0);
    }
}

// Reads an optional sign, then digits with at most one point, then an optional exponent that must
// run to the end of the text. The digits after the point give scale, and scale minus exponent is
// the final scale. Example: "1.5E-2" gives word 15, scale 1 and exponent -2, so effective is 3 and
// the result is 0.015.
Decimal Decimal::parse(std::string_view text) {
    auto fail = [&text]() {
        throw std::invalid_argument("not a decimal number: \"" + std::string(text) + "\"");
    };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Amounts of up to 18 significant digits are gathered in a machine word; longer ones as text.
    constexpr int wordDigits = 18;
    std::uint64_t word = 0;
    int significant = 0;
    std::string digits;
    int scale = 0;
    bool seenDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Leading zeros are not counted as significant, so "0000.5" still fits the word, and
            // they add nothing to it.
            if (significant > 0 || c != '0') ++significant;
            // On the 19th significant digit the word's digits move into text, and every later
            // digit is appended there. The word therefore stays below 10^18, which fits an int64
            // in the fast path.
            if (significant > wordDigits && digits.empty()) digits = std::to_string(word);
            if (significant > wordDigits) {
                digits += c;
            } else {
                word = word * 10 + static_cast<std::uint64_t>(c - '0');
            }
            seenDigit = true;
            if (seenPoint) ++scale;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Empty text, a lone sign or a lone point has no digit, so it fails here.
    if (!seenDigit) fail();
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        size_t start = i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // Rejects "1e" and "1e-", which have nothing after the marker or its sign.
        if (i >= text.size()) fail();
        // Skips a '+' because std::from_chars accepts a leading minus but not a plus; an exponent
        // too big for a long fails through ec.
        const char* first = text.data() + start + (text[start] == '+' ? 1 : 0);
        auto [end, ec] = std::from_chars(first, text.data() + text.size(), exponent);
        if (ec != std::errc() || end != text.data() + text.size()) fail();
        // Bounds the exponent so that pow10 never builds a huge power for text such as
        // "1e999999999".
        if (exponent > 10000 || exponent < -10000) fail();
        i = text.size();
    }
    if (i != text.size()) fail();
    // A negative result means zeros must be appended to the digits: "1e3" gives 0 - 3 = -3.
    long effective = scale - exponent;
    if (digits.empty() && effective >= 0) {
        // The common case: drop the fraction's trailing zeros in the word, so nothing is left to
        // normalise.
        while (effective > 0 && word % 10 == 0 && word != 0) {
            word /= 10;
            --effective;
        }
        // Any form of zero, "-0.00" included, becomes plain zero and loses its sign.
        if (word == 0) return Decimal();
        // The word is below 10^18, so the cast and the negation cannot overflow.
        const auto value = static_cast<std::int64_t>(word);
        Decimal result = fromInt64(negative ? -value : value);
        // Sets the scale directly because the trailing zeros are already gone and effective is not
        // negative, so the value is already in normal form.
        result.scale_ = static_cast<int>(effective);
        return result;
    }
    // Long digit strings and negative final scales take the GMP path: for "1e3", unscaled 1 times
    // 10^3 gives 1000 with scale 0.
    mpz_class unscaled(digits.empty() ? std::to_string(word) : digits, 10);
    if (negative) unscaled = -unscaled;
    if (effective < 0) return Decimal(unscaled * pow10(static_cast<int>(-effective)), 0);
    return Decimal(unscaled, static_cast<int>(effective));
}

Decimal Decimal::fromDouble(double value) {
    char buffer[64];
    // std::to_chars with no format writes the shortest text that reads back to the same double:
    // 0.1 gives "0.1", and 1e20 gives "1e+20", which parse accepts.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) throw std::invalid_argument("not a finite number");
    std::string text(buffer, end);
    // Infinity and NaN are turned away with their own message instead of failing later as
    // unparsable text.
    if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") {
        throw std::invalid_argument("not a finite number: " + text);
    }
    return parse(text);
}

std::string Decimal::toStdString() const {
    const std::string digits = abs().unscaled_.get_str(10);
    std::string text = sign() < 0 ? "-" : "";
    if (scale_ == 0) return text + digits;
    const auto scale = static_cast<size_t>(scale_);
    // Pads with zeros so at least one digit stays before the point. Example: unscaled 5 with scale
    // 2 gives digits "5", padded "005", then "0" + "." + "05", which is "0.05".
    const std::string padded =
        digits.size() <= scale ? std::string(scale - digits.size() + 1, '0') + digits : digits;
    text += padded.substr(0, padded.size() - scale);
    text += '.';
    text += padded.substr(padded.size() - scale);
    return text;
}

double Decimal::toDouble() const {
    // Not std::stod: it follows the C locale, which Qt sets from the environment, and a locale with a
    // decimal comma ("ru_RU") would read "12.5" as 12.
    const std::string text = toStdString();
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unset when the result is out of range, so the result is rebuilt
    // here. A magnitude of at least 1 overflows to infinity, a smaller one underflows to zero, and
    // the sign is kept.
    if (ec == std::errc::result_out_of_range) {
        const double magnitude = abs() >= Decimal(1) ? HUGE_VAL : 0.0;
        return sign() < 0 ? -magnitude : magnitude;
    }
    return value;
}

// Scales both integers up to the larger scale: 1.5 (15, 1) and 2 (2, 0) give scale 1, with ua 15
// and ub 20.
void Decimal::align(const Decimal& a, const Decimal& b, mpz_class& ua, mpz_class& ub, int& scale) {
    scale = std::max(a.scale_, b.scale_);
    ua = a.unscaled_ * pow10(scale - a.scale_);
    ub = b.unscaled_ * pow10(scale - b.scale_);
}

Decimal Decimal::operator+(const Decimal& other) const {
    mpz_class a, b;
    int scale;
    align(*this, other, a, b, scale);
    return Decimal(a + b, scale);
}

Decimal Decimal::operator-(const Decimal& other) const {
    mpz_class a, b;
    int scale;
    align(*this, other, a, b, scale);
    return Decimal(a - b, scale);
}

Decimal Decimal::operator*(const Decimal& other) const {
    // Multiplies the integers and adds the scales: (15, 1) times (3, 1) gives (45, 2), which is
    // 0.45. The constructor then strips any new trailing zeros.
    return Decimal(unscaled_ * other.unscaled_, scale_ + other.scale_);
}

Decimal Decimal::operator-() const {
    return Decimal(-unscaled_, scale_);
}

bool Decimal::operator==(const Decimal& other) const {
    return scale_ == other.scale_ && unscaled_ == other.unscaled_;  // both normalised
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    mpz_class a, b;
    int scale;
    // Compares the aligned integers exactly, so no precision is lost to doubles.
    align(*this, other, a, b, scale);
    int c = cmp(a, b);
    return c < 0   ? std::strong_ordering::less
           : c > 0 ? std::strong_ordering::greater
                   : std::strong_ordering::equal;
}

Decimal Decimal::floor() const {
    mpz_class q;
    // mpz_fdiv_q rounds towards minus infinity: -1.5, held as (-15, 1), divided by 10 gives -2.
    mpz_fdiv_q(q.get_mpz_t(), unscaled_.get_mpz_t(), pow10(scale_).get_mpz_t());
    return Decimal(q, 0);
}

Decimal Decimal::ceil() const {
    mpz_class q;
    // mpz_cdiv_q rounds towards plus infinity: -1.5 gives -1 and 1.5 gives 2.
    mpz_cdiv_q(q.get_mpz_t(), unscaled_.get_mpz_t(), pow10(scale_).get_mpz_t());
    return Decimal(q, 0);
}

Decimal Decimal::truncate() const {
    return truncate(0);
}

Decimal Decimal::truncate(int places) const {
    // A value with no more fraction digits than places is returned unchanged. Otherwise the
    // division by 10^(scale - places) rounds towards zero: -2.789 with places 1 gives -27, which
    // is -2.7.
    if (scale_ <= places) return *this;
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), unscaled_.get_mpz_t(), pow10(scale_ - places).get_mpz_t());
    return Decimal(q, places);
}

Decimal Decimal::roundHalfAwayFromZero(int places) const {
    if (scale_ <= places) return *this;
    const mpz_class divisor = pow10(scale_ - places);
    // Rounds the magnitude and then restores the sign, so halves move away from zero on both
    // sides. Example: -2.345 with places 2 gives magnitude 2345, which divided by 10 is q 234
    // remainder 5. Because 2 times 5 is at least 10, q becomes 235 and the result is -2.35.
    mpz_class magnitude = abs().unscaled_;
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), magnitude.get_mpz_t(), divisor.get_mpz_t());
    if (2 * r >= divisor) q += 1;
    return Decimal(sign() < 0 ? mpz_class(-q) : q, places);
}
