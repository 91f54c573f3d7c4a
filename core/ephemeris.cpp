#include "core/ephemeris.h"

bool PrecisePositionAt(int, double, double[3]) { return false; }
