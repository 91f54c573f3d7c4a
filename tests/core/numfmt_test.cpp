// Display patterns, plain number texts and the checks of typed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/numfmt.h"

namespace {

struct PatternCase {
    const char *pattern;
    double value;
    const char *text;
};

// Each row names a pattern, a value and the exact text format_number must give. A '0' always
// prints its digit and a '#' prints only when needed, so "#,###.0" turns 0 into ".0" with no
// integer digit at all. Digits beyond the placeholders are still printed, as with "00" and 123
// giving "123". Grouping is applied after rounding: 999.95 first rounds to 1000.0 and only then
// becomes "1,000.0".
TEST(format_number, Patterns)
{
    // Zero is printed as "0.0" even when written -0.0, while -0.04 keeps its minus as "-0.0". The
    // sign therefore follows whether the value is below zero, not the sign bit. The near-half case
    // 5e-4 - 1e-12 stays at "0.000" because it lies below the half.
    const PatternCase cases[] = {
        // The program's patterns with their worked examples.
        {"##0", 120, "120"},
        {"#0", 15, "15"},
        {"#0", 2.5, "3"},
        {"00", 7, "07"},
        {"0000", 2021, "2021"},
        {"#0.0", 35.4, "35.4"},
        {"##0.0", 5, "5.0"},
        {"#0.000", 0.7233, "0.723"},
        {"##0.000", 0.3871, "0.387"},
        {"#0.0000", 0.2056, "0.2056"},
        {"##0.000 AU", 1, "1.000 AU"},
        {"##0.000 AU ( ", 0.5, "0.500 AU ( "},
        {"##0.0 km/s", 30.1104, "30.1 km/s"},
        {"#,###,###,##0 km", 149597871, "149,597,871 km"},
        {"###,###,###,###,##0 km)", 142984, "142,984 km)"},
        {"#,###.0", 1135.782, "1,135.8"},
        {"##0.0 km", 6500, "6500.0 km"},
        // Zero-fill, '#' and integer digits beyond the placeholders.
        {"##0", 6500, "6500"},
        {"##0", 0, "0"},
        {"00", 12, "12"},
        {"00", 123, "123"},
        {"0000", 7, "0007"},
        {"#,###.0", 0, ".0"},
        {"#,###.0", 0.04, ".0"},
        {"#,###.0", 0.5, ".5"},
        {"#,###.0", 999.95, "1,000.0"},  // carry into a new group
        {"#,###,###,##0 km", 6500, "6,500 km"},
        {"#,###,###,##0 km", 0, "0 km"},
        {"#,###,###,##0 km", 12345678901234, "12,345,678,901,234 km"},
        {"#0", 1e20, "100000000000000000000"},
        // Rounding: halves away from zero, on the value as written.
        {"#0", -2.5, "-3"},
        {"#0", 0.49, "0"},
        {"##0.000", 0.0005, "0.001"},
        {"##0.000", 0.9995, "1.000"},
        {"##0.000", 999.9996, "1000.000"},
        {"#0.000", 1.0005, "1.001"},
        {"#0.0", 0.96, "1.0"},
        {"##0.000", 1e-20, "0.000"},
        {"##0.000", 5e-4 - 1e-12, "0.000"},
        // Negative values keep their sign, also when they round to zero.
        {"##0.0", -0.04, "-0.0"},
        {"##0.000", -0.0004, "-0.000"},
        {"##0.000", -1.2345, "-1.235"},
        {"#,###,###,##0 km", -1234567.5, "-1,234,568 km"},
        {"##0.0", -0.0, "0.0"},
        // Literal characters around the digits stay in place.
        {"0.0°", 12.34, "12.3°"},
        {"(#0)", 4, "(4)"},
    };
    // Each failure is reported with its pattern and value, so one bad row does not hide the
    // others.
    for (const PatternCase &c : cases)
        EXPECT_EQ(format_number(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
}

// Values that are not finite skip the pattern altogether: NaN and -infinity come back as fixed
// words.
TEST(format_number, NonFiniteValuesDoNotCrash)
{
    EXPECT_EQ(format_number(std::nan(""), QStringLiteral("##0.0")), QStringLiteral("NaN"));
    EXPECT_EQ(format_number(-INFINITY, QStringLiteral("##0.0")), QStringLiteral("-Infinity"));
    // The largest double is about 1.8e308, which has 309 integer digits. Those form 103 groups of
    // three and so need 102 commas, and ".000" adds 4 more characters.
    EXPECT_EQ(format_number(std::numeric_limits<double>::max(), QStringLiteral("#,##0.000")).size(), 309 + 102 + 4);
}

// Up to 15 significant digits are kept, so 0.1 + 0.2 reads "0.3" and 1/3 shows fifteen threes.
// From 1e15 up, and below 1e-4, the text switches to exponent form with a signed exponent of at
// least two digits, as in "1E-05".
TEST(number_text, Cases)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1, "1"},
        {0, "0"},
        {-0.0, "0"},
        {0.001, "0.001"},
        {0.3871, "0.3871"},
        {-2.5, "-2.5"},
        {2455400.5, "2455400.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {5.976e24, "5.976E+24"},
        {1.9891e30, "1.9891E+30"},
        {3.303e23, "3.303E+23"},
        {-6.67384e-11, "-6.67384E-11"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
    };
    for (const auto &c : cases) EXPECT_EQ(number_text(c.value), QString::fromUtf8(c.text)) << c.text;
}

// Integers print as plain decimals with a minus sign when negative, and no padding.
TEST(integer_text, Cases)
{
    EXPECT_EQ(integer_text(2021), QStringLiteral("2021"));
    EXPECT_EQ(integer_text(7), QStringLiteral("7"));
    EXPECT_EQ(integer_text(0), QStringLiteral("0"));
    EXPECT_EQ(integer_text(-5), QStringLiteral("-5"));
}

// Whitespace around the number, tabs included, is allowed. Commas are accepted only between
// integer digits: ",123", "1,,2", "12," and "1.5,0" are all refused. A refused text has 0 in its
// value column, because to_number is checked on every row.
TEST(is_number, AcceptsAndRejects)
{
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {" 12.5 ", true, 12.5}, {"-3", true, -3},          {"+2E-2", true, 0.02},
        {"1e3", true, 1000},    {"1,234.5", true, 1234.5}, {"1,234,567", true, 1234567},
        {".5", true, 0.5},      {"5.", true, 5},           {"\t7\t", true, 7},
        {"", false, 0},         {"   ", false, 0},         {"abc", false, 0},
        {"12a", false, 0},      {"1 2", false, 0},         {".", false, 0},
        {"-", false, 0},        {"1e", false, 0},          {"1e+", false, 0},
        {"--1", false, 0},      {"1.2.3", false, 0},       {",123", false, 0},
        {"1,,2", false, 0},     {"12,", false, 0},         {"1.5,0", false, 0},
        {"１２", false, 0},   // full-width digits
        {"1e999", false, 0},  // beyond a double: refused rather than infinite
    };
    // Both functions read the same text, so acceptance and value are checked side by side.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(is_number(text), c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(to_number(text), c.value) << '"' << c.text << '"';
    }
}

