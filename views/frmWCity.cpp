// The city dialog's design.
#include "views/frmWCity.h"

#include "core/numfmt.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/choices.h"
#include "ui/controls.h"
#include "ui/dialogkeys.h"

frmWCity::frmWCity() : FormWindow("frmWCity", QStringLiteral("主要都市"))
{
    // Opens over the main window, as a dialog of it.
    setOpening(Opening::OverMain);  // a dialog of the main window
    setFixedSize(372, 270);
    chkWCity = new QCheckBox(QStringLiteral("主要都市の表示"), this);
    chkWCity->setObjectName(QStringLiteral("chkWCity"));
    chkWCity->setGeometry(10, 6, 160, 22);
    chkWCity->setChecked(true);
    chkDistance = new QCheckBox(QStringLiteral("大気層幅の表示"), this);
    chkDistance->setObjectName(QStringLiteral("chkDistance"));
    chkDistance->setGeometry(180, 6, 160, 22);
    chkDistance->setChecked(true);

    fraWCity = new QGroupBox(QStringLiteral("主要都市"), this);
    fraWCity->setObjectName(QStringLiteral("fraWCity"));
    fraWCity->setToolTip(QStringLiteral("地球上に表示する都市"));
    fraWCity->setGeometry(6, 32, 360, 196);
    // Fourteen captions: 0..12 are cities, and 13, "その他", is the user's own place typed into the
    // latitude and longitude fields.
    static const char *const captions[14] = {"ニューヨーク", "ワシントン", "ロンドン", "ローマ",     "ニューデリー",
                                             "シドニー",     "オタワ",     "ベルリン", "ﾘｵﾃﾞｼﾞｬﾈｲﾛ", "パリ",
                                             "モスクワ",     "北京",       "東京",     "その他"};
    for (int i = 0; i < 14; ++i) {
        optWCity[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraWCity);
        optWCity[i]->setObjectName(ArrayName("optWCity", i));
        int row, col;
        // The first twelve fill four rows of three; i = 7 lands at row 2, column 1.
        if (i < 12) {
            row = i / 3;
            col = i % 3;
        } else {
            // i = 12 goes to row 4 and i = 13 to row 5, at y 140, above the latitude row at y 166.
            row = i - 8;  // "東京" and "その他" on rows of their own
            col = 0;
        }
        optWCity[i]->setGeometry(8 + col * 116, 20 + row * 24, 112, 22);
    }
    // The user's own place is chosen unless a kept choice changes it below.
    optWCity[13]->setChecked(true);
    lblLatitude = new QLabel(QStringLiteral("緯度："), fraWCity);
    lblLatitude->setObjectName(QStringLiteral("lblLatitude"));
    lblLatitude->setGeometry(8, 166, 44, 22);
    txtLatitude = new QLineEdit(number_text(START_USER_LAT_DEG), fraWCity);
    txtLatitude->setObjectName(QStringLiteral("txtLatitude"));
    txtLatitude->setToolTip(QStringLiteral("-90～90度"));
    txtLatitude->setAlignment(Qt::AlignCenter);
    txtLatitude->setGeometry(54, 166, 100, 22);
    lblLongitude = new QLabel(QStringLiteral("経度："), fraWCity);
    lblLongitude->setObjectName(QStringLiteral("lblLongitude"));
    lblLongitude->setGeometry(180, 166, 44, 22);
    txtLongitude = new QLineEdit(number_text(START_USER_LON_DEG), fraWCity);
    txtLongitude->setObjectName(QStringLiteral("txtLongitude"));
    txtLongitude->setToolTip(QStringLiteral("-180～180度"));
    txtLongitude->setAlignment(Qt::AlignCenter);
    txtLongitude->setGeometry(226, 166, 100, 22);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(286, 234, 80, 28);
    cmdOK->setDefault(true);
    // Unlike the other windows, no default button is passed here; cmdOK is made the default just
    // above.
    UseDialogKeys(this);

    // The place chosen at an earlier run (kept between starts): a city, or
    // the user's own place as last entered.
    if (const QVariant kept = Choice(QStringLiteral("city/row")); kept.isValid()) {
        // A kept row outside 0..13 is ignored and "その他" stays chosen; a kept value that is not a
        // number converts to 0, which picks the first city.
        const int row = kept.toInt();
        if (row >= 0 && row < 14) optWCity[row]->setChecked(true);
    }
    const QVariant lat = Choice(QStringLiteral("city/lat")), lon = Choice(QStringLiteral("city/lon"));
    // The kept latitude and longitude are used only for "その他", and only when both were kept;
    // otherwise the field texts stay at the starting place.
    if (optWCity[13]->isChecked()) {
        if (lat.isValid() && lon.isValid()) {
            txtLatitude->setText(number_text(lat.toDouble()));
            txtLongitude->setText(number_text(lon.toDouble()));
        }
    } else {
        // The radios share one group box and exclude each other, so at most one row matches, and
        // its handler runs just as a click on it would.
        for (int i = 0; i < 13; ++i)
            if (optWCity[i]->isChecked()) optWCity_Click(i);
    }

    // clicked comes only from the user, so the setChecked calls above fire none of these handlers.
    for (int i = 0; i < 14; ++i) connect(optWCity[i], &QRadioButton::clicked, this, [this, i] { optWCity_Click(i); });
    connect(chkWCity, &QCheckBox::toggled, this, [this] { chkWCity_Click(); });
    // The two boxes are the model's choices for the globe: a dialog built
    // afresh starts them from its design, and every change goes to the model.
    RunModel &model = RunModel::get();
    // The model is given the boxes' current state before the connections, so it matches the boxes
    // even if they never toggle.
    model.setPlaceShown(chkWCity->isChecked());
    model.setSunPathShown(chkDistance->isChecked());
    // chkWCity's toggle reaches both chkWCity_Click and the model.
    connect(chkWCity, &QCheckBox::toggled, &model, &RunModel::setPlaceShown);
    connect(chkDistance, &QCheckBox::toggled, &model, &RunModel::setSunPathShown);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}
