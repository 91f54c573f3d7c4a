// The element editor's behaviour: browsing, searching and accepting elements.
#include "elements/frmOrbitE.h"

void frmOrbitE::Form_Load() {}
void frmOrbitE::ElementItemSet(int32_t) {}
void frmOrbitE::cmbOrbitE_Click(int) {}
void frmOrbitE::lblCB_Click(int) {}
void frmOrbitE::cmdSearch_Click() {}
void frmOrbitE::txtSearch_DblClick() {}
void frmOrbitE::cmdClear_Click() {}
void frmOrbitE::cmdCancel_Click() {}
void frmOrbitE::cmdOK_Click() {}
void frmOrbitE::unloadSelf() { cmdCancel_Click(); }
