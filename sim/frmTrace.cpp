// The main window's design: every control with its caption, tool tip,
// colours and initial state, and the wiring of its events to the handlers.
// The handlers themselves live in the files named after what they do.
#include "sim/frmTrace.h"

#include "core/cmdline.h"
#include "core/clock.h"
#include "core/position.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/dialogkeys.h"
#include "ui/palette.h"
#include "ui/placement.h"

namespace {

// A body's caption on the main window: the planet's name (as the run names
// it), or for a user slot the placeholder the control shows until a body
// is chosen.
QString Caption(int i, const char *slotText) { return i < 8 ? RunModel::bodyName(i + 1) : QString::fromUtf8(slotText); }

template <class W, class... Args>
W *make(const QString &name, Args &&...args)
{
    W *w = new W(std::forward<Args>(args)...);
    w->setObjectName(name);
    return w;
}

// Left edge of the control column.
constexpr int kControlColumnX = 520;

}  // namespace

frmTrace::frmTrace() : FormWindow("frmTrace", QStringLiteral("Plavoria"))
{
    setMinimumSize(kDesignedWidth, kDesignedHeight);
    resize(kDesignedWidth, kDesignedHeight);
    move(TwipsToPx(285), TwipsToPx(630));
    SetPlacementAnchor(this);  // secondary windows open beside this one

    BuildPicture();
    BuildStartControls();
    BuildBodyControls();
    BuildSpeedModes();
    BuildDateLabels();
    BuildViewBars();
    BuildActivePanel();
    BuildViewSwitches();
    BuildCommands();
    BuildTimersAndStart();
    WireControls();
    WireViewChoices();
    WireRunModel();
    WireCommands();

    ShowChosenStart();

    // The keys and the mouse of the window, once every control is there.
    UseTraceInput();
}

// The orbit picture with its markers, names and lines, and the date line under it.
void frmTrace::BuildPicture()
{
    picTrace = make<PictureBox>(QStringLiteral("picTrace"), kDesignedPicture, kDesignedPicture, this);
    picTrace->setDeviceResolution(true);  // sharp on a high-density screen
    picTrace->setSaveMenuEnabled(true);   // "画像を保存…" on the right button
    picTrace->move(8, 8);
    picTrace->setBackColor(Qt::black);
    picTrace->Cls();
    picTrace->setToolTip(QString());
    for (int i = 0; i < 11; ++i) {
        shaPlanets[i] = make<ShapeCtl>(ArrayName("shaPlanets", i), picTrace);
        lblP[i] = make<ClickLabel>(ArrayName("lblP", i), Caption(i, "？"), picTrace);
        QFont f = lblP[i]->font();
        f.setPointSizeF(8.25);
        lblP[i]->setFont(f);
        lblP[i]->setForeColor(Qt::white);
        lblP[i]->setAttribute(Qt::WA_TranslucentBackground);
        lblP[i]->adjustSize();
        lblP[i]->hide();
    }
    linDistance = make<LineCtl>(QStringLiteral("linDistance"), picTrace);
    linDistance->setColor(QColor(128, 128, 255));
    linActive = make<LineCtl>(QStringLiteral("linActive"), picTrace);
    linActive->setColor(QColor(255, 0, 0));
    lblYRotate = make<ClickLabel>(QStringLiteral("lblYRotate"), QStringLiteral("0"), picTrace);
    lblYRotate->setForeColor(Qt::white);
    lblYRotate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblYRotate->setToolTip(QStringLiteral("黄道回転角：マウスクリックで0度"));
    lblYRotate->setGeometry(kDesignedPicture - 2 - 40, 4, 36, 16);

    lblDT = make<QLabel>(QStringLiteral("lblDT"), this);
    lblDT->setGeometry(8, 516, 505, 20);
}

