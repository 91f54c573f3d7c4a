// The orbit data table's behaviour and its CSV export.
#include "table/frmOrbitData.h"

void OrbitDataset() {}
void frmOrbitData::cmdSave_Click() {}
void frmOrbitData::cmdClose_Click() {}
