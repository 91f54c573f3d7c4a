// The view-from-a-body display rules and close.
#include "views/frmAView.h"

#include "core/numfmt.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/elide.h"
#include "ui/labelfit.h"
#include "ui/palette.h"

#include <cmath>

void frmAView::ShowPair()
{
    for (int n = 0; n < 2; ++n) {
        const int body = pair_body[n + 1];
        SetForeColor(optViewPoint[n], PaletteColor(BodyTable.color_index[body]));
        optViewPoint[n]->setText(RunModel::bodyName(body).left(24));
    }
}

void frmAView::DisplayRules(double distance_au)
{
    // 1. With optViewPoint(0) the first body of the pair observes the
    // second; otherwise the other way round. The disc and its name belong
    // to the observed body, whose name is the other option's caption.
    m_shown = true;
    m_distance_au = distance_au;
    const bool first_observes = firstObserves();
    const int observed = first_observes ? pair_body[2] : pair_body[1];
    if (observed >= 0 && observed < BODY_COUNT) {
        const QColor colour = PaletteColor(BodyTable.color_index[observed]);
        shaAV->setBorderColor(colour);
        shaAV->setFillColor(colour);
    }
    lblP->setText(optViewPoint[first_observes ? 1 : 0]->text());
    lblP->adjustSize();
    // A long name is shortened to the chart's width, whole in its tool tip,
    // and so are the observer choices.
    lblP->fitWidth(picAView->innerWidth());
    for (ElidedRadioButton *option : optViewPoint) option->updateToolTip();

    const QString angle_text =
        QStringLiteral(" 視野角(度) = ") + format_number(view_angle_deg, QStringLiteral("##0.0"));
    const QString distance_text =
        QStringLiteral(" 距　離(AU) = ") + format_number(distance_au, QStringLiteral("#0.000"));
    lblAngle[0]->setText(angle_text);
    lblDistance->setText(distance_text);

    if (view_angle_deg >= 0 && view_angle_deg <= 90) {
        // 2. Ahead: the disc on the chart, larger as the two come closer.
        const double c = ViewSettings.aview_center_px;
        const double r = c * std::sin(view_angle_deg * PI / 180);
        const double X = c + r * std::cos(view_azimuth_deg * PI / 180);
        const double Y = c - r * std::sin(view_azimuth_deg * PI / 180);
        const double full = 2 * std::sqrt(2.0) * c;
        const double s = distance_au < 0.05 ? full : full * (0.05 / distance_au);
        lblAngle[1]->setText(QStringLiteral(" 方位角(度) = ") +
                             format_number(view_azimuth_deg, QStringLiteral("##0.0")));
        shaAV->setBounds(X - (s - 1) / 2, Y - (s - 1) / 2, s, s);
        shaAV->show();
        lblP->moveOnPicture(X, Y - lblP->height() - 5);
        lblP->show();
        FitPictureLabels(picAView, {lblP});
    } else {
        // 3. Behind: figures only.
        lblAngle[1]->setText(QString());
        shaAV->hide();
        lblP->hide();
    }
}

void frmAView::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    if (!m_layout.apply()) return;
    // The chart's centre follows its new size; a disc already shown is put
    // where the larger chart has it.
    ViewSettings.aview_center_px = picAView->innerWidth() / 2.0;
    if (m_shown) DisplayRules(m_distance_au);
}

void frmAView::cmdClose_Click() { frmAView::unload(); }
