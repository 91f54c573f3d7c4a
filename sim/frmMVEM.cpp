// The inner-planets window's design.
#include "sim/frmMVEM.h"

#include "core/run.h"
#include "core/state.h"
#include "sim/drawing.h"
#include "sim/frmTrace.h"

frmMVEM::frmMVEM() : FormWindow("frmMVEM", QStringLiteral("水星・金星・地球・火星"))
{
    setOpening(Opening::BesideMain);
    setFixedSize(281 + 16, 281 + 16);
    move(TwipsToPx(10125), TwipsToPx(930));
    picMVEM = new PictureBox(281, 281, this);
    picMVEM->setDeviceResolution(true);  // sharp on a high-density screen
    picMVEM->setSaveMenuEnabled(true);   // "画像を保存…" on the right button
    picMVEM->setObjectName(QStringLiteral("picMVEM"));
    picMVEM->move(8, 8);
    picMVEM->Cls();
    static const char *const captions[11] = {"水星",   "金星",   "地球", "火星", "木星", "土星",
                                             "天王星", "海王星", "？",   "？",   "？"};
    for (int i = 0; i < 11; ++i) {
        shaPlanets[i] = new ShapeCtl(picMVEM);
        shaPlanets[i]->setObjectName(ArrayName("shaPlanets", i));
        lblP[i] = new ClickLabel(QString::fromUtf8(captions[i]), picMVEM);
        lblP[i]->setObjectName(ArrayName("lblP", i));
        QFont f = lblP[i]->font();
        f.setPointSizeF(8.25);
        lblP[i]->setFont(f);
        lblP[i]->setForeColor(Qt::white);
        lblP[i]->adjustSize();
        lblP[i]->hide();
    }
    linDistance = new LineCtl(picMVEM);
    linDistance->setObjectName(QStringLiteral("linDistance"));
    linDistance->setColor(QColor(128, 128, 255));
    linActive = new LineCtl(picMVEM);
    linActive->setObjectName(QStringLiteral("linActive"));
    linActive->setColor(QColor(255, 0, 0));
    connect(picMVEM, &PictureBox::mouseMoved, this, [this](int x, int y) { picMVEM_MouseMove(x, y); });
    // The bodies move with the run, shown or not, so that showing the
    // window shows them where they are.
    RunModel &model = RunModel::get();
    connect(&model, &RunModel::advanced, this, [this] { ShowInstant(); });
    // A user slot's marker is named after the body the editor put there.
    for (int k = FIRST_USER_SLOT; k <= 11; ++k)
        if (BodyTable.period_ratio[k] > 0) NameSlot(k);
    // A slot emptied (its elements gone) shows the designed "？" again.
    connect(&model, &RunModel::slotEditEnded, this, [this](int k, bool accepted) {
        if (k >= FIRST_USER_SLOT && k <= 11 && (accepted || !(BodyTable.period_ratio[k] > 0))) NameSlot(k);
    });
    // The active body's line, from the Sun to the body, while its panel runs.
    // A window built while the panel runs shows the line at once.
    linActive->setVisible(model.activeShown());
    if (model.activeShown()) PlaceActiveLine();
    connect(&model, &RunModel::activeChanged, this, [this](int k) { linActive->setVisible(k != 0); });
    connect(&model, &RunModel::activeMoved, this, [this] { PlaceActiveLine(); });
    // A run starts without markers.
    connect(&model, &RunModel::runStarting, this, [this] {
        for (int i = 0; i < 11; ++i) {
            shaPlanets[i]->hide();
            lblP[i]->hide();
        }
    });
}

void frmMVEM::ShowInstant() { DrawInnerBodies(picMVEM, shaPlanets, lblP, linDistance); }

void frmMVEM::ResetPicture() { ResetView(picMVEM, ViewSettings.inner_center_px); }

void frmMVEM::NameSlot(int k)
{
    const QString &name = BodyTable.user_name[k - 8];
    const bool empty = !(BodyTable.period_ratio[k] > 0);
    lblP[k - 1]->setText(empty ? QStringLiteral("？") : name);
    lblP[k - 1]->setToolTip(empty ? QString() : name);
    lblP[k - 1]->adjustSize();
}

void frmMVEM::PlaceActiveLine()
{
    const double c = ViewSettings.inner_center_px, s = ViewSettings.inner_scale_px_per_au;
    linActive->setLine(c, c, c + BodyTable.screen_xyz[1][active_body] * s,
                       c - BodyTable.screen_xyz[2][active_body] * s);
}

void frmMVEM::unloadSelf()
{
    // Unticking the switch runs its handling, which hides this window (the
    // switch lives in the main window, which owns showing this one).
    frmTrace::get()->chkMVEM->setChecked(false);
    hide();
}
