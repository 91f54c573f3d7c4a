// The close-approach finder's window and its handlers.
#include "approach/frmApproach.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/cmdline.h"
#include "core/elements.h"
#include "core/fieldio.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/controls.h"
#include "ui/dialogkeys.h"
#include "ui/elide.h"
#include "ui/services.h"

#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>

#include <cmath>

namespace {

const char *const kHeads[5] = {"天体A", "天体B", "日時(日本時間)", "距離(AU)", "距離(km)"};

// A cell that sorts by the number it holds (the instant, the distance)
// rather than by its text.
class SortItem : public QTableWidgetItem {
public:
    SortItem(const QString &text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    explicit SortItem(const QString &text) : QTableWidgetItem(text) {}
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
        if (a.isValid() && b.isValid()) return a.toDouble() < b.toDouble();
        return text() < other.text();
    }
};

// A date of the run's years typed as "YYYY/MM/DD" (or with "-"): its 0:00
// Japan time as a Julian Day.
bool ReadDate(const QString &text, double &jd)
{
    int16_t parts[4] = {0, 0, 0, 0};
    int16_t error = 1;
    DT_split(3, text.trimmed(), parts, 3, error);
    if (error != 0 || parts[1] < START_YEAR_MIN || parts[1] > START_YEAR_MAX ||
        !QDate::isValid(parts[1], parts[2], parts[3]))
        return false;
    jd = GD2JD2(parts[1], parts[2], parts[3], 0, 0, 0, 1);
    return true;
}

QString DateBoxText(const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

QString frmApproach::AllBodiesText() { return QStringLiteral("全小天体"); }

frmApproach::frmApproach() : FormWindow("frmApproach", QStringLiteral("接近検索"))
{
    setOpening(Opening::BesideMain);
    setFixedSize(640, 480);
    auto label = [this](const char *name, const char *caption, int x, int y, int w) {
        QLabel *l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 22);
        return l;
    };
    auto button = [this](const char *name, const char *caption, int x, int y, int w) {
        QPushButton *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, w, 26);
        b->setAutoDefault(false);
        return b;
    };
    auto combo = [this](const char *name, int x, int y) {
        QComboBox *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(x, y, 200, 24);
        for (int k = 1; k <= 8; ++k) c->addItem(RunModel::bodyName(k));
        SetForeColor(c, QColor(0, 0, 255));
        return c;
    };

    // ---- What to search --------------------------------------------------
    lblBodyA = label("lblBodyA", "天体A", 8, 8, 50);
    cboBodyA = combo("cboBodyA", 60, 8);
    cboBodyA->setCurrentIndex(2);  // the Earth
    cboBodyA->setToolTip(QStringLiteral("惑星を選ぶか、小天体名(ast_com.csvの名前)を入力"));
    lblBodyB = label("lblBodyB", "天体B", 276, 8, 50);
    cboBodyB = combo("cboBodyB", 328, 8);
    cboBodyB->addItem(AllBodiesText());
    cboBodyB->setCurrentIndex(3);  // Mars
    cboBodyB->setToolTip(QStringLiteral("惑星、小天体名、または全小天体(しきい値以内に近づく小天体をすべて検索)"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(60, 38, 200, 24);
    txtSearch->setPlaceholderText(QStringLiteral("検索天体名(20文字以内)"));
    txtSearch->setToolTip(QStringLiteral("小天体名の一部を入力し、searchで天体Bの一覧に入れる"));
    cmdSearch = button("cmdSearch", "search", 266, 37, 80);
    cmdSearch->setToolTip(QStringLiteral("軌道要素ﾃﾞｰﾀの全件検索"));
    lblFound = label("lblFound", "", 352, 38, 280);
    // A live list of matching names under each body box; Enter in a box
    // takes its best match (never the search, the window's default button).
    lstBodyA = new NameList(cboBodyA->lineEdit(), NameScope::Planets);
    lstBodyB = new NameList(cboBodyB->lineEdit(), NameScope::Planets);
    for (QComboBox *box : {cboBodyA, cboBodyB}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, box] { cboBody_Enter(box); });
    }

