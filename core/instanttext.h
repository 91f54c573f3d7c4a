// Reading an instant typed or pasted as text: "2003/08/01 00:00:00" (the
// form the start field shows) or "2003-08-01 00:00:00" (ISO, also with a
// "T" between date and time). Month, day and the time parts may have one or
// two digits, the year one to four; surrounding blanks are ignored.
#pragma once

#include <QString>

struct InstantParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

enum class InstantRead {
    Ok,          // a real instant with a year in START_YEAR_MIN..START_YEAR_MAX
    Unreadable,  // not in either form
    Impossible,  // in form, but no such date or time, or a year out of range
};

InstantRead ReadInstantText(const QString &text, InstantParts &out);
