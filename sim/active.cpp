// The active-body panel.
#include "sim/frmActive.h"
#include "sim/frmTrace.h"

void frmTrace::lblPlanets_Click(int) {}
void frmTrace::tmrActive_Timer() {}
void frmActive::unloadSelf() { Form<frmActive>::unload(); }