    lblSpan = label("lblSpan", "期間", 8, 68, 50);
    txtFrom = new QLineEdit(this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtFrom->setGeometry(60, 68, 100, 24);
    lblTo = label("lblTo", "～", 166, 68, 20);
    txtTo = new QLineEdit(this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    txtTo->setGeometry(188, 68, 100, 24);
    for (QLineEdit *e : {txtFrom, txtTo}) {
        e->setToolTip(QStringLiteral("日付(日本時間) yyyy/mm/dd、%1～%2年").arg(START_YEAR_MIN).arg(START_YEAR_MAX));
        SetForeColor(e, QColor(0, 0, 255));
    }
    // The next hundred years from today.
    const QDate today = ClockNow().date();
    txtFrom->setText(DateBoxText(today));
    txtTo->setText(DateBoxText(std::min(today.addYears(100), QDate(START_YEAR_MAX, 12, 31))));
    lblWithin = label("lblWithin", "しきい値(AU)", 300, 68, 92);
    txtWithin = new QLineEdit(QStringLiteral("0.05"), this);
    txtWithin->setObjectName(QStringLiteral("txtWithin"));
    txtWithin->setGeometry(394, 68, 70, 24);
    txtWithin->setToolTip(QStringLiteral("全小天体の検索で、この距離(AU)以内の接近を一覧にする"));
    SetForeColor(txtWithin, QColor(0, 0, 255));

    // ---- Search and its progress ----------------------------------------
    cmdFind = button("cmdFind", "検索", 8, 100, 90);
    cmdFind->setToolTip(QStringLiteral("期間内の最接近をすべて求める"));
    cmdFind->setDefault(true);
    cmdCancel = button("cmdCancel", "中止", 104, 100, 90);
    cmdCancel->setEnabled(false);
    prgFind = new QProgressBar(this);
    prgFind->setObjectName(QStringLiteral("prgFind"));
    prgFind->setGeometry(200, 102, 432, 22);
    prgFind->setRange(0, 100);
    prgFind->setValue(0);
    lblStatus = label("lblStatus", "", 8, 130, 624);

    // ---- Results --------------------------------------------------------
    grdResults = new QTableWidget(0, 5, this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setGeometry(8, 156, 624, 280);
    QStringList heads;
    for (const char *h : kHeads) heads << QString::fromUtf8(h);
    grdResults->setHorizontalHeaderLabels(heads);
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->verticalHeader()->hide();
    grdResults->setColumnWidth(0, 140);
    grdResults->setColumnWidth(1, 140);
    grdResults->setColumnWidth(2, 130);
    grdResults->setColumnWidth(3, 80);
    grdResults->horizontalHeader()->setStretchLastSection(true);
    grdResults->setSortingEnabled(true);
    grdResults->setToolTip(QStringLiteral("ダブルクリックでその最接近の数日前から公転運動を開始"));

    lblSaved = label("lblSaved", "", 8, 446, 440);
    SetForeColor(lblSaved, QColor(0, 0, 160));
    cmdSave = button("cmdSave", "save", 456, 444, 84);
    cmdSave->setToolTip(QStringLiteral("一覧をCSVファイルに保存"));
    cmdClose = button("cmdClose", "close", 548, 444, 84);
    UseDialogKeys(this, cmdClose);

    tmrFind = new QTimer(this);
    tmrFind->setObjectName(QStringLiteral("tmrFind"));
    tmrFind->setInterval(100);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(grdResults, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { grdResults_DblClick(row); });
    connect(tmrFind, &QTimer::timeout, this, [this] { ShowProgress(); });
}

frmApproach::~frmApproach()
{
    // A search still running is stopped before the window goes.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void frmApproach::cmdSearch_Click()
{
    const QString text = txtSearch->text();
    if (!SearchTextValid(text)) {
        MsgBox(QStringLiteral("検索文字列が不正です。"), MB_ERROR, QStringLiteral("error"));
        return;
    }
    const NameMatches m = FindAllCatalogueNames(text);
    if (m.records.empty()) {
        MsgBox(QStringLiteral("該当天体は見つかりません。"), MB_INFORMATION, QStringLiteral("information"));
        return;
    }
    // Body B's list: the planets, every catalogue body, then the matches.
    const size_t shown = std::min<size_t>(m.records.size(), 1000);
    while (cboBodyB->count() > 9) cboBodyB->removeItem(cboBodyB->count() - 1);
    for (size_t n = 0; n < shown; ++n) cboBodyB->addItem(ElementCatalogue.name[static_cast<size_t>(m.records[n])]);
    cboBodyB->setCurrentIndex(9);
    lblFound->setText(QStringLiteral("%1件を天体Bの一覧に追加").arg(shown) +
                      (shown < m.records.size() ? QStringLiteral("（全%1件）").arg(m.records.size()) : QString()));
}

bool frmApproach::ReadBody(QComboBox *box, ApproachPick &pick, bool &all)
{
    const QString text = box->currentText().trimmed();
    pick = ApproachPick{};
    all = false;
    if (box == cboBodyB && text == AllBodiesText()) {
        all = true;
        return true;
    }
    if ((pick.planet = PlanetByName(text))) {
        pick.name = RunModel::bodyName(pick.planet);
        return true;
    }
    // Any other text stands for the body its name ranking puts first.
    const RankedNames ranked = text.isEmpty() ? RankedNames{} : RankNames(text, NameScope::Planets, 1);
    if (ranked.best.empty()) {
        MsgBox(QStringLiteral("天体「%1」が見つかりません。惑星名、または軌道要素ﾃﾞｰﾀの天体名を指定してください。")
                   .arg(text),
               MB_ERROR, QStringLiteral("Retry"));
        return false;
    }
    const NameHit &hit = ranked.best.front();
    pick.planet = hit.body > 0 ? hit.body : 0;
    pick.record = hit.body > 0 ? 0 : hit.record;
    pick.name = hit.name();
    // The box shows which body its text was taken for.
    if (box->currentText() != pick.name) box->setEditText(pick.name);
    return true;
}

void frmApproach::cboBody_Enter(QComboBox *box)
{
    const QString text = box->currentText().trimmed();
    if (text.isEmpty() || (box == cboBodyB && text == AllBodiesText())) return;
    QString name;
    if (const int planet = PlanetByName(text)) {
        name = RunModel::bodyName(planet);
    } else {
        const RankedNames ranked = RankNames(text, NameScope::Planets, 1);
        if (ranked.best.empty()) return;
        name = ranked.best.front().name();
    }
    if (box->currentText() != name) box->setEditText(name);
}

bool frmApproach::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        for (QComboBox *box : {cboBodyA, cboBodyB})
            if (enter && (watched == box || watched == box->lineEdit())) {
                cboBody_Enter(box);
                return true;
            }
    }
    return FormWindow::eventFilter(watched, event);
}

void frmApproach::cmdFind_Click()
{
    if (searching()) return;
    ApproachPick a, b;
    bool allA = false, allB = false;
    if (!ReadBody(cboBodyA, a, allA) || !ReadBody(cboBodyB, b, allB)) return;
    double from = 0, to = 0;
    if (!ReadDate(txtFrom->text(), from) || !ReadDate(txtTo->text(), to)) {
        MsgBox(QStringLiteral("期間の日付が不正です（yyyy/mm/dd、%1～%2年）。").arg(START_YEAR_MIN).arg(START_YEAR_MAX),
               MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    if (from > to) {
        MsgBox(QStringLiteral("期間の開始日が終了日より後です。"), MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    to = std::min(to + 1, RunRangeLastJd());  // to the end of the last day
    double within = 0;
    if (allB) {
        bool ok = false;
        within = txtWithin->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(within) || within <= 0) {
            MsgBox(QStringLiteral("しきい値が不正です（正の数、AU）。"), MB_ERROR, QStringLiteral("Retry"));
            return;
        }
    } else if ((a.planet && a.planet == b.planet) || (a.record && a.record == b.record)) {
        MsgBox(QStringLiteral("同じ天体どうしの接近は求められません。"), MB_ERROR, QStringLiteral("Retry"));
        return;
    }

    auto bodyOf = [](const ApproachPick &p) {
        ApproachBody body;
        body.name = p.name;
        body.planet = p.planet;
        if (p.planet)
            body.el = ElementsOf(p.planet);
        else
            CatalogueRecordElements(p.record, body.el);
        return body;
    };
    grdResults->setRowCount(0);
    rows_.clear();
    lblSaved->clear();
    one_ = a;
    other_ = b;
    list_ = allB;
    cancel_ = false;
    progress_.done = 0;
    progress_.passed = 0;
    progress_.total = 0;
    const ApproachBody bodyA = bodyOf(a);
    // The positions follow the model the main window has in use.
    const ApproachSource *source = &ModelSource(RunModel::get().ephemeris());
    if (allB) {
        listOptions_ = ListSearchOptions{};
        listOptions_.from_jd = from;
        listOptions_.to_jd = to;
        listOptions_.within_au = within;
        searchedWithin_ = txtWithin->text().trimmed();
        listOptions_.source = source;
        listBody_ = bodyA;
        StartListWorkers();
    } else {
        const ApproachBody bodyB = bodyOf(b);
        progress_.total = 0;
        worker_ = std::thread([this, bodyA, bodyB, from, to, source] {
            bool complete = true;
            std::vector<ApproachFound> found = PairApproaches(bodyA, bodyB, from, to, 0, *source, &cancel_, &complete);
            QMetaObject::invokeMethod(
                this, [this, found] { AddRows(found); }, Qt::QueuedConnection);
            // Not complete and not cancelled: a pair too fast to sample.
            const bool stopped = cancel_.load();
            QMetaObject::invokeMethod(
                this, [this, complete, stopped] { SearchEnded(!complete && stopped, !complete && !stopped); },
                Qt::QueuedConnection);
        });
    }
    cmdFind->setEnabled(false);
    cmdCancel->setEnabled(true);
    cmdSave->setEnabled(false);
    if (allB) {
        prgFind->setRange(0, 1000);
        prgFind->setValue(0);
    } else {
        prgFind->setRange(0, 0);  // a pair: busy, without a share done
    }
    if (!allB) lblStatus->setText(QStringLiteral("検索中…"));
    tmrFind->start();
}

void frmApproach::StartListWorkers()
{
    // The worker takes every body's elements from its own copy of the
    // catalogue's numbers (the catalogue itself is this thread's), so the
    // window keeps answering while a large catalogue is converted.
    auto values = std::make_shared<const CatalogueValues>(ElementCatalogue.values);
    const int32_t count = CatalogueCount();
    progress_.total = count;
    lblStatus->setText(QStringLiteral("検索中…"));
    const int32_t self = one_.record;
    worker_ = std::thread([this, body = listBody_, values, count, o = listOptions_, self] {
        const std::vector<OrbitElements> table = CatalogueElementsTable(*values, count, &cancel_);
        const bool done = SearchListAgainst(
            body, static_cast<int64_t>(table.size()),
            [&](int64_t n, OrbitElements &el) {
                el = table[static_cast<size_t>(n)];
                return static_cast<int32_t>(n + 1) != self;
            },
            o,
            [this](const std::vector<ApproachFound> &found) {
                QMetaObject::invokeMethod(
                    this, [this, found] { AddRows(found); }, Qt::QueuedConnection);
            },
            &cancel_, &progress_);
        QMetaObject::invokeMethod(
            this, [this, done] { SearchEnded(!done); }, Qt::QueuedConnection);
    });
}

void frmApproach::AddRows(const std::vector<ApproachFound> &found)
{
    grdResults->setSortingEnabled(false);
    for (const ApproachFound &f : found) {
        Row row{one_, other_, f.jd};
        if (list_) {
            row.b = ApproachPick{};
            row.b.record = f.body_b + 1;
            row.b.name = ElementCatalogue.name[static_cast<size_t>(row.b.record)];
        }
        const int r = grdResults->rowCount();
        grdResults->insertRow(r);
        QTableWidgetItem *first = new SortItem(row.a.name);
        first->setData(Qt::UserRole + 1, static_cast<int>(rows_.size()));
        grdResults->setItem(r, 0, first);
        grdResults->setItem(r, 1, new SortItem(row.b.name));
        grdResults->setItem(r, 2, new SortItem(ApproachMinuteText(f.jd), f.jd));
        QTableWidgetItem *au = new SortItem(ApproachAuText(f.distance_au), f.distance_au);
        QTableWidgetItem *km = new SortItem(ApproachKmText(f.distance_au), f.distance_au);
        au->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        km->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdResults->setItem(r, 3, au);
        grdResults->setItem(r, 4, km);
        rows_.push_back(row);
    }
    grdResults->setSortingEnabled(true);
    ShowProgress();
}

void frmApproach::ShowProgress()
{
    if (progress_.total > 0) {
        const double share = static_cast<double>(progress_.done.load()) / static_cast<double>(progress_.total);
        prgFind->setValue(static_cast<int>(std::lround(1000 * share)));
    }
    if (searching()) lblStatus->setText(QStringLiteral("検索中… %1件").arg(grdResults->rowCount()));
}

void frmApproach::SearchEnded(bool cancelled, bool unsearchable)
{
    if (worker_.joinable()) worker_.join();
    tmrFind->stop();
    prgFind->setRange(0, 1000);
    prgFind->setValue(cancelled ? prgFind->value() : 1000);
    cmdFind->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdSave->setEnabled(true);
    QString text = cancelled ? QStringLiteral("中止しました：%1件").arg(grdResults->rowCount())
                             : QStringLiteral("%1件の最接近").arg(grdResults->rowCount());
    if (unsearchable) text = QStringLiteral("計算できません（天体の動きが速すぎます）");
    if (list_)
        text += QStringLiteral("（%1天体のうち軌道が%2 AU以内に近づく%3天体を検索）")
                    .arg(progress_.done.load())
                    .arg(searchedWithin_)
                    .arg(progress_.passed.load());
    lblStatus->setText(text);
}

void frmApproach::cmdCancel_Click()
{
    cancel_ = true;
    cmdCancel->setEnabled(false);
}

void frmApproach::cmdSave_Click()
{
    FieldWriter out;
    QStringList heads;
    for (int c = 0; c < 5; ++c) heads << grdResults->horizontalHeaderItem(c)->text();
    out.writeQuotedLine(heads);
    for (int r = 0; r < grdResults->rowCount(); ++r) {
        QStringList line;
        for (int c = 0; c < 5; ++c) line << grdResults->item(r, c)->text();
        out.writeQuotedLine(line);
    }
    const QString fileName =
        QStringLiteral("approach#") + ClockNow().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".csv");
    const QString path = WorkPath(fileName);
    QString reason;
    if (!out.commit(path, reason)) {
        lblSaved->clear();
        MsgBox(QStringLiteral("ファイル「") + fileName + QStringLiteral("」を保存できませんでした。\n") + reason,
               MB_ERROR, QStringLiteral("error"));
        return;
    }
    ShowSavedPath(lblSaved, path);
}

void frmApproach::cmdClose_Click() { Form<frmApproach>::unload(); }

void frmApproach::grdResults_DblClick(int row)
{
    const QTableWidgetItem *first = grdResults->item(row, 0);
    if (!first) return;
    const int index = first->data(Qt::UserRole + 1).toInt();
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    const Row &r = rows_[static_cast<size_t>(index)];
    emit runRequested(r.a, r.b, r.jd);
}
