// The city dialog's behaviour.
#include "views/frmWCity.h"

#include "core/numfmt.h"
#include "core/rotation.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/choices.h"
#include "ui/services.h"
#include "views/frmPlanets.h"
#include "views/frmView.h"

void frmWCity::optWCity_Click(int index)
{
    if (index < 0 || index >= CITY_COUNT) return;
    txtLatitude->setText(number_text(CityTable.lat_deg[index + 1]));
    txtLongitude->setText(number_text(CityTable.lon_deg[index + 1]));
}

void frmWCity::chkWCity_Click()
{
    const bool on = chkWCity->isChecked();
    fraWCity->setVisible(on);
    chkDistance->setVisible(on);
}

void frmWCity::OpenForRun()
{
    chkWCity->setChecked(true);
    chkDistance->setChecked(true);
    fraWCity->setEnabled(true);
    frmWCity::showForm();
}

void frmWCity::cmdOK_Click()
{
    // 1. The place: a fixed city, or the user's place from the entry boxes.
    if (chkWCity->isChecked()) {
        int row = 0;
        for (int i = 0; i <= 12; ++i) {
            if (optWCity[i]->isChecked()) {
                row = i + 1;
                break;
            }
        }
        if (row != 0) {
            CityTable.sel_lat_deg = CityTable.lat_deg[row];
            CityTable.sel_lon_deg = CityTable.lon_deg[row];
        } else {
            const QString title = QStringLiteral("Retry");
            // is_number refuses a number beyond a double's range, so only
            // finite values are stored.
            if (!is_number(txtLatitude->text())) {
                MsgBox(QStringLiteral("緯度が不正です。"), MB_ERROR, title);
                return;
            }
            // The value is kept before the range test, so a refused entry
            // comes back with "その他".
            CityTable.lat_deg[14] = to_number(txtLatitude->text());
            CityTable.sel_lat_deg = CityTable.lat_deg[14];
            if (CityTable.lat_deg[14] < -90 || CityTable.lat_deg[14] > 90) {
                MsgBox(QStringLiteral("緯度が不正です。"), MB_ERROR, title);
                return;
            }
            if (!is_number(txtLongitude->text())) {
                MsgBox(QStringLiteral("経度が不正です。"), MB_ERROR, title);
                return;
            }
            CityTable.lon_deg[14] = to_number(txtLongitude->text());
            CityTable.sel_lon_deg = CityTable.lon_deg[14];
            if (CityTable.lon_deg[14] < -180 || CityTable.lon_deg[14] > 180) {
                MsgBox(QStringLiteral("経度が不正です。"), MB_ERROR, title);
                return;
            }
        }
    } else {
        CityTable.sel_lat_deg = 0;
        CityTable.sel_lon_deg = 0;
    }

    // The place is kept for the next runs and starts.
    for (int i = 0; i < 14; ++i)
        if (optWCity[i]->isChecked()) SetChoice(QStringLiteral("city/row"), i);
    if (chkWCity->isChecked() && optWCity[13]->isChecked()) {
        SetChoice(QStringLiteral("city/lat"), CityTable.lat_deg[14]);
        SetChoice(QStringLiteral("city/lon"), CityTable.lon_deg[14]);
    }

    // 2. The place on the model globe.
    const Vec3 place = CityPlaceModel(CityTable.sel_lat_deg, CityTable.sel_lon_deg);
    observer_xyz.model[1] = place.x;
    observer_xyz.model[2] = place.y;
    observer_xyz.model[3] = place.z;

    // 3. The rotation view starts from spin angle 0.
    spin_angle_deg = 0;

    // 4.–5. The rotation view turns with the place, its sunlight path shown
    // as the boxes say; the dialog stays loaded, hidden.
    frmPlanets::get()->StartTurning(chkWCity->isChecked() && chkDistance->isChecked());
    hide();

    // 6. The sky view, when Earth is shown and a place is chosen.
    if (RunModel::get().shown(3) && chkWCity->isChecked()) frmView::get()->OpenOverPlace();
}
