// The main window's view controls and the inner-planets window switch.
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"

void frmTrace::scrXRotate_Change() {}
void frmTrace::scrSS_Change() {}
void frmTrace::picTrace_Click() {}
void frmTrace::lblYRotate_Click() {}
void frmTrace::chkTrace_Click() {}
void frmTrace::fraPlanets_Click() {}
void frmTrace::chkPlanets_Click(int) {}
void frmTrace::picTrace_MouseMove(int, int) {}
void frmTrace::chkMonSize_Click() {}
void frmTrace::cmdOrbit_Click() {}
void frmTrace::chkMVEM_Click() {}
void frmMVEM::picMVEM_MouseMove(int, int) {}