// Only the longest leading number is read, made of a sign, digits and one point, with no exponent
// or comma. So "1e3" gives 1, "1,000" gives 1 and "1.2.3" gives 1.2. A text with no digit before
// anything else reads 0, and leading spaces are skipped.
TEST(leading_number, Cases)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {" 2021", 2021},   {"09", 9},      {".5", 0.5}, {"-.5", -0.5}, {"+7", 7}, {"12a", 12},
        {"-3.25x", -3.25}, {"1.2.3", 1.2}, {"1e3", 1},  {"1,000", 1},  {"5.", 5}, {"", 0},
        {"abc", 0},        {"-", 0},       {".", 0},    {"  -", 0},    {"a1", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(leading_number(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
    // Prefixes beyond a double's range: too small reads 0, too large is held
    // at the largest double rather than becoming infinite.
    const QString tiny = QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1x");
    EXPECT_EQ(leading_number(tiny), 0);
    const QString huge = QStringLiteral("-1") + QString(400, u'0');
    EXPECT_EQ(leading_number(huge), -std::numeric_limits<double>::max());
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The range is checked after
// rounding: 32767.5 rounds to 32768, which is refused, while -32768.5 rounds to -32768 and is
// kept.
TEST(round_to_int16, HalvesToEvenAndRange)
{
    const struct {
        double value;
        bool ok;
        int16_t out;
    } cases[] = {
        {2.5, true, 2},    {3.5, true, 4},           {-2.5, true, -2},         {-3.5, true, -4},    {2.4999, true, 2},
        {2.5001, true, 3}, {32767.4, true, 32767},   {-32768.5, true, -32768}, {32767.5, false, 0}, {-32769, false, 0},
        {40000, false, 0}, {std::nan(""), false, 0}, {INFINITY, false, 0},
    };
    for (const auto &c : cases) {
        // out starts at 123 so that a refusal can be seen to leave it untouched.
        int16_t out = 123;
        EXPECT_EQ(round_to_int16(c.value, out), c.ok) << c.value;
        EXPECT_EQ(out, c.ok ? c.out : int16_t(123)) << c.value;
    }
}

}  // namespace
