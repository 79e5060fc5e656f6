// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/text/Errors.h"
#include "core/text/Numbers.h"

// Values are printed without trailing zeros and in plain notation up to 15 digits; 1.5e-7 and 1e15
// switch to "E" with an unpadded exponent. The last case shows that toReal48(0.1), printed to 15
// significant digits, exposes its rounding.
TEST(Numbers, FloatToStrGeneralFormat) {
    struct Case {
        double v;
        const char* want;
    } cases[] = {{0.5, "0.5"},
                 {1, "1"},
                 {0.25, "0.25"},
                 {0.75, "0.75"},
                 {-2.5, "-2.5"},
                 {0, "0"},
                 {1234.5, "1234.5"},
                 {0.0001, "0.0001"},
                 {1.5e-7, "1.5E-7"},
                 {1e15, "1E15"},
                 {123456789012345.0, "123456789012345"},
                 {toReal48(0.1), "0.100000000000023"}};
    for (const Case& c : cases) EXPECT_EQ(floatToStr(c.v), c.want) << c.v;
}

TEST(Numbers, StrToFloatReadingRule) {
    struct Case {
        const char* text;
        double want;
    } ok[] = {{"0.5", 0.5}, {" 0.5 ", 0.5}, {".", 0},      {"1e", 1},     {"-1.5e2", -150},
              {"+3", 3},    {"5.", 5},      {".25", 0.25}, {"1E-2", 0.01}};
    // Accepted forms include blanks around the number, a bare "." read as 0, a trailing "e" with
    // no exponent, a leading sign, and no digits on one side of the point.
    for (const Case& c : ok) EXPECT_DOUBLE_EQ(strToFloat(c.text), c.want) << c.text;
    // Each rejected text must throw ConvertError whose message quotes the text unchanged;
    // ADD_FAILURE records a case that threw nothing.
    for (const char* bad : {"", "-", "1,5", "0.5 in", "abc", "1.2.3", "e5"}) {
        try {
            strToFloat(bad);
            ADD_FAILURE() << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }
    EXPECT_DOUBLE_EQ(strToFloat("1,5", ','), 1.5);  // the regional separator as well
    EXPECT_DOUBLE_EQ(strToFloat("1.5", ','), 1.5);  // and "." always
    // Out-of-range input throws OverflowError, not ConvertError.
    EXPECT_THROW(strToFloat("1e999"), OverflowError);
}

// Exact binary fractions survive toReal48 unchanged and the sign is kept. 0.1 comes back about
// 2.27e-14 high, 1e-40 becomes 0, and 1e39 throws.
TEST(Numbers, Real48KeepsFortyBits) {
    EXPECT_DOUBLE_EQ(toReal48(0.5), 0.5);
    EXPECT_DOUBLE_EQ(toReal48(0.75), 0.75);
    EXPECT_NEAR(toReal48(0.1), 0.1000000000000227, 1e-16);
    EXPECT_EQ(toReal48(1e-40), 0);
    EXPECT_THROW(toReal48(1e39), OverflowError);
    EXPECT_DOUBLE_EQ(toReal48(-0.75), -0.75);
}
