// The city dialog's behaviour.
#include "views/frmWCity.h"

void frmWCity::optWCity_Click(int) {}
void frmWCity::chkWCity_Click() {}
void frmWCity::cmdOK_Click() {}
