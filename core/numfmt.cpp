#include "core/numfmt.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int kMaxDecimals = 40;

inline bool IsPlaceholder(QChar c) { return c == u'#' || c == u'0'; }

inline bool IsDigitPartChar(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

inline bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

inline bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What a pattern's digit part asks for.
struct DigitPart {
    qsizetype begin = 0;  // index of the first digit-part character
    qsizetype end = 0;    // one past the last
    int minInteger = 0;   // '0' placeholders before the point
    int decimals = 0;     // placeholders after the point
    int minDecimals = 0;  // up to the last '0' after the point
    bool point = false;
    bool grouping = false;  // a ',' between integer placeholders
};

// One scan over the pattern: the first run of '#', '0', ',' and '.' that
// holds a placeholder is the digit part; everything else is literal.
DigitPart ScanPattern(const QString &pattern)
{
    DigitPart d;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && !IsDigitPartChar(pattern.at(i))) ++i;
        if (i >= n) {
            d.begin = d.end = n;
            return d;
        }
        qsizetype j = i;
        bool hasPlaceholder = false;
        while (j < n && IsDigitPartChar(pattern.at(j))) {
            hasPlaceholder = hasPlaceholder || IsPlaceholder(pattern.at(j));
            ++j;
        }
        if (hasPlaceholder) {
            d.begin = i;
            d.end = j;
            break;
        }
        i = j;  // a lone "," or "." among the literal characters
    }
    bool seenIntegerPlaceholder = false;
    bool pendingComma = false;
    for (qsizetype k = d.begin; k < d.end; ++k) {
        const QChar c = pattern.at(k);
        if (!d.point) {
            if (c == u'.') {
                d.point = true;
            } else if (c == u',') {
                pendingComma = seenIntegerPlaceholder;
            } else {
                if (pendingComma) d.grouping = true;
                seenIntegerPlaceholder = true;
                if (c == u'0') ++d.minInteger;
            }
        } else if (IsPlaceholder(c)) {
            ++d.decimals;
            if (c == u'0') d.minDecimals = d.decimals;
        }
    }
    if (d.decimals > kMaxDecimals) d.decimals = kMaxDecimals;
    if (d.minDecimals > d.decimals) d.minDecimals = d.decimals;
    return d;
}

// Appends the digits of magnitude (finite, >= 0) rounded to `decimals`
// places, halves away from zero. The rounding works on the shortest decimal
// text that reads back as the same double, so values written as 2.5,
// 1135.75 or 2.675 round as they are written.
void AppendDigits(QString &out, double magnitude, const DigitPart &d)
{
    // Shortest round-trip digits in scientific form: "d.ddde+XX".
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
    char mantissa[20];
    int mlen = 0;
    const char *p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') mantissa[mlen++] = *p;
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);

    // digits[0] is a spare for the carry; the point sits after digits[pointAt).
    // Room: 309 integer digits, the carry, 40 decimals and leading zeros.
    char digits[420];
    int pointAt = exp10 + 1;               // integer digits in the mantissa (may be <= 0)
    const int cut = pointAt + d.decimals;  // digits kept, counted from the mantissa start
    int len = 0;
    if (cut < 0 || magnitude == 0) {
        // The first significant digit lies beyond the rounding digit: zero.
        digits[len++] = '0';
        pointAt = 1;
        for (int k = 0; k < d.decimals; ++k) digits[len++] = '0';
    } else {
        int lead = 1;                           // the carry spare
        if (pointAt <= 0) lead += 1 - pointAt;  // zeros up to one integer digit
        for (int k = 0; k < lead; ++k) digits[len++] = '0';
        const int keep = cut;  // mantissa digits (or padding) to keep
        for (int k = 0; k < keep; ++k) digits[len++] = k < mlen ? mantissa[k] : '0';
        if (keep < mlen && mantissa[keep] >= '5') {
            int k = len - 1;
            while (digits[k] == '9') digits[k--] = '0';
            ++digits[k];
        }
        pointAt += lead;
    }

    // Integer part without leading zeros, padded to the '0' placeholders.
    int first = 0;
    while (first < pointAt && digits[first] == '0') ++first;
    int intDigits = pointAt - first;
    for (int k = intDigits; k < d.minInteger; ++k) out.append(u'0');
    for (int k = first; k < pointAt; ++k) {
        out.append(QChar(char16_t(digits[k])));
        const int remaining = pointAt - 1 - k;
        if (d.grouping && remaining > 0 && remaining % 3 == 0) out.append(u',');
    }
    if (!d.point) return;

    // '#' decimals drop trailing zeros down to the last '0' placeholder.
    int shown = d.decimals;
    while (shown > d.minDecimals && digits[pointAt + shown - 1] == '0') --shown;
    out.append(u'.');
    for (int k = 0; k < shown; ++k) out.append(QChar(char16_t(digits[pointAt + k])));
}

