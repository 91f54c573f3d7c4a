/*
 * Escapes control and direction-mark characters as visible text, and guards CSV cells against
 * formula starts, escaping first when both are asked for.
 */
#include "core/safetext.h"

namespace {

bool IsControl(char16_t c)
{
    // C0 below U+0020, DEL and C1 (U+007F..U+009F), the embeddings and overrides U+202A..U+202E,
    // and the isolates U+2066..U+2069.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether text, without blanks at either end, reads whole as a decimal
// number (sign, digits, a point, an exponent).
bool IsNumber(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Digits may be grouped by commas, as the figures shown are.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c != u'.' && c != u'e' && c != u'E' &&
            c != u',')
            return false;
    // Commas are dropped before parsing, so "-1,234.5" reads as -1234.5; only ASCII digits pass
    // the filter above.
    QString(t).remove(u',').toDouble(&ok);
    return ok;
}

}  // namespace

bool HoldsControlCharacters(const QString &text)
{
    for (QChar c : text)
        if (IsControl(c.unicode())) return true;
    return false;
}

QString ShownText(const QString &text)
{
    if (!HoldsControlCharacters(text)) return text;
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!IsControl(u))
            out += c;
        else if (u < 0x100)
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        else
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper().replace(u'U', u'u');
    }
    return out;
}

QString SpreadsheetCell(const QString &text)
{
    if (text.isEmpty()) return text;
    const QChar first = text.front();
    // A sign that starts a number, as in "-0.5", gets no quote; "=SUM(A1)" gets one.
    if ((first == u'=' || first == u'+' || first == u'-' || first == u'@') && !IsNumber(text))
        return QLatin1Char('\'') + text;
    return text;
}

QString SavedOutsideText(const QString &text) { return SpreadsheetCell(ShownText(text)); }
