/*
 * ClockNow answers from one settable function when it holds one, and from
 * QDateTime::currentDateTime when it is empty.
 */
#include "core/clock.h"

#include <utility>

namespace {

// Empty means the system clock.
std::function<QDateTime()> &ClockSource()
{
    static std::function<QDateTime()> source;
    return source;
}

}  // namespace

QDateTime ClockNow()
{
    const auto &source = ClockSource();
    return source ? source() : QDateTime::currentDateTime();
}

void SetClockSource(std::function<QDateTime()> source) { ClockSource() = std::move(source); }
