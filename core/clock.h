// The clock seam: where the program reads the present local date and time.
// The program uses the system clock; tests set a fixed or stepping source.
#pragma once

#include <QDateTime>
#include <functional>

// The present local date and time as the program sees it.
QDateTime ClockNow();

// Replaces the clock source; an empty function restores the system clock.
void SetClockSource(std::function<QDateTime()> source);
