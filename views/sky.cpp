// The sky view's tick and close.
#include "views/frmView.h"

void frmView::tmrView_Timer() {}
void frmView::cmdClose_Click() {}
