#include "core/closest.h"

#include "core/ephemeris.h"

bool RunningMinimum::add(const ForecastRequest &pair, double jd, double distance_au, Approach &refined)
{
    if (count_ > 0 && jd == jd_[count_ - 1]) {
        d_[count_ - 1] = distance_au;
        return false;
    }
    if (count_ == 3) {
        jd_[0] = jd_[1], d_[0] = d_[1];
        jd_[1] = jd_[2], d_[1] = d_[2];
        count_ = 2;
    }
    jd_[count_] = jd;
    d_[count_] = distance_au;
    ++count_;
    if (count_ < 3) return false;
    const bool ordered = (jd_[0] < jd_[1] && jd_[1] < jd_[2]) || (jd_[0] > jd_[1] && jd_[1] > jd_[2]);
    if (!ordered || !(d_[1] < d_[0] && d_[1] <= d_[2])) return false;
    const double lo = jd_[0] < jd_[2] ? jd_[0] : jd_[2];
    const double hi = jd_[0] < jd_[2] ? jd_[2] : jd_[0];
    // Ticks either side of an edge of the precise years: the positions
    // jumped there, and what looks like a minimum between them is the jump.
    if (pair.model == Ephemeris::Precise && PreciseCovers(lo) != PreciseCovers(hi)) return false;
    refined = RefineApproach(pair, lo, hi, jd_[1]);
    return true;
}
