// The rotation view's tick, close and click.
#include "views/frmPlanets.h"

void frmPlanets::tmrPlanets_Timer() {}
void frmPlanets::cmdClose_Click() {}
void frmPlanets::picPlanets_Click() {}
