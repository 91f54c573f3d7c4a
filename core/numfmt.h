// Display number formats and the checks of typed numbers.
#pragma once

#include <QString>
#include <cstdint>

// Renders value by a display pattern such as "##0.000 AU" or
// "#,###,###,##0 km": '#', '0', ',' and '.' form the digit part, other
// characters are copied in place; rounding is half away from zero; a ','
// between integer placeholders turns on grouping by three.
QString format_number(double value, const QString &pattern);

// Plain conversion: shortest text to 15 significant digits; 1E15 and above
// as mantissa, "E", sign and at least two exponent digits (1.9891E+30).
QString number_text(double value);

// Decimal digits of an integer, "-" when negative, no zero-fill.
QString integer_text(long long value);

// A typed number: blanks around it ignored, optional sign, digits (grouped
// with "," allowed) with an optional point, optional exponent. Empty: no.
bool is_number(const QString &text);
double to_number(const QString &text);

// The numeric prefix after leading blanks (sign, digits, at most one point;
// ".5" reads 0.5); 0 when there is none.
double leading_number(const QString &text);

// value rounded to the nearest integer with halves to even, as a 16-bit
// integer; false (and out untouched) when it does not fit or is not finite.
bool round_to_int16(double value, int16_t &out);
