/*
 * Builds one OrbitElements from BodyTable's per-body columns for body k, giving default elements
 * for any k outside 1..BODY_COUNT − 1.
 */
#include "core/bodyelements.h"

#include "core/state.h"

OrbitElements ElementsOf(int k)
{
    const BodyTableT &b = BodyTable;
    OrbitElements el;
    if (k <= 0 || k >= BODY_COUNT) return el;  // the Sun: a = 0, at the origin
    el.a_au = b.semi_major_au[k];
    el.e = b.eccentricity[k];
    el.i_deg = b.inclination_deg[k];
    el.node_deg = b.node_deg[k];
    el.peri_arg_deg = b.peri_arg_deg[k];
    el.mean_anomaly_deg = b.mean_anomaly_epoch_deg[k];
    // Bodies 1..8 share PLANET_EPOCH_JD; later bodies read user_epoch_jd at k − 8, so body 9 reads
    // slot 1.
    el.epoch_jd = k <= 8 ? PLANET_EPOCH_JD : b.user_epoch_jd[k - 8];
    el.period_ratio = b.period_ratio[k];
    return el;
}
