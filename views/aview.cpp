// The view-from-a-body display rules and close.
#include "views/frmAView.h"

void frmAView::DisplayRules(double) {}
void frmAView::cmdClose_Click() {}
