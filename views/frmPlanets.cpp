// The rotation view's design.
#include "views/frmPlanets.h"

#include "core/run.h"
#include "ui/dialogkeys.h"
#include "ui/palette.h"

frmPlanets::frmPlanets() : FormWindow("frmPlanets", QStringLiteral("Plavoria"))
{
    setOpening(Opening::BesideMain);
    setFixedSize(720, 420);
    move(TwipsToPx(5700), TwipsToPx(615));

    // Not started here; StartTurning starts it, one tick a second.
    picPlanets = new PictureBox(241, 241, this);
    picPlanets->setDeviceResolution(true);  // sharp on a high-density screen
    picPlanets->setSaveMenuEnabled(true);   // "画像を保存…" on the right button
    picPlanets->setObjectName(QStringLiteral("picPlanets"));
    picPlanets->move(8, 8);
    picPlanets->setToolTip(QStringLiteral("クリックすると惑星画像を表示"));
    picPlanets->Cls();

    tmrPlanets = new QTimer(this);
    tmrPlanets->setObjectName(QStringLiteral("tmrPlanets"));
    tmrPlanets->setInterval(1000);

    auto label = [this](const char *name, const char *text, int x, int y, int w) {
        QLabel *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 20);
        return l;
    };
    // Takes its parent so the data fields can go into either group box rather than the window.
    auto readOnly = [](QWidget *parent, const char *name, const char *text, int x, int y, int w) {
        QLineEdit *e = new QLineEdit(QString::fromUtf8(text), parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setGeometry(x, y, w, 20);
        return e;
    };
    lblDT = label("lblDT", "日時：", 8, 256, 241);
    lblOA = label("lblOA", "公転角：", 8, 280, 60);
    txtOA = readOnly(this, "txtOA", "0.0", 70, 280, 60);
    lblSA = label("lblSA", "自転角：", 134, 280, 56);
    txtSA = readOnly(this, "txtSA", "0.0", 190, 280, 60);
    lblDistance = label("lblDistance", "太陽光が透過する大気層の幅：", 8, 306, 200);
    txtDistance = readOnly(this, "txtDistance", "0.0 km", 8, 328, 120);
    txtDistance->setAlignment(Qt::AlignRight);
    // Night until a tick runs; only an Earth tick with the sunlight path shown sets daylight
    // again.
    RunModel::get().setDaylight(false);  // no sunlight path shown yet
    // The bar box is asked for 213 by 13; the tick fills its inner width in proportion to the path
    // length.
    picDistance = new PictureBox(209 + 4, 9 + 4, this);
    picDistance->setObjectName(QStringLiteral("picDistance"));
    picDistance->move(8, 354);
    picDistance->setBackColor(Qt::white);
    picDistance->Cls();

    fraPlanets1 = new QGroupBox(QStringLiteral("地球"), this);
    fraPlanets1->setObjectName(QStringLiteral("fraPlanets1"));
    fraPlanets1->setGeometry(378, 4, 246, 370);
    fraPlanets2 = new QGroupBox(QStringLiteral("惑星"), this);
    fraPlanets2->setObjectName(QStringLiteral("fraPlanets2"));
    fraPlanets2->setGeometry(628, 4, 86, 370);

    // rows, names, first and second are parallel tables indexed by row: row 3 is "長半径" with name
    // "AR" and fields txtAR1 and txtAR2. A new row has to go into all four at the same index, and
    // lblRow has to grow to match.
    static const char *const rows[14] = {
        "直径（km）：",         "質量（kg）：",     "密度（kg/m^3）：",  "長半径（AU）：a",  "短半径（AU）：b",
        "焦点中心距離（AU）：", "自転周期（日）：", "公転周期（年）：P", "平均軌道速度比：", "赤道傾斜角（度）：",
        "軌道傾斜角（度）：ι",  "軌道離心率：e",    "昇交点黄経(度)：Ω", "近日点離角(度)：ω"};
    static const char *const names[14] = {"RR", "M",  "D",  "AR", "BR", "EA",  "SC",
                                          "OC", "OS", "AX", "OG", "E",  "BOG", "SOG"};
    QLineEdit **first[14] = {&txtRR1, &txtM1,  &txtD1,  &txtAR1, &txtBR1, &txtEA1,  &txtSC1,
                             &txtOC1, &txtOS1, &txtAX1, &txtOG1, &txtE1,  &txtBOG1, &txtSOG1};
    QLineEdit **second[14] = {&txtRR2, &txtM2,  &txtD2,  &txtAR2, &txtBR2, &txtEA2,  &txtSC2,
                              &txtOC2, &txtOS2, &txtAX2, &txtOG2, &txtE2,  &txtBOG2, &txtSOG2};
    for (int r = 0; r < 14; ++r) {
        // Row 0 sits at y 20 and row 13 at y 332, inside the 370-pixel-high frames.
        const int y = 20 + r * 24;
        lblRow[r] = new QLabel(QString::fromUtf8(rows[r]), fraPlanets1);
        lblRow[r]->setGeometry(6, y, 150, 20);
        // For row 3 this gives "txtAR1" and "txtAR2".
        const QByteArray n1 = QByteArray("txt") + names[r] + "1";
        const QByteArray n2 = QByteArray("txt") + names[r] + "2";
        *first[r] = readOnly(fraPlanets1, n1.constData(), "0", 158, y, 82);
        *second[r] = readOnly(fraPlanets2, n2.constData(), "0", 4, y, 78);
    }

    cmdClose = new QPushButton(QStringLiteral("close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(628, 384, 86, 28);

    fraLegend = new GlobeLegend(this);
    fraLegend->setGeometry(256, 4, 116, 250);
    // The legend names the shading's colours, so it shows only while the
    // globe is shaded.
    fraLegend->setVisible(RunModel::get().shading());
    // Connected to fraLegend itself, so the connection ends when the legend is destroyed.
    connect(&RunModel::get(), &RunModel::shadingChanged, fraLegend, &QWidget::setVisible);
    cmdClose->setDefault(true);
    UseDialogKeys(this, cmdClose);

    connect(tmrPlanets, &QTimer::timeout, this, [this] { tmrPlanets_Timer(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // A click on the globe opens the picture popup for the body now turning.
    connect(picPlanets, &PictureBox::clicked, this, [this] { picPlanets_Click(); });
}
