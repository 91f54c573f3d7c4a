// The orbit data table's design.
#include "table/frmOrbitData.h"

#include "core/calendar.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/controls.h"
#include "ui/dialogkeys.h"

// Builds a table of 11 body rows and 5 columns of read-only cells, with save and close buttons and
// a saved line that clears itself. It then ties the table to the run model, so that each
// `advanced` signal refreshes the date-time label first and the cells second.
frmOrbitData::frmOrbitData() : FormWindow("frmOrbitData", QStringLiteral("Plavoria"))
{
    setOpening(Opening::BesideMain);
    setFixedSize(560, 360);
    // The first eight rows name the planets; the last three carry placeholder text that
    // ShowSlotName replaces for rows 9 to 11 with the user slots' names.
    static const char *const rows[11] = {"水星",   "金星",   "地球",   "火星",   "木星",  "土星",
                                         "天王星", "海王星", "天体？", "天体？", "天体？"};
    static const char *const heads[5] = {"位置(x)", "位置(y)", "位置(z)", "動径", "速度"};
    // The units are shown only as the column heads' tool tips, not in the head text itself.
    static const char *const units[5] = {"AU", "AU", "AU", "AU", "km/s"};
    lblDT[0] = new QLabel(QStringLiteral("現在日時"), this);
    lblDT[0]->setObjectName(QStringLiteral("lblDT(0)"));
    lblDT[0]->setGeometry(8, 6, 70, 20);
    lblDT[1] = new QLabel(QStringLiteral("yyyy/mm/dd"), this);
    lblDT[1]->setObjectName(QStringLiteral("lblDT(1)"));
    lblDT[1]->setGeometry(80, 6, 220, 20);
    // Column c starts at x = 130 + 84·c, so the 80-pixel cells leave 4-pixel gaps; column 4 starts
    // at 466.
    for (int c = 0; c < 5; ++c) {
        lblCitem[c] = new QLabel(QString::fromUtf8(heads[c]), this);
        lblCitem[c]->setObjectName(ArrayName("lblCitem", c));
        lblCitem[c]->setToolTip(QString::fromUtf8(units[c]));
        lblCitem[c]->setAlignment(Qt::AlignCenter);
        lblCitem[c]->setGeometry(130 + c * 84, 30, 80, 20);
    }
    for (int k = 1; k <= 11; ++k) {
        // Row k sits at y = 52 + 24·(k − 1), so row 11 is at 292, clear of the buttons at 322.
        const int y = 52 + (k - 1) * 24;
        lblRitem[k - 1] = new QLabel(QString::fromUtf8(rows[k - 1]), this);
        lblRitem[k - 1]->setObjectName(ArrayName("lblRitem", k - 1));
        lblRitem[k - 1]->setGeometry(8, y, 118, 22);
        for (int c = 0; c < 5; ++c) {
            // The index is column-major and must match the formula OrbitDataset and the header
            // use: Earth (k = 3) speed (c = 4) is 4·11 + 2 = 46. The highest index, 54, fits the
            // 55 slots.
            const int idx = c * 11 + k - 1;
            QLineEdit *e = new QLineEdit(this);
            e->setObjectName(ArrayName("txtItem", idx));
            e->setAlignment(Qt::AlignRight);
            e->setReadOnly(true);
            e->setGeometry(130 + c * 84, y, 80, 22);
            SetForeColor(e, QColor(0, 0, 255));
            txtItem[idx] = e;
        }
    }
    cmdSave = new QPushButton(QStringLiteral("save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(378, 322, 80, 28);
    // With auto-default off, save never takes over the default role when it has focus, so Enter
    // keeps going to cmdClose.
    cmdSave->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(466, 322, 80, 28);
    cmdClose->setDefault(true);
    UseDialogKeys(this, cmdClose);
    lblSaved = new QLabel(this);
    lblSaved->setObjectName(QStringLiteral("lblSaved"));
    lblSaved->setGeometry(8, 326, 362, 20);
    SetForeColor(lblSaved, QColor(0, 0, 160));
    tmrSaved = new QTimer(this);
    tmrSaved->setObjectName(QStringLiteral("tmrSaved"));
    // The timer is single-shot and restarted by each save, so the line clears 10 s after the
    // latest save, not the first.
    tmrSaved->setSingleShot(true);
    tmrSaved->setInterval(kSavedShownMs);
    connect(tmrSaved, &QTimer::timeout, this, [this] {
        lblSaved->clear();
        lblSaved->setToolTip(QString());
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Each instant of the run: its date and time, then the rows. A table
    // built during a run shows the instant reached at once.
    RunModel &model = RunModel::get();
    connect(&model, &RunModel::advanced, this, [this] {
        ShowInstant();
        OrbitDataset();
    });
    // Only the label is brought up to date here; the cells stay empty until the next `advanced`
    // signal runs OrbitDataset.
    if (model.hasAdvanced()) ShowInstant();
}

// Overwrites the "yyyy/mm/dd" placeholder with the model's present date and time.
void frmOrbitData::ShowInstant()
{
    const RunModel::InstantParts &now = RunModel::get().instant();
    lblDT[1]->setText(DateTimeText(now.date, now.time));
}
