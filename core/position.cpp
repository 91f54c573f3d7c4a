#include "core/position.h"

#include "core/ephemeris.h"
#include "core/run.h"

#include <atomic>

namespace {

std::atomic<Ephemeris> g_model{Ephemeris::Elements};

}  // namespace

Ephemeris EphemerisInUse() { return g_model.load(std::memory_order_relaxed); }

void SetEphemerisInUse(Ephemeris model) { g_model.store(model, std::memory_order_relaxed); }

void BodyPositionAt(int k, double jd, double helio[3])
{
    if (EphemerisInUse() == Ephemeris::Precise && PrecisePositionAt(k, jd, helio)) return;
    PositionAt(ElementsOf(k), jd, helio);
}
