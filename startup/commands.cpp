// The main window's about, help, explanation and quit commands.
#include "sim/frmTrace.h"

void frmTrace::cmdAbout_Click() {}
void frmTrace::cmdHelp_Click() {}
void frmTrace::cmdExplan_Click() {}
void frmTrace::cmdEnd_Click() {}
