/*
 * Uses the precise ephemeris when asked and it answers; otherwise the body's fixed elements.
 */
#include "core/position.h"

#include "core/ephemeris.h"

void BodyPositionAt(Ephemeris model, int k, double jd, double helio[3])
{
    if (model == Ephemeris::Precise && PrecisePositionAt(k, jd, helio)) return;
    PositionAt(ElementsOf(k), jd, helio);
}
