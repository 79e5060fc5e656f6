// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text/Errors.h"

std::string floatToStr(double value) {
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? "0" : (std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"));
    char buf[64];
    // Zero returns "0" before any formatting, so -0.0 gives "0" too. Infinities and NaN return
    // here because the digit logic below needs an 'e' in the output of snprintf.
    std::snprintf(buf, sizeof buf, "%.14e", value);  // d.dddddddddddddde±xx: 15 digits
    std::string s(buf);
    const bool negative = s[0] == '-';
    // The sign is removed so that the mantissa digits start at index 0; it is put back on the
    // final text.
    if (negative) s.erase(0, 1);
    const std::size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    // The mantissa digits without the point: the first digit plus the 14 after the '.'. For
    // example, "1.50000000000000e-07" gives "150000000000000" with exponent -7, and trailing zeros
    // then leave "15".
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    // Scientific form. With digits "15" and exponent -7 this gives "1.5E-7". std::to_string writes
    // the exponent with no '+' and no leading zeros.
    if (exponent < -5 || exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out.append(1, '.').append(digits, 1);
        out.append(1, 'E').append(std::to_string(exponent));
    } else if (exponent < 0) {
        // Exponents -1 to -5 put -exponent-1 zeros after "0.". For example, 0.00123 has exponent
        // -3 and digits "123", giving "0.00123".
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            // With too few digits the integer part is padded with zeros and no separator follows.
            // For example, 1500 has digits "15" and exponent 3, so intDigits is 4 and the result
            // is "1500".
            out = digits + std::string(intDigits - digits.size(), '0');
        } else {
            // Otherwise the separator goes after intDigits digits. For example, 12.5 has digits
            // "125" and exponent 1, giving "12.5".
            out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return negative ? "-" + out : out;
}

double strToFloat(std::string_view text, char altSeparator) {
    // Only the first 63 characters are parsed and the rest is ignored, while fail quotes the whole
    // text.
    const std::string_view t = text.substr(0, 63);
    auto fail = [&]() -> double {
        throw ConvertError({PARVELIN_TR_NOOP("Numbers", "'%1' is not a valid floating point value"),
                            {std::string(text)}});
    };
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::string number;
    // A '+' is dropped and a '-' is recorded at the start of number. That sign is skipped before
    // from_chars and applied to the result at the end.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') number += '-';
        ++i;
    }
    std::string mantissa;
    bool separator = false, digit = false;
    // Digits and the first separator, either '.' or altSeparator, form the mantissa with the
    // separator written as '.'. For example, "1,5" with altSeparator ',' becomes "1.5". A second
    // separator stops the scan and then fails as trailing text.
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            mantissa += c;
            digit = true;
        } else if ((c == '.' || c == altSeparator) && !separator) {
            mantissa += '.';
            separator = true;
        } else {
            break;
        }
    }
    if (!digit && !separator) fail();
    // A mantissa with no digits, which can only be ".", is replaced by "0".
    number += digit ? mantissa : "0";
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        std::string exp = "e";
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exp += t[i++];
        bool expDigit = false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            exp += t[i++];
            expDigit = true;
        }
        // An exponent without digits ("1e", "1e+") is dropped, but its letter and sign are already
        // consumed, so "1e" reads as 1.
        if (expDigit) number += exp;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    // Anything left after the trailing blanks, such as letters or a second separator, makes the
    // text invalid.
    if (i != t.size()) fail();
    double value = 0;
    const char* first = number.data();
    if (*first == '-') ++first;  // from_chars reads no sign of its own for a leading '+'
    const auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), value);
    // from_chars reports both overflow and underflow this way. An exponent is kept only with its
    // digits, so the character after 'e' is a sign or a digit and tells the two cases apart.
    if (ec == std::errc::result_out_of_range) {
        // Too large overflows; too small is 0.
        const std::size_t epos = number.find('e');
        if (epos != std::string::npos && number[epos + 1] == '-') return 0;
        throw OverflowError(PARVELIN_TR_NOOP("Numbers", "Floating point overflow"));
    }
    if (ec != std::errc() || ptr != number.data() + number.size()) fail();
    // "-0" yields -0.0 here, not 0.
    return number[0] == '-' ? -value : value;
}

double toReal48(double value) {
    // Infinities pass this test; they stay infinite through frexp and ldexp and end in the
    // OverflowError below.
    if (value == 0 || std::isnan(value)) return 0;
    int exponent = 0;
    const double m = std::frexp(std::fabs(value), &exponent);  // m in [0.5, 1)
    double scaled = std::floor(std::ldexp(m, 40));             // 40 significant bits
    // Since m is at least 0.5, scaled lies in [2^39, 2^40]. It reaches 2^40 only when rounding
    // carries, which ldexp then turns into the next power of two.
    if (std::ldexp(m, 40) - scaled >= 0.5) scaled += 1;        // half up on the dropped bits
    double r = std::ldexp(scaled, exponent - 40);
    // The largest value with 40 significant bits and top exponent 126: (2 - 2^-39) times 2^126,
    // about 1.7E38.
    const double kMax = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
    if (!std::isfinite(r) || r > kMax)
        throw OverflowError(PARVELIN_TR_NOOP("Numbers", "Floating point overflow"));
    // Magnitudes below 2^-128 flush to 0 without a sign.
    if (r < std::ldexp(1.0, -128)) return 0;
    return value < 0 ? -r : r;
}
