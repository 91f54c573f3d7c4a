/*
 * Matches the trimmed text against one pattern, then checks the numbers, so a well-formed but
 * impossible value such as 2003/02/30 is told apart from text in neither form.
 */
#include "core/instanttext.h"

#include "core/runyears.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

InstantRead ReadInstantText(const QString &text, InstantParts &out)
{
    // One separator throughout the date, "/" or "-".
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,4})([/-])(\\d{1,2})\\2(\\d{1,2})(?:[ T]+)(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return InstantRead::Unreadable;
    InstantParts p;
    p.year = m.captured(1).toInt();
    p.month = m.captured(3).toInt();
    p.day = m.captured(4).toInt();
    p.hour = m.captured(5).toInt();
    p.minute = m.captured(6).toInt();
    p.second = m.captured(7).toInt();
    if (p.year < START_YEAR_MIN || p.year > START_YEAR_MAX || !QDate::isValid(p.year, p.month, p.day) ||
        !QTime::isValid(p.hour, p.minute, p.second))
        return InstantRead::Impossible;
    // out is written only on success and keeps its previous value otherwise.
    out = p;
    return InstantRead::Ok;
}
