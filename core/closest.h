// The closest approach a run has met so far, between its ticks too: a
// minimum of the distance that falls between two ticks (the middle one of
// three ticks nearer than the ticks either side) is refined to the instant
// of the approach the way the forecast refines it, so a run at a high rate
// names the same date as the forecast. Instants are Julian Days (UT),
// distances AU.
#pragma once

#include "core/forecast.h"

class RunningMinimum {
public:
    void reset() { count_ = 0; }
    // The pair (its b may be the Sun: all elements 0) stands distance_au
    // apart at jd; a minimum is refined by the pair's model. true, with the refined approach, when the tick before this one
    // was a minimum of three ticks in time order (forward or backward). A
    // second call for the same instant (a redraw) replaces the first.
    bool add(const ForecastRequest &pair, double jd, double distance_au, Approach &refined);

private:
    int count_ = 0;
    double jd_[3] = {0, 0, 0};
    double d_[3] = {0, 0, 0};
};
