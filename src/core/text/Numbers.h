// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the settings file and the page setup dialog write and read them. The decimal
// separator is always "." (never the C library's or Qt's locale); a reader may accept one
// further separator, the user's regional one.
#include <string>
#include <string_view>

// General format: at most 15 significant digits, no trailing zeros, no trailing separator;
// fixed notation unless the exponent is below -5 or at least 15 (then "1.5E-7", "1E15").
std::string floatToStr(double value);

// Reads a number from the first 63 characters of text: blanks, an optional sign, digits with
// at most one separator (at least the separator or one digit), an optional exponent ("E" or
// "e", optional sign, digits), blanks, and nothing else. "." alone is 0 and "1e" is 1.
// Raises ConvertError "'<text>' is not a valid floating point value", or OverflowError
// "Floating point overflow" beyond the range of a double.
double strToFloat(std::string_view text, char altSeparator = '.');

// The value as a 6-byte real holds it: 40 significant bits, rounded half up in magnitude on
// the dropped bits; below 2^-128 it becomes 0, above about 1.7E38 it raises OverflowError
// "Floating point overflow". 0.1 becomes 0.1000000000000227.
double toReal48(double value);
