// The view-from-a-body window's design.
#include "views/frmAView.h"

#include "core/run.h"
#include "core/state.h"
#include "ui/dialogkeys.h"
#include "ui/elide.h"

frmAView::frmAView() : FormWindow("frmAView", QStringLiteral("天体からの眺め"))
{
    setOpening(Opening::BesideMain);
    resize(420, 225);
    move(TwipsToPx(5700), TwipsToPx(5295));
    picAView = new PictureBox(209, 209, this);
    picAView->setDeviceResolution(true);  // sharp on a high-density screen
    picAView->setSaveMenuEnabled(true);   // "画像を保存…" on the right button
    picAView->setObjectName(QStringLiteral("picAView"));
    picAView->move(8, 8);
    picAView->Cls();
    shaAV = new ShapeCtl(picAView);
    shaAV->setObjectName(QStringLiteral("shaAV"));
    shaAV->setBorderColor(Qt::white);
    shaAV->setFillColor(Qt::white);
    lblP = new ElidedClickLabel(QStringLiteral("惑星"), picAView);
    lblP->setObjectName(QStringLiteral("lblP"));
    QFont small = lblP->font();
    small.setPixelSize(9);
    lblP->setFont(small);
    lblP->setForeColor(Qt::white);
    lblP->adjustSize();
    lblP->hide();

    QFont fixed(QStringLiteral("Noto Sans Mono CJK JP"));
    fixed.setStyleHint(QFont::TypeWriter);
    auto figure = [this, &fixed](const char *name, const char *text, int y, const QColor &back) {
        QLabel *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QLatin1String(name));
        l->setFont(fixed);
        l->setFrameShape(QFrame::Box);
        l->setGeometry(226, y, 186, 24);
        SetBackColor(l, back);
        return l;
    };
    lblAngle[0] = figure("lblAngle(0)", " 視野角(度) =", 12, QColor(255, 192, 203));
    lblAngle[1] = figure("lblAngle(1)", " 方位角(度) =", 42, QColor(224, 255, 255));
    lblDistance = figure("lblDistance", " 距　離(AU) =", 72, QColor(255, 255, 224));

    fraViewPoint = new QGroupBox(QStringLiteral("視点"), this);
    fraViewPoint->setObjectName(QStringLiteral("fraViewPoint"));
    fraViewPoint->setGeometry(226, 102, 186, 76);
    for (int i = 0; i < 2; ++i) {
        optViewPoint[i] =
            new ElidedRadioButton(i == 0 ? QStringLiteral("天体1") : QStringLiteral("天体2"), fraViewPoint);
        optViewPoint[i]->setObjectName(ArrayName("optViewPoint", i));
        optViewPoint[i]->setGeometry(8, 20 + i * 26, 172, 22);
    }
    optViewPoint[0]->setChecked(true);
    cmdClose = new QPushButton(QStringLiteral("close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(332, 188, 80, 28);
    cmdClose->setDefault(true);
    UseDialogKeys(this, cmdClose);
    m_layout.record(this, picAView);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The run model computes the view for the observer chosen here (the
    // design's first body until the user picks the other) and the window
    // shows each instant it reaches while a pair of two runs.
    RunModel &model = RunModel::get();
    model.setFirstObserves(true);
    connect(optViewPoint[0], &QRadioButton::toggled, this, [](bool on) { RunModel::get().setFirstObserves(on); });
    // A run with a pair of two names the two observers.
    connect(&model, &RunModel::started, this, [this] {
        if (pair_count == 2) ShowPair();
    });
    if (pair_count == 2) ShowPair();
    connect(&model, &RunModel::advanced, this, [this] {
        if (pair_count == 2) DisplayRules(RunModel::get().pairView().distance_au);
    });
}

// A closed window leaves the first body observing, as a new window has it.
frmAView::~frmAView() { RunModel::get().setFirstObserves(true); }