// The start instant, the direction of time and the model that places the bodies.
void frmTrace::BuildStartControls()
{
    // The editor holds Japan time as plain parts: it is kept in a zone
    // without daylight-saving gaps, so every wall-clock instant exists.
    chkStartNow = make<QCheckBox>(QStringLiteral("chkStartNow"), QStringLiteral("現在時刻から開始"), this);
    chkStartNow->setToolTip(QStringLiteral("公転運動の開始日時(ﾁｪｯｸ→現在時刻、未ﾁｪｯｸ→右の日時)"));
    chkStartNow->setGeometry(8, 542, 150, 22);
    chkStartNow->setChecked(true);
    dtpStart = make<InstantEdit>(QStringLiteral("dtpStart"), this);
    dtpStart->setTimeSpec(Qt::UTC);
    dtpStart->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    dtpStart->setDateTimeRange(QDateTime(QDate(START_YEAR_MIN, 1, 1), QTime(0, 0, 0), Qt::UTC),
                               QDateTime(QDate(START_YEAR_MAX, 12, 31), QTime(23, 59, 59), Qt::UTC));
    {
        const QDateTime now = ClockNow();
        dtpStart->setDateTime(
            QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC));
    }
    dtpStart->setToolTip(QStringLiteral("公転運動の開始日時(1～5000年、日本時間)"));
    dtpStart->setGeometry(160, 542, 180, 22);
    dtpStart->setEnabled(false);
    chkReverse = make<QCheckBox>(QStringLiteral("chkReverse"), QStringLiteral("逆行"), this);
    chkReverse->setToolTip(QStringLiteral("時間を逆に進める(real以外、一時停止中は←→キーで1コマ移動)"));
    chkReverse->setGeometry(352, 542, 70, 22);
    chkReverse->setEnabled(false);
    // The model that places the bodies, taken at each run start.
    chkEphemeris = make<QCheckBox>(QStringLiteral("chkEphemeris"), QStringLiteral("精密計算"), this);
    chkEphemeris->setToolTip(
        QStringLiteral("精密な位置計算(ﾁｪｯｸ→惑星は999年12月24日～3000年1月8日の精密な理論式、"
                       "小天体は惑星の引力を含めた数値積分、"
                       "未ﾁｪｯｸ→軌道要素の楕円軌道)。次の開始から有効"));
    chkEphemeris->setChecked(RunModel::get().ephemeris() == Ephemeris::Precise);
}

