// The splash countdown and the download prompt.
#include "startup/frmLogo.h"
#include "startup/frmTLEDL.h"

void frmLogo::tmrLogo_Timer() {}
void frmTLEDL::Form_Load() {}
void frmTLEDL::cmdYes_Click() {}
void frmTLEDL::cmdNo_Click() {}
void frmTLEDL::unloadSelf() { Form<frmTLEDL>::unload(); }