// Latin-1 copy of text[begin, end) for the number parsers; false when the
// text holds anything outside Latin-1 (never a number then).
bool ToAscii(const QString &text, qsizetype begin, qsizetype end, std::string &out)
{
    out.clear();
    out.reserve(size_t(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u > 0x7f) return false;
        out.push_back(char(u));
    }
    return true;
}

// Parses a checked plain number text (sign, digits, point, exponent; no
// commas). from_chars takes no leading '+'.
bool ParseDouble(const std::string &s, double &value)
{
    const char *b = s.data();
    const char *e = b + s.size();
    if (b < e && *b == '+') ++b;
    const auto res = std::from_chars(b, e, value);
    return res.ec == std::errc() && res.ptr == e && std::isfinite(value);
}

// Syntax check of a typed number; on success `plain` holds it without
// blanks and grouping commas.
bool CheckNumber(const QString &text, std::string &plain)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && IsBlank(text.at(b))) ++b;
    while (e > b && IsBlank(text.at(e - 1))) --e;
    if (b == e) return false;
    plain.clear();
    qsizetype i = b;
    if (text.at(i) == u'+' || text.at(i) == u'-') plain.push_back(char(text.at(i++).unicode()));
    int digits = 0;
    bool lastWasDigit = false;
    // Integer digits; a comma must sit between two digits.
    while (i < e && (IsAsciiDigit(text.at(i)) || text.at(i) == u',')) {
        if (text.at(i) == u',') {
            if (!lastWasDigit || i + 1 >= e || !IsAsciiDigit(text.at(i + 1))) return false;
            lastWasDigit = false;
        } else {
            plain.push_back(char(text.at(i).unicode()));
            ++digits;
            lastWasDigit = true;
        }
        ++i;
    }
    if (i < e && text.at(i) == u'.') {
        plain.push_back('.');
        ++i;
        while (i < e && IsAsciiDigit(text.at(i))) {
            plain.push_back(char(text.at(i++).unicode()));
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        plain.push_back('e');
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-')) plain.push_back(char(text.at(i++).unicode()));
        int expDigits = 0;
        while (i < e && IsAsciiDigit(text.at(i))) {
            plain.push_back(char(text.at(i++).unicode()));
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    return i == e;
}

}  // namespace

QString format_number(double value, const QString &pattern)
{
    const DigitPart d = ScanPattern(pattern);
    QString out;
    out.reserve(pattern.size() + 24);
    if (std::isnan(value)) return QStringLiteral("NaN");
    // A negative value keeps its sign even when it rounds to zero ("-0.0").
    if (value < 0) out.append(u'-');
    if (std::isinf(value)) return out + QStringLiteral("Infinity");
    out.append(QStringView(pattern).first(d.begin));
    if (d.begin < d.end) AppendDigits(out, std::fabs(value), d);
    out.append(QStringView(pattern).sliced(d.end));
    return out;
}

QString number_text(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0) return QStringLiteral("0");  // also -0
    // 15 significant digits, trailing zeros dropped; exponent form from 1E15
    // up and below 1E-4, as "E+XX" / "E-XX".
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString out;
    out.reserve(int(res.ptr - buf));
    for (const char *p = buf; p < res.ptr; ++p) out.append(QChar(char16_t(*p == 'e' ? 'E' : *p)));
    return out;
}

QString integer_text(long long value) { return QString::number(value); }

bool is_number(const QString &text)
{
    std::string plain;
    double value = 0;
    return CheckNumber(text, plain) && ParseDouble(plain, value);
}

double to_number(const QString &text)
{
    std::string plain;
    double value = 0;
    if (CheckNumber(text, plain) && ParseDouble(plain, value)) return value;
    return 0;
}

double leading_number(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsBlank(text.at(i))) ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (IsAsciiDigit(c)) {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    std::string s;
    ToAscii(text, start, i, s);
    double value = 0;
    if (ParseDouble(s, value)) return value;
    // Out of a double's range: a non-zero integer digit means too large
    // (held at the largest double), otherwise too small (0).
    bool large = false;
    for (char c : s) {
        if (c == '.') break;
        if (c >= '1' && c <= '9') large = true;
    }
    if (!large) return 0;
    return s[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
}

bool round_to_int16(double value, int16_t &out)
{
    if (!std::isfinite(value)) return false;
    double r = std::floor(value);
    const double diff = value - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return false;
    out = int16_t(r);
    return true;
}