// The bodies shown, the closest-approach pair and its forecast.
void frmTrace::BuildBodyControls()
{
    const int x0 = kControlColumnX;
    fraPlanets = make<ClickFrame>(QStringLiteral("fraPlanets"), QStringLiteral("惑星"), this);
    fraPlanets->setGeometry(x0, 4, 140, 252);
    fraPlanets->setToolTip(QStringLiteral("□公転運動と軌道の表示、○自転運動と諸元の表示：マウスクリックで初期化"));
    fraDistance = make<QGroupBox>(QStringLiteral("fraDistance"), QStringLiteral("最接近(日付・距離)"), this);
    fraDistance->setGeometry(x0 + 144, 4, 216, 252);
    fraDistance->setToolTip(QStringLiteral("チェックされた2天体の最接近日付と距離を表示(1天体の場合は太陽との最接近)"));
    for (int i = 0; i < 11; ++i) {
        const int y = 20 + i * 21;
        chkPlanets[i] = make<QCheckBox>(ArrayName("chkPlanets", i), Caption(i, "天体？"), fraPlanets);
        chkPlanets[i]->setGeometry(8, y, 90, 20);
        optPlanets[i] = make<QRadioButton>(ArrayName("optPlanets", i), fraPlanets);
        optPlanets[i]->setGeometry(108, y, 22, 20);
        chkDistance[i] = make<QCheckBox>(ArrayName("chkDistance", i), fraDistance);
        chkDistance[i]->setGeometry(8, y, 20, 20);
        chkDistance[i]->setVisible(i == 2);
    }
    const int distanceColors[3][3] = {{0, 0, 255}, {0, 0, 255}, {128, 128, 255}};
    for (int i = 0; i < 3; ++i) {
        lblDistance[i] = make<QLabel>(ArrayName("lblDistance", i), fraDistance);
        lblDistance[i]->setGeometry(32, 80 + i * 30, 178, 22);
        lblDistance[i]->setAlignment((i == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        SetForeColor(lblDistance[i], QColor(distanceColors[i][0], distanceColors[i][1], distanceColors[i][2]));
    }
    // The forecast lies in the closest-approach frame, below the three
    // figures and right of the boxes (which stay clickable), but is the
    // window's own child, so it stays readable while the frame is disabled
    // in a run.
    lblForecast = make<QLabel>(QStringLiteral("lblForecast"), this);
    lblForecast->setGeometry(x0 + 144 + 32, 4 + 164, 182, 86);
    lblForecast->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblForecast->setWordWrap(true);
    lblForecast->setToolTip(QStringLiteral("開始日時から見た次の最接近と100年以内の最接近(予報)"));
    SetForeColor(lblForecast, QColor(0, 0, 160));
}

// The rates at which time runs.
void frmTrace::BuildSpeedModes()
{
    const int x0 = kControlColumnX;
    fraMode = make<QGroupBox>(QStringLiteral("fraMode"), QStringLiteral("自転運動・公転速度"), this);
    fraMode->setGeometry(x0, 260, 360, 46);
    fraMode->setStyleSheet(QStringLiteral("QGroupBox#fraMode { color: red; }"));
    const char *const modeCaptions[7] = {"real", "1秒", "5秒", "1分", "5分", "10日", "100日"};
    const char *const modeTips[7] = {"実時間",
                                     "1日を1秒に短縮(1秒=24時間)",
                                     "1日を5秒に短縮(1秒=4.8時間)",
                                     "1日を1分に短縮(1秒=24分)",
                                     "1日を5分に短縮(1秒=4.8分)",
                                     "10日を1秒に短縮(1秒=10日)",
                                     "100日を1秒に短縮(1秒=100日)"};
    for (int i = 0; i < 7; ++i) {
        optMode[i] = make<QRadioButton>(ArrayName("optMode", i), QString::fromUtf8(modeCaptions[i]), fraMode);
        optMode[i]->setToolTip(QString::fromUtf8(modeTips[i]));
        optMode[i]->setGeometry(4 + i * 50, 20, i == 6 ? 56 : 50, 20);
    }
    optMode[0]->setChecked(true);
}

// The start and pause dates.
void frmTrace::BuildDateLabels()
{
    const int x0 = kControlColumnX;
    fraDate = make<QGroupBox>(QStringLiteral("fraDate"), QStringLiteral("日付"), this);
    fraDate->setGeometry(x0, 310, 170, 64);
    lblDate0 = make<ClickLabel>(QStringLiteral("lblDate0"), QString(), fraDate);
    lblDate0->setGeometry(6, 18, 158, 20);
    lblDate0->setAlignment(Qt::AlignCenter);
    lblDate0->setForeColor(QColor(0, 0, 255));
    lblDate0->setToolTip(QStringLiteral("公転運動の開始日付(クリック→日付変更)"));
    lblDate0->setEnabled(false);
    lblDate1 = make<ClickLabel>(QStringLiteral("lblDate1"), QString(), fraDate);
    lblDate1->setGeometry(6, 40, 158, 20);
    lblDate1->setAlignment(Qt::AlignCenter);
    lblDate1->setForeColor(QColor(255, 0, 0));
    lblDate1->setToolTip(QStringLiteral("公転運動の一時停止日付(クリック→日付指定)"));
    lblDate1->setCursor(Qt::PointingHandCursor);
}

// The tilt and the scale of the picture.
void frmTrace::BuildViewBars()
{
    const int x0 = kControlColumnX;
    fraXRotate = make<QGroupBox>(QStringLiteral("fraXRotate"), QStringLiteral("黄道傾斜角"), this);
    fraXRotate->setGeometry(x0 + 174, 310, 186, 64);
    fraXRotate->setToolTip(QStringLiteral("黄道面の傾斜角"));
    scrXRotate = make<QScrollBar>(QStringLiteral("scrXRotate"), Qt::Horizontal, fraXRotate);
    scrXRotate->setGeometry(8, 24, 130, 18);
    scrXRotate->setRange(0, 90);
    scrXRotate->setSingleStep(5);
    scrXRotate->setPageStep(10);
    scrXRotate->setValue(START_TILT_DEG);
    scrXRotate->setTracking(false);
    lblXRotate = make<QLabel>(QStringLiteral("lblXRotate"), fraXRotate);
    lblXRotate->setGeometry(142, 24, 38, 18);
    lblXRotate->setAlignment(Qt::AlignCenter);

    // The scale.
    fraSS = make<QGroupBox>(QStringLiteral("fraSS"), QStringLiteral("縮 ＜ 空間伸縮 ＞ 伸"), this);
    fraSS->setGeometry(x0, 378, 170, 82);
    fraSS->setToolTip(QStringLiteral("1～450px/AU"));
    scrSS = make<QScrollBar>(QStringLiteral("scrSS"), Qt::Horizontal, fraSS);
    scrSS->setGeometry(8, 26, 154, 18);
    scrSS->setRange(1, 450);
    scrSS->setSingleStep(1);
    scrSS->setPageStep(10);
    scrSS->setValue(START_SCALE_PX_PER_AU);
    scrSS->setTracking(false);
    lblSS = make<QLabel>(QStringLiteral("lblSS"), fraSS);
    lblSS->setGeometry(8, 50, 154, 20);
    lblSS->setAlignment(Qt::AlignCenter);
    fraSS->hide();
}

// The panel of the clicked body.
void frmTrace::BuildActivePanel()
{
    const int x0 = kControlColumnX;
    fraActive = make<QGroupBox>(QStringLiteral("fraActive"), QStringLiteral("速度・動径・画像"), this);
    fraActive->setGeometry(x0 + 174, 378, 186, 82);
    fraActive->setToolTip(QStringLiteral("惑星名をクリックすると位置と画像および動径と速度を表示"));
    for (int i = 0; i < 11; ++i) {
        lblPlanets[i] = make<ClickLabel>(ArrayName("lblPlanets", i), Caption(i, "?"), fraActive);
        lblPlanets[i]->setVertical(true);
        lblPlanets[i]->setBackColor(Qt::white);
        lblPlanets[i]->setGeometry(6 + i * 16, 18, 15, 58);
        lblPlanets[i]->setCursor(Qt::PointingHandCursor);
        lblPlanets[i]->hide();
    }
    fraActive->hide();
}

// The switches of what the pictures show.
void frmTrace::BuildViewSwitches()
{
    const int x0 = kControlColumnX;
    chkTrace = make<QCheckBox>(QStringLiteral("chkTrace"), QStringLiteral("軌跡"), this);
    chkTrace->setToolTip(QStringLiteral("惑星の軌道表示"));
    chkTrace->setGeometry(x0, 464, 64, 20);
    chkP = make<QCheckBox>(QStringLiteral("chkP"), QStringLiteral("惑星名"), this);
    chkP->setToolTip(QStringLiteral("惑星名の表示"));
    chkP->setGeometry(x0 + 66, 464, 76, 20);
    chkShade = make<QCheckBox>(QStringLiteral("chkShade"), QStringLiteral("陰影"), this);
    chkShade->setToolTip(QStringLiteral("惑星の陰影表示"));
    chkShade->setGeometry(x0 + 146, 464, 64, 20);
    chkMVEM = make<QCheckBox>(QStringLiteral("chkMVEM"), QStringLiteral("水～火"), this);
    chkMVEM->setToolTip(QStringLiteral("水星・金星・地球・火星の別画面表示"));
    chkMVEM->setGeometry(x0 + 214, 464, 66, 20);
    // The model's switch ends the row of view switches.
    chkEphemeris->setGeometry(x0 + 284, 464, 80, 20);
    setTabOrder(chkMVEM, chkEphemeris);
    chkVRSS = make<QCheckBox>(QStringLiteral("chkVRSS"), QStringLiteral("空間伸縮の自動設定"), this);
    chkVRSS->setToolTip(QStringLiteral("公転運動開始時の自動設定選択(ﾁｪｯｸ→自動設定、未ﾁｪｯｸ→設定しない)"));
    chkVRSS->setGeometry(x0, 486, 170, 20);
    chkVRSS->setChecked(true);
    chkMonSize = make<QCheckBox>(QStringLiteral("chkMonSize"), QStringLiteral("SXGA (1280x1024)"), this);
    chkMonSize->setToolTip(QStringLiteral("SXGA対応の画面配置"));
    chkMonSize->setGeometry(x0 + 174, 486, 186, 20);
}

// The command buttons, with the keys that stand for them.
void frmTrace::BuildCommands()
{
    auto button = [this](const char *name, const char *caption, int col, int row) {
        QPushButton *b = make<QPushButton>(QLatin1String(name), QString::fromUtf8(caption), this);
        b->setGeometry(520 + col * 92, 512 + row * 30, 84, 26);
        b->setAutoDefault(false);
        return b;
    };
    cmdStart = button("cmdStart", "start", 0, 0);
    cmdStart->setDefault(true);
    UseDialogKeys(this);
    cmdWait = button("cmdWait", "stop", 1, 0);
    cmdWait->setEnabled(false);
    cmdStop = button("cmdStop", "end", 2, 0);
    cmdOrbit = button("cmdOrbit", "orbit", 3, 0);
    cmdOrbit->setToolTip(QStringLiteral("惑星の位置座標・動径・速度一覧の表示"));
    cmdAbout = button("cmdAbout", "version", 0, 1);
    cmdHelp = button("cmdHelp", "help", 1, 1);
    cmdExplan = button("cmdExplan", "explan", 2, 1);
    cmdEnd = button("cmdEnd", "quit", 3, 1);
    // The keys that stand for the commands.
    cmdStart->setToolTip(QStringLiteral("公転運動の開始(Enterキー)"));
    cmdWait->setToolTip(QStringLiteral("一時停止・再開(Spaceキー、一時停止中は←→キーで1コマ移動)"));
    cmdHelp->setToolTip(QStringLiteral("操作説明(F1キー)"));
    cmdEnd->setToolTip(QStringLiteral("終了(Ctrl+Qキー)"));
    // The finder's button lies right of the start-instant row, under the
    // picture's corner.
    cmdApproach = make<QPushButton>(QStringLiteral("cmdApproach"), QStringLiteral("接近検索"), this);
    cmdApproach->setGeometry(428, 540, 86, 26);
    cmdApproach->setAutoDefault(false);
    cmdApproach->setToolTip(QStringLiteral("2天体の最接近、または全小天体の接近を期間内ですべて検索"));
    // Back to the design: in the free corner of the closest-approach frame,
    // which a run disables with it.
    cmdDefaults = make<QPushButton>(QStringLiteral("cmdDefaults"), QStringLiteral("既定に戻す"), fraDistance);
    cmdDefaults->setGeometry(112, 18, 96, 24);
    cmdDefaults->setAutoDefault(false);
    cmdDefaults->setToolTip(
        QStringLiteral("記憶している選択(天体・表示・速度・ウィンドウの位置など)を消して既定の状態に戻す"));
}

// The timers, the bodies and the start the window opens with, and the
// designed place of every control.
void frmTrace::BuildTimersAndStart()
{
    tmrTrace = new QTimer(this);
    tmrTrace->setObjectName(QStringLiteral("tmrTrace"));
    tmrTrace->setInterval(1000);
    tmrActive = new QTimer(this);
    tmrActive->setObjectName(QStringLiteral("tmrActive"));
    tmrActive->setInterval(10);

    // Earth is the one body ticked at start (set before the wiring, so no
    // handler runs for the design state).
    chkPlanets[2]->setChecked(true);

    // Time runs forward until the user asks otherwise.
    RunModel::get().resetPace();

    // A start instant asked for on the command line.
    if (start_request.given) {
        const StartRequestT &r = start_request;
        dtpStart->setDateTime(
            QDateTime(QDate(r.date[1], r.date[2], r.date[3]), QTime(r.time[1], r.time[2], r.time[3]), Qt::UTC));
        chkStartNow->setChecked(false);
        dtpStart->setEnabled(true);
    }

    // The designed place of every control, for larger window sizes.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        designed_.emplace_back(w, w->geometry());
}

// The controls to their handlers.
void frmTrace::WireControls()
{
    connect(chkStartNow, &QCheckBox::toggled, this, [this] { chkStartNow_Click(); });
    connect(dtpStart, &QDateTimeEdit::dateTimeChanged, this, [this] { ShowChosenStart(); });
    connect(chkReverse, &QCheckBox::toggled, this, [this] { chkReverse_Click(); });
    for (QRadioButton *o : optMode) connect(o, &QRadioButton::toggled, this, [this] { optMode_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(tmrTrace, &QTimer::timeout, this, [this] { tmrTrace_Timer(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdWait, &QPushButton::clicked, this, [this] { cmdWait_Click(); });
    connect(lblDate1, &ClickLabel::clicked, this, [this] {
        if (lblDate1->isEnabled()) lblDate1_Click();
    });
    connect(scrXRotate, &QScrollBar::valueChanged, this, [this] { scrXRotate_Change(); });
    connect(scrSS, &QScrollBar::valueChanged, this, [this] { scrSS_Change(); });
    connect(picTrace, &PictureBox::clicked, this, [this] { picTrace_Click(); });
    connect(picTrace, &PictureBox::mouseMoved, this, [this](int x, int y) { picTrace_MouseMove(x, y); });
    connect(lblYRotate, &ClickLabel::clicked, this, [this] { lblYRotate_Click(); });
}

// The view switches and the bodies' boxes to the model's choices and to
// their handlers.
void frmTrace::WireViewChoices()
{
    // Traces and names are the model's choices, told before the window's own
    // handling of the box runs, so what that handling draws follows them.
    RunModel::get().setTracesShown(chkTrace->isChecked());
    RunModel::get().setNamesShown(chkP->isChecked());
    connect(chkTrace, &QCheckBox::toggled, this, [](bool on) { RunModel::get().setTracesShown(on); });
    connect(chkP, &QCheckBox::toggled, this, [](bool on) { RunModel::get().setNamesShown(on); });
    connect(chkTrace, &QCheckBox::toggled, this, [this] { chkTrace_Click(); });
    connect(fraPlanets, &ClickFrame::clicked, this, [this] { fraPlanets_Click(); });
    for (int i = 0; i < 11; ++i) {
        connect(chkPlanets[i], &QCheckBox::toggled, this, [this, i] { chkPlanets_Click(i); });
        connect(lblPlanets[i], &ClickLabel::clicked, this, [this, i] { lblPlanets_Click(i); });
    }
    connect(chkMonSize, &QCheckBox::toggled, this, [this] { chkMonSize_Click(); });
}

// What the run model hears from the window, and what the window hears from
// the model.
void frmTrace::WireRunModel()
{
    // The run model hears of the shown bodies, the shade switch and the
    // run's timer from here; the main window hears of the element editor.
    RunModel &model = RunModel::get();
    model.setTimer(tmrTrace);
    for (int i = 0; i < 11; ++i) {
        model.setShown(i + 1, chkPlanets[i]->isChecked());
        connect(chkPlanets[i], &QCheckBox::toggled, this, [i](bool on) { RunModel::get().setShown(i + 1, on); });
    }
    model.setShading(chkShade->isChecked());
    connect(chkShade, &QCheckBox::toggled, this, [](bool on) { RunModel::get().setShading(on); });
    connect(&model, &RunModel::slotEditEnded, this, [this](int k, bool accepted) { SlotEditEnded(k, accepted); });
    connect(&model, &RunModel::advanced, this, [this] { ShowInstant(); });
    // The active body's countdown runs on this window's timer; a panel
    // closed early ends it.
    model.setActiveTimer(tmrActive);
    connect(&model, &RunModel::activeChanged, this, [this](int k) {
        if (k != 0) return;
        tmrActive->stop();
        linActive->hide();
    });
    connect(&model, &RunModel::pauseDateChosen, this, [this](bool chosen) {
        lblDate1->setText(chosen ? RunModel::get().pauseDateText() : QString());
        cmdStart->setEnabled(true);
    });
}

// The command buttons and the active body's timer to their handlers.
void frmTrace::WireCommands()
{
    connect(cmdOrbit, &QPushButton::clicked, this, [this] { cmdOrbit_Click(); });
    connect(chkMVEM, &QCheckBox::toggled, this, [this] { chkMVEM_Click(); });
    connect(tmrActive, &QTimer::timeout, this, [this] { tmrActive_Timer(); });
    connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdExplan, &QPushButton::clicked, this, [this] { cmdExplan_Click(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
    connect(cmdApproach, &QPushButton::clicked, this, [this] { cmdApproach_Click(); });
    connect(cmdDefaults, &QPushButton::clicked, this, [this] { cmdDefaults_Click(); });
}
