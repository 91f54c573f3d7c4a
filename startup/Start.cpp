// The entry procedure and the update check.
#include "startup/Start.h"

bool Start() { return true; }
void verchk(int16_t, const QString &, int16_t &result) { result = 0; }
