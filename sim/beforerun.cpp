// How the main and the inner-planets windows stand before the first run.
#include "sim/frmTrace.h"

#include "core/calendar.h"
#include "core/numfmt.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/drawing.h"
#include "sim/frmMVEM.h"
#include "ui/bodymarkers.h"
#include "ui/palette.h"

// Each body k from 1 to 11 uses array index k − 1. Its box and label take the palette colour at
// the body's colour index. Its distance box's tooltip gets the body's name. The markers are sized
// before any colour is set.
void frmTrace::ColourBodies()
{
    SizeBodyMarkers(shaPlanets);
    for (int k = 1; k <= 11; ++k) {
        const QColor c = PaletteColor(BodyTable.color_index[k]);
        SetForeColor(chkPlanets[size_t(k - 1)], c);
        lblPlanets[size_t(k - 1)]->setForeColor(c);
        chkDistance[size_t(k - 1)]->setToolTip(RunModel::bodyName(k));
    }
}

// Shows the tilt as whole degrees, then the scale and the start date. It then clears the main
// picture and draws the Sun again at the trace centre.
void frmTrace::ShowBeforeRun()
{
    lblXRotate->setText(format_number(ViewSettings.tilt_deg, QStringLiteral("#0")));
    lblSS->setText(number_text(ViewSettings.scale_px_per_au));
    lblDate0->setText(DateText(SimClock.date));
    ResetView(picTrace, ViewSettings.trace_center_px);
}

// The inner window has no boxes or labels of its own to colour, so only its markers are sized.
void frmMVEM::ColourBodies() { SizeBodyMarkers(shaPlanets); }
