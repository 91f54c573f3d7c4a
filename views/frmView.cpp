// The sky view's design.
#include "views/frmView.h"

#include "core/run.h"
#include "ui/bodymarkers.h"
#include "ui/dialogkeys.h"

frmView::frmView() : FormWindow("frmView", QStringLiteral("主要都市からの眺め"))
{
    setOpening(Opening::BesideMain);
    resize(257, 330);
    move(TwipsToPx(9795), TwipsToPx(5940));
    // The chart is 241 pixels square; resizeEvent later keeps it square and centred as the window
    // grows.
    picView = new PictureBox(241, 241, this);
    picView->setDeviceResolution(true);  // sharp on a high-density screen
    picView->setSaveMenuEnabled(true);   // "画像を保存…" on the right button
    picView->setObjectName(QStringLiteral("picView"));
    picView->move(8, 8);
    picView->Cls();
    shaView = new ShapeCtl(picView);
    shaView->setObjectName(QStringLiteral("shaView"));
    // A starting rim; resizeEvent resets it to the picture's inner size whenever the layout
    // changes.
    shaView->setBounds(0, 0, 237, 237);
    shaView->setFillSolid(false);
    shaView->setBorderWidth(2);
    shaView->setBorderColor(Qt::white);
    shaView->show();
    // Twelve captions for twelve labels: OpenOverPlace renames labels 0..10 with the body names,
    // so only label 11 keeps "太陽".
    static const char *const captions[12] = {"水星",   "金星",   "地球", "火星", "木星", "土星",
                                             "天王星", "海王星", "？",   "？",   "？",   "太陽"};
    // Eleven markers, one for each body 1..11; the Sun has a label but no marker here.
    for (int i = 0; i < 11; ++i) {
        shaPlanets[i] = new ShapeCtl(picView);
        shaPlanets[i]->setObjectName(ArrayName("shaPlanets", i));
    }
    for (int i = 0; i < 12; ++i) {
        lblP[i] = new ClickLabel(QString::fromUtf8(captions[i]), picView);
        lblP[i]->setObjectName(ArrayName("lblP", i));
        QFont f = lblP[i]->font();
        f.setPixelSize(9);
        lblP[i]->setFont(f);
        lblP[i]->setForeColor(Qt::white);
        lblP[i]->adjustSize();
        lblP[i]->hide();
    }
    tmrView = new QTimer(this);
    tmrView->setObjectName(QStringLiteral("tmrView"));
    // Two seconds between ticks, the same interval OpenOverPlace sets again before it starts the
    // timer.
    tmrView->setInterval(2000);
    lblLoc1 = new QLabel(QStringLiteral("現在地点（赤道傾斜角反映）"), this);
    lblLoc1->setObjectName(QStringLiteral("lblLoc1"));
    lblLoc1->setGeometry(8, 254, 241, 20);
    SetForeColor(lblLoc1, QColor(128, 128, 128));
    lblLoc2 = new QLabel(QStringLiteral("緯度"), this);
    lblLoc2->setObjectName(QStringLiteral("lblLoc2"));
    lblLoc2->setGeometry(8, 276, 116, 20);
    SetForeColor(lblLoc2, QColor(0, 0, 255));
    lblLoc3 = new QLabel(QStringLiteral("経度"), this);
    lblLoc3->setObjectName(QStringLiteral("lblLoc3"));
    lblLoc3->setGeometry(128, 276, 121, 20);
    SetForeColor(lblLoc3, QColor(255, 0, 0));
    cmdClose = new QPushButton(QStringLiteral("close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(169, 298, 80, 26);
    cmdClose->setDefault(true);
    UseDialogKeys(this, cmdClose);
    chkLines = new QCheckBox(QStringLiteral("星座線"), this);
    chkLines->setObjectName(QStringLiteral("chkLines"));
    chkLines->setToolTip(QStringLiteral("星座線の表示"));
    chkLines->setGeometry(8, 300, 150, 22);
    // Constellation lines start on.
    chkLines->setChecked(true);
    // Records the window and picture so that m_layout.apply() can later fit the picture to the
    // window.
    m_layout.record(this, picView);
    connect(tmrView, &QTimer::timeout, this, [this] { tmrView_Timer(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmView::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    // Nothing more to do when apply reports no change to the picture.
    if (!m_layout.apply()) return;
    // The horizon circle follows the chart's rim; a chart already shown is
    // drawn again at the new size at once.
    shaView->setBounds(0, 0, picView->innerWidth(), picView->innerHeight());
    // A chart drawn earlier is redrawn at the new size; otherwise the picture is only cleared, so
    // no chart appears before the first tick.
    if (m_chartDrawn)
        DrawChart();
    else
        picView->Cls();
}

void frmView::OpenOverPlace()
{
    SizeBodyMarkers(shaPlanets);
    // Body j (1..11) goes with label j-1; for example body 3 names lblP[2].
    for (int j = 1; j <= 11; ++j) {
        ClickLabel *label = lblP[j - 1];
        label->setText(RunModel::bodyName(j));
        label->adjustSize();
    }
    frmView::showForm();
    // The interval is set again before start, so the first tick comes two seconds after the window
    // opens.
    tmrView->setInterval(2000);
    tmrView->start();
}
