// The orbit data table's behaviour and its CSV export.
#include "table/frmOrbitData.h"

#include <QDir>

#include "core/numfmt.h"
#include "core/orbitdata.h"
#include "core/run.h"
#include "core/state.h"
#include "core/fieldio.h"
#include "ui/elide.h"
#include "ui/services.h"

namespace {

// Texts change on every tick for moving bodies only; unchanged cells are
// left alone so the table does not repaint them.
void SetCell(QLineEdit *cell, const QString &text)
{
    if (cell->text() != text) cell->setText(text);
}

void SetShown(QWidget *w, bool shown)
{
    if (w->isHidden() == shown) w->setVisible(shown);
}

}  // namespace

void OrbitDataset()
{
    const RunModel &model = RunModel::get();
    if (!model.running()) return;
    frmOrbitData *w = frmOrbitData::get();
    for (int k = 1; k <= 11; ++k) {
        const bool ticked = model.shown(k);
        if (ticked) {
            // Heliocentric position, AU.
            const double x = BodyTable.helio_au[1][k];
            const double y = BodyTable.helio_au[2][k];
            const double z = BodyTable.helio_au[3][k];
            const double r_km = SunDistanceKm(x, y, z);
            const double cells[5] = {x, y, z, r_km / AU_KM, OrbitalSpeedKmS(r_km, BodyTable.semi_major_au[k])};
            frmOrbitData::RowFigures &row = w->figures[size_t(k)];
            row.filled = true;
            for (int c = 0; c < 5; ++c) {
                row.value[c] = cells[c];
                SetCell(w->txtItem[c * 11 + k - 1], frmOrbitData::FigureText(cells[c]));
            }
        }
        SetShown(w->lblRitem[k - 1], ticked);
        for (int c = 0; c < 5; ++c) SetShown(w->txtItem[c * 11 + k - 1], ticked);
    }
}

QString frmOrbitData::FigureText(double v)
{
    static const QString pattern = QStringLiteral("##0.000");
    return format_number(v, pattern);
}

void frmOrbitData::ShowSlotName(int k)
{
    // The row's first characters, shortened with "…" where the label is too
    // narrow for them; the whole name as tool tip.
    QLabel *row = lblRitem[k - 1];
    const QString &name = BodyTable.user_name[k - 8];
    row->setText(row->fontMetrics().elidedText(UserRowLabel(name), Qt::ElideRight, row->width()));
    row->setToolTip(name);
}

void frmOrbitData::cmdSave_Click()
{
    const QString fileName = OrbitDataFileName(SimClock.date, SimClock.time);
    FieldWriter out;
    out.writeQuotedLine({OrbitDataDateItem(SimClock.date, SimClock.time)});
    out.writeQuotedLine({QString()});
    QStringList heading{QString()};
    for (QLabel *head : lblCitem) heading << head->text();
    out.writeQuotedLine(heading);
    for (int k = 1; k <= 11; ++k) {
        if (!RunModel::get().shown(k)) continue;
        // The row's figures as its cells show them; a row no tick has
        // filled yet is saved with empty items, as its cells are empty.
        const RowFigures &f = figures[size_t(k)];
        QStringList row{lblRitem[k - 1]->text()};
        for (int c = 0; c < 5; ++c) row << (f.filled ? FigureText(f.value[c]) : QString());
        out.writeQuotedLine(row);
    }
    // Written to a temporary file and renamed: a failed save leaves any
    // older file of that name as it was and no partial file behind.
    QString reason;
    const QString path = WorkPath(fileName);
    if (!out.commit(path, reason)) {
        lblSaved->clear();
        lblSaved->setToolTip(QString());
        MsgBox(QStringLiteral("ファイル「") + fileName + QStringLiteral("」を保存できませんでした。\n") + reason,
               MB_ERROR, QStringLiteral("error"));
        return;
    }
    // Where the file went, in a line of the window that clears itself; the
    // folder is shortened in the middle when the line is too narrow.
    ShowSavedPath(lblSaved, path);
    tmrSaved->start();
}

void frmOrbitData::cmdClose_Click() { Form<frmOrbitData>::unload(); }
