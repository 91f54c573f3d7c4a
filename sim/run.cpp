// Run start, the simulation tick, stop, pause and the pause date.
#include "sim/frmDate.h"
#include "sim/frmTrace.h"

void frmTrace::cmdStart_Click() {}
void frmTrace::tmrTrace_Timer() {}
void frmTrace::cmdStop_Click() {}
void frmTrace::cmdWait_Click() {}
void frmTrace::lblDate1_Click() {}
void frmDate::cmdOK_Click() {}
void frmDate::cmdCancel_Click() {}
