// The close-approach finder's window and its handlers.
#include "approach/frmApproach.h"

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/clock.h"
#include "core/cmdline.h"
#include "core/elements.h"
#include "core/fieldio.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/choices.h"
#include "ui/controls.h"
#include "ui/dialogkeys.h"
#include "ui/elide.h"
#include "ui/services.h"

#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>

#include <cmath>

namespace {

// The table's column count; AddRows fills columns 0 to 6, and the header labels come from
// ApproachCsvHeader.
constexpr int kColumns = 7;

// A cell that sorts by the number it holds (the instant, the distance)
// rather than by its text.
class SortItem : public QTableWidgetItem {
public:
    // The numeric key sits in Qt::UserRole. Column 0 also stores the row's index in rows_ under
    // Qt::UserRole + 1, a separate role, so that index never affects sorting.
    SortItem(const QString &text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    // Cells made this way carry no key, so they always compare by their text.
    explicit SortItem(const QString &text) : QTableWidgetItem(text) {}
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
        // Numbers compare only when both cells hold a key; otherwise the comparison falls back to
        // text. Keys are needed because text order can disagree with number order: "10" sorts
        // before "9" as text, but 9 < 10 as numbers.
        if (a.isValid() && b.isValid()) return a.toDouble() < b.toDouble();
        return text() < other.text();
    }
};

// A date of the run's years typed as "YYYY/MM/DD" (or with "-"): its 0:00
// Japan time as a Julian Day.
bool ReadDate(const QString &text, double &jd)
{
    // The "/" form is tried first, then the "-" form; jd is meaningful only when true is returned.
    return ReadApproachDay(text, u'/', jd) || ReadApproachDay(text, u'-', jd);
}

// This is the same form ReadDate accepts, so the default dates parse on the first search.
QString DateBoxText(const QDate &d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

// Matched against the trimmed text of body B only, in ReadBody and cboBody_Enter. It is also the
// last item of cboBodyB.
QString frmApproach::AllBodiesText() { return QStringLiteral("全小天体"); }

frmApproach::frmApproach() : FormWindow("frmApproach", QStringLiteral("接近検索"))
{
    setOpening(Opening::BesideMain);
    setMinimumSize(640, 480);
    resize(640, 480);
    auto label = [this](const char *name, const char *caption, int x, int y, int w) {
        QLabel *l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 22);
        return l;
    };
    // autoDefault is off, so a focused button never becomes the default and Enter keeps going to
    // cmdFind.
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
        // The box is editable so that small-body names can be typed; NoInsert keeps typed text out
        // of the item list.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(x, y, 200, 24);
        // Items 0 to 7 are planets 1 to 8, so a list index is the planet number minus one; index 2
        // is therefore planet 3.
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
    // Added after the eight planets, at index 8, and only in box B, since only B may stand for the
    // whole catalogue.
    cboBodyB->addItem(AllBodiesText());
    cboBodyB->setCurrentIndex(3);  // Mars
    cboBodyB->setToolTip(QStringLiteral("惑星、小天体名、または全小天体(しきい値以内に近づく小天体をすべて検索)"));
    // A live list of matching names under each body box; Enter in a box
    // takes its best match (never the search, the window's default button).
    // The row under the boxes stays free for the lists dropped down there.
    lstBodyA = new NameList(cboBodyA->lineEdit(), NameScope::Planets);
    lstBodyB = new NameList(cboBodyB->lineEdit(), NameScope::Planets);
    // Enter is caught both by eventFilter, on the box and on its line edit, and by returnPressed.
    // cboBody_Enter only rewrites the box when its text differs from the chosen name.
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
    // The default span is today plus one hundred years, cut to 31 December of START_YEAR_MAX when
    // that comes sooner, so the end date always lies within the years the boxes accept.
    txtTo->setText(DateBoxText(std::min(today.addYears(100), QDate(START_YEAR_MAX, 12, 31))));
    lblWithin = label("lblWithin", "しきい値(AU)", 300, 68, 92);
    // 0.05 AU is the starting threshold. An empty box means no filter for a pair; for the
    // all-bodies search, SearchEnded reports APPROACH_DEFAULT_WITHIN_AU in that case.
    txtWithin = new QLineEdit(QStringLiteral("0.05"), this);
    txtWithin->setObjectName(QStringLiteral("txtWithin"));
    txtWithin->setGeometry(394, 68, 70, 24);
    txtWithin->setToolTip(
        QStringLiteral("この距離(AU)以内の最接近だけを一覧にする。空欄なら2天体の最接近をすべて、全小天体では0.05 AU"));
    SetForeColor(txtWithin, QColor(0, 0, 255));
    chkEphemeris = new QCheckBox(QStringLiteral("精密計算"), this);
    chkEphemeris->setObjectName(QStringLiteral("chkEphemeris"));
    chkEphemeris->setGeometry(476, 68, 120, 24);
    chkEphemeris->setToolTip(
        QStringLiteral("惑星を精密な暦で、小天体を惑星の引力を含めた数値積分で計算する(999年12月24日～3000年1月8日)。"
                       "開いたときは主画面の「精密計算」と同じ"));

    // ---- Search and its progress ----------------------------------------
    cmdFind = button("cmdFind", "検索", 8, 100, 90);
    cmdFind->setToolTip(QStringLiteral("期間内の最接近をすべて求める"));
    // As the default button, Enter in the date and threshold boxes starts a search. The body boxes
    // consume Enter in eventFilter instead.
    cmdFind->setDefault(true);
    cmdCancel = button("cmdCancel", "中止", 104, 100, 90);
    // Cancel is enabled only between cmdFind_Click and SearchEnded.
    cmdCancel->setEnabled(false);
    prgFind = new QProgressBar(this);
    prgFind->setObjectName(QStringLiteral("prgFind"));
    prgFind->setGeometry(200, 102, 432, 22);
    // This is a placeholder range; every start switches it to 0..1000 to match the search's
    // progress in thousandths.
    prgFind->setRange(0, 100);
    prgFind->setValue(0);
    lblStatus = label("lblStatus", "", 8, 130, 624);

    // ---- Results --------------------------------------------------------
    grdResults = new QTableWidget(0, kColumns, this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setGeometry(8, 156, 624, 280);
    // The table and the saved CSV share one header, so their columns line up.
    grdResults->setHorizontalHeaderLabels(ApproachCsvHeader());
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->verticalHeader()->hide();
    grdResults->setColumnWidth(0, 110);
    grdResults->setColumnWidth(1, 110);
    grdResults->setColumnWidth(2, 120);
    grdResults->setColumnWidth(3, 64);
    grdResults->setColumnWidth(4, 90);
    grdResults->setColumnWidth(5, 40);
    grdResults->horizontalHeader()->setStretchLastSection(true);
    // AddRows turns sorting off while it inserts cells and back on afterwards.
    grdResults->setSortingEnabled(true);
    grdResults->setToolTip(QStringLiteral("ダブルクリックでその最接近の数日前から公転運動を開始"));

    lblSaved = label("lblSaved", "", 8, 446, 440);
    SetForeColor(lblSaved, QColor(0, 0, 160));
    cmdSave = button("cmdSave", "save", 456, 444, 84);
    cmdSave->setToolTip(QStringLiteral("一覧をCSVファイルに保存"));
    cmdClose = button("cmdClose", "close", 548, 444, 84);
    UseDialogKeys(this, cmdClose);

    // The search's progress, rows and end arrive through its watcher.
    QFutureWatcher<ApproachRow> &watcher = search_.watcher();
    // QFutureWatcher emits on the window's thread. resultsReadyAt gives the half-open range
    // [begin, end) of results that are new since the last call.
    connect(&watcher, &QFutureWatcher<ApproachRow>::resultsReadyAt, this,
            [this](int begin, int end) { AddRows(begin, end); });
    connect(&watcher, &QFutureWatcher<ApproachRow>::progressValueChanged, this,
            [this](int permille) { ShowProgress(permille); });
    connect(&watcher, &QFutureWatcher<ApproachRow>::finished, this, [this] { SearchEnded(); });

    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(grdResults, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { grdResults_DblClick(row); });
    // The copy of the catalogue a list search reads: its progress and end
    // arrive through its own watcher.
    using Prepared = std::shared_ptr<const ApproachCatalogue>;
    QFutureWatcher<Prepared> &prepared = prepare_.watcher();
    // Here the progress value counts catalogue records copied so far; it is shown only while a
    // preparation is under way.
    connect(&prepared, &QFutureWatcher<Prepared>::progressValueChanged, this, [this](int records) {
        if (preparing_)
            lblStatus->setText(
                QStringLiteral("準備中… %1 / %2").arg(records).arg(prepare_.watcher().progressMaximum()));
    });
    connect(&prepared, &QFutureWatcher<Prepared>::finished, this, [this] { PrepareEnded(); });

    // The inputs of the last search, kept between starts.
    const auto kept = [](const char *key) { return Choice(QString::fromLatin1(key)).toString(); };
    // A kept choice that is empty leaves the constructor's default in place. A kept date overrides
    // today's span.
    if (!kept("finder/a").isEmpty()) cboBodyA->setEditText(kept("finder/a"));
    if (!kept("finder/b").isEmpty()) cboBodyB->setEditText(kept("finder/b"));
    if (!kept("finder/from").isEmpty()) txtFrom->setText(kept("finder/from"));
    if (!kept("finder/to").isEmpty()) txtTo->setText(kept("finder/to"));
    if (!kept("finder/within").isEmpty()) txtWithin->setText(kept("finder/within"));
}

// The raw texts are stored, even ones a search would reject; the constructor reads them back at
// the next start.
void frmApproach::NoteChoices()
{
    SetChoice(QStringLiteral("finder/a"), cboBodyA->currentText());
    SetChoice(QStringLiteral("finder/b"), cboBodyB->currentText());
    SetChoice(QStringLiteral("finder/from"), txtFrom->text());
    SetChoice(QStringLiteral("finder/to"), txtTo->text());
    SetChoice(QStringLiteral("finder/within"), txtWithin->text());
}

// The geometry follows the constructor's layout. At the minimum 640×480 size, the grid is 624×280,
// Save sits at x=456 and Close at x=548: the same as the fixed positions set at construction.
void frmApproach::resizeEvent(QResizeEvent *event)
{
    FormWindow::resizeEvent(event);
    const int w = width(), h = height();
    grdResults->setGeometry(8, 156, w - 16, h - 200);
    lblSaved->setGeometry(8, h - 34, w - 200, 22);
    cmdSave->setGeometry(w - 184, h - 36, 84, 26);
    cmdClose->setGeometry(w - 92, h - 36, 84, 26);
    prgFind->setGeometry(200, 102, w - 208, 22);
    lblStatus->setGeometry(8, 130, w - 16, 22);
}

// A search still running is cancelled and waited for as the window goes
// (search_'s own end).
frmApproach::~frmApproach() = default;

// pick and all are reset first, so a failed read leaves nothing from an earlier read. The
// all-bodies text counts only in box B; in box A it goes through the name ranking like any other
// text.
bool frmApproach::ReadBody(QComboBox *box, ApproachPick &pick, bool &all)
{
    const QString text = box->currentText().trimmed();
    pick = ApproachPick{};
    all = false;
    if (box == cboBodyB && text == AllBodiesText()) {
        all = true;
        return true;
    }
    // A nonzero result from PlanetByName means a planet. The name is replaced by the model's own
    // spelling of that planet.
    if ((pick.planet = PlanetByName(text))) {
        pick.name = RunModel::bodyName(pick.planet);
        return true;
    }
    // Any other text stands for the body its name ranking puts first.
    const RankedNames ranked = text.isEmpty() ? RankedNames{} : RankNames(text, NameScope::Planets, 1);
    if (ranked.best.empty()) {
        MsgBox(QStringLiteral("天体「%1」が見つかりません。惑星名、または軌道要素ﾃﾞｰﾀの天体名を指定してください。")
                   .arg(text),
               MB_ERROR, windowTitle());
        return false;
    }
    const NameHit &hit = ranked.best.front();
    // A hit with body > 0 is a planet and keeps no record number; any other hit is a catalogue
    // record. Because of this, two planets can never match each other by record in cmdFind_Click.
    pick.planet = hit.body > 0 ? hit.body : 0;
    pick.record = hit.body > 0 ? 0 : hit.record;
    pick.name = hit.name();
    // The box shows which body its text was taken for.
    if (box->currentText() != pick.name) box->setEditText(pick.name);
    return true;
}

// This is the same lookup as ReadBody, but silent. Empty text, the all-bodies entry, or no match
// leave the box untouched, and no message is shown.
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

// An Enter press on either body box or its line edit is consumed by returning true, so it never
// reaches the default Find button. Other events pass to the base class.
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
    // A second click while a preparation or search is running does nothing, so only one search
    // uses search_ and query_ at a time.
    if (searching()) return;
    ApproachPick a, b;
    bool allA = false, allB = false;
    // The checks run in order (bodies, dates, date order, threshold, same body). The first failure
    // shows its message and returns before any state or control changes.
    if (!ReadBody(cboBodyA, a, allA) || !ReadBody(cboBodyB, b, allB)) return;
    double from = 0, to = 0;
    if (!ReadDate(txtFrom->text(), from) || !ReadDate(txtTo->text(), to)) {
        MsgBox(QStringLiteral("期間の日付が不正です（yyyy/mm/dd、%1～%2年）。").arg(START_YEAR_MIN).arg(START_YEAR_MAX),
               MB_ERROR, windowTitle());
        return;
    }
    if (from > to) {
        MsgBox(QStringLiteral("期間の開始日が終了日より後です。"), MB_ERROR, windowTitle());
        return;
    }
    // Adding one day reaches the end of the last day, so a span whose two dates are equal still
    // covers one whole day. The end is capped at RunRangeLastJd.
    to = std::min(to + 1, RunRangeLastJd());  // to the end of the last day
    // The threshold means what it means on the command line: it filters a
    // pair's minima too, and left empty it keeps every minimum of a pair
    // (a catalogue search then takes the default).
    double within = 0;
    const QString withinText = txtWithin->text().trimmed();
    if (!withinText.isEmpty()) {
        bool ok = false;
        within = withinText.toDouble(&ok);
        // The threshold must be finite and positive, so "0", "-1" and "inf" are all refused.
        if (!ok || !std::isfinite(within) || within <= 0) {
            MsgBox(QStringLiteral("しきい値が不正です（正の数、AU）。"), MB_ERROR, windowTitle());
            return;
        }
    }
    // Skipped for the all-bodies search, since b is then empty. Two picks clash when they are the
    // same planet, or the same catalogue record.
    if (!allB && ((a.planet && a.planet == b.planet) || (a.record && a.record == b.record))) {
        MsgBox(QStringLiteral("同じ天体どうしの接近は求められません。"), MB_ERROR, windowTitle());
        return;
    }

    // The query: everything the search reads, taken now on this thread; the
    // model is the one ticked now, whatever happens to the main window's box
    // or its run meanwhile.
    query_ = ApproachQuery{};
    query_.a = a;
    query_.b = b;
    query_.all = allB;
    query_.from_jd = from;
    query_.to_jd = to;
    query_.within_au = within;
    query_.model = chkEphemeris->isChecked() ? Ephemeris::Precise : Ephemeris::Elements;
    ApproachBodyOf(a, query_.bodyA);
    // bodyB is left as default in the all-bodies search, where the bodies come from the prepared
    // catalogue instead.
    if (!allB) ApproachBodyOf(b, query_.bodyB);

    grdResults->setRowCount(0);
    // rows_ is emptied together with the table, so the indices stored in column 0 stay valid
    // positions in rows_.
    rows_.clear();
    lblSaved->clear();
    cancelled_ = false;
    cmdFind->setEnabled(false);
    cmdCancel->setEnabled(true);
    cmdSave->setEnabled(false);
    prgFind->setRange(0, 1000);
    prgFind->setValue(0);
    if (allB) {
        // The search reads a copy of every body's elements and name, made
        // on the pool from copies of the catalogue's numbers and names taken
        // now (the catalogue is the window thread's), so the window keeps
        // answering; PrepareEnded starts the search.
        preparing_ = true;
        lblStatus->setText(QStringLiteral("準備中… 0 / %1").arg(CatalogueCount()));
        prepare_.start(
            [](QPromise<std::shared_ptr<const ApproachCatalogue>> &promise, const CatalogueValues &values,
               const CatalogueNames &names, int32_t count) {
                // The preparation reports progress in records, up to the catalogue count.
                promise.setProgressRange(0, count);
                auto done = [&promise](int32_t records) { promise.setProgressValue(records); };
                std::shared_ptr<const ApproachCatalogue> cat =
                    ApproachCatalogueOf(values, names, count, StopOf(promise), done);
                // When ApproachCatalogueOf yields nothing (for instance after a stop), no result
                // is added. PrepareEnded then treats the preparation as cancelled.
                if (!cat) return;
                promise.setProgressValue(count);
                promise.addResult(std::move(cat));
            },
            ElementCatalogue.values, ElementCatalogue.name, CatalogueCount());
    } else {
        StartSearch();
    }
}

// On failure or cancellation, end_ is set to Cancelled and active_ is raised so that SearchEnded
// passes its guard; it then restores the buttons and reports the cancellation. On success, the
// prepared catalogue is attached to query_ before the search starts.
void frmApproach::PrepareEnded()
{
    // The end of this preparation only (not of one replaced before it).
    if (!preparing_ || prepare_.running()) return;
    preparing_ = false;
    const QFuture<std::shared_ptr<const ApproachCatalogue>> future = prepare_.watcher().future();
    if (cancelled_ || future.isCanceled() || future.resultCount() < 1) {
        end_ = std::make_shared<std::atomic<int>>(static_cast<int>(ApproachQueryEnd::Cancelled));
        active_ = true;
        SearchEnded();
        return;
    }
    query_.catalogue = future.result();
    StartSearch();
}

// Each search gets its own end flag, which the worker lambda captures by shared pointer, so a
// worker from a replaced search writes only to its own flag. It starts as Done and is overwritten
// with RunApproachQuery's outcome.
void frmApproach::StartSearch()
{
    active_ = true;
    ShowProgress(0);
    auto end = std::make_shared<std::atomic<int>>(static_cast<int>(ApproachQueryEnd::Done));
    end_ = end;
    search_.start(
        [end](QPromise<ApproachRow> &promise, const ApproachQuery &query) {
            promise.setProgressRange(0, 1000);
            ApproachQueryWatch watch;
            watch.stop = StopOf(promise);
            // Each row becomes one future result, which reaches AddRows through resultsReadyAt.
            watch.rows = [&promise](const std::vector<ApproachRow> &rows) {
                for (const ApproachRow &row : rows) promise.addResult(row);
            };
            watch.progress = [&promise](int permille) { promise.setProgressValue(permille); };
            *end = static_cast<int>(RunApproachQuery(query, watch));
        },
        query_);
}

void frmApproach::AddRows(int begin, int end)
{
    const QFuture<ApproachRow> future = search_.watcher().future();
    // Results that arrive after SearchEnded has run are dropped.
    if (!active_) return;
    // end is clamped to the results the future actually holds.
    end = std::min(end, future.resultCount());
    // With sorting on, setItem can move the row being filled, so the remaining cells would land in
    // a different row than r.
    grdResults->setSortingEnabled(false);
    for (int n = begin; n < end; ++n) {
        const ApproachRow row = future.resultAt(n);
        const int r = grdResults->rowCount();
        grdResults->insertRow(r);
        QTableWidgetItem *first = new SortItem(row.a.name);
        // Only column 0 carries the index into rows_. It follows the row through any sorting, and
        // cmdSave_Click and grdResults_DblClick rely on it.
        first->setData(Qt::UserRole + 1, static_cast<int>(rows_.size()));
        first->setToolTip(row.a.name);
        grdResults->setItem(r, 0, first);
        QTableWidgetItem *second = new SortItem(row.b.name);
        second->setToolTip(row.b.name);
        grdResults->setItem(r, 1, second);
        grdResults->setItem(r, 2, new SortItem(ApproachMinuteText(row.jd), row.jd));
        QTableWidgetItem *au = new SortItem(ApproachAuText(row.distance_au), row.distance_au);
        QTableWidgetItem *km = new SortItem(ApproachKmText(row.distance_au), row.distance_au);
        au->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        km->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdResults->setItem(r, 3, au);
        grdResults->setItem(r, 4, km);
        grdResults->setItem(r, 5, new SortItem(ApproachModelText(row.model)));
        const QStringList fields = ApproachCsvFields(row);
        // A NaN year gets empty text and the key -1e9, so such rows sort ahead of real values in
        // ascending order. Other rows show the CSV's own text, so the table and the saved file
        // agree.
        QTableWidgetItem *years = std::isnan(row.years_from_epoch) ? new SortItem(QString(), -1e9)
                                                                   : new SortItem(fields[6], row.years_from_epoch);
        years->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdResults->setItem(r, 6, years);
        rows_.push_back(row);
    }
    grdResults->setSortingEnabled(true);
    // The status here is a running count; SearchEnded writes the final text.
    if (searching()) lblStatus->setText(QStringLiteral("検索中… %1件").arg(grdResults->rowCount()));
}

void frmApproach::ShowProgress(int permille)
{
    if (!active_) return;
    prgFind->setValue(permille);
    QString text = QStringLiteral("検索中… %1件").arg(grdResults->rowCount());
    // The years searched are scaled from the thousandths of progress. For example, a span of 36526
    // days is about 100.0 years, and at 250 thousandths the status shows 25 of 100 years.
    if (!query_.all) {
        // A pair: the years searched so far.
        const double years = (query_.to_jd - query_.from_jd) / 365.25;
        text += QStringLiteral("（%1 / %2年）").arg(std::lround(years * permille / 1000)).arg(std::lround(years));
    }
    lblStatus->setText(text);
}

// The end is read from the flag the worker set. A search counts as cancelled if either the Cancel
// button or the worker said so. When cancelled, the bar stays where it stopped; otherwise it
// fills. Save is enabled even when no rows were found.
void frmApproach::SearchEnded()
{
    // The end of this search only (not of one replaced before it).
    if (!active_ || search_.running()) return;
    active_ = false;
    const auto end = end_ ? static_cast<ApproachQueryEnd>(end_->load()) : ApproachQueryEnd::Done;
    const bool cancelled = cancelled_ || end == ApproachQueryEnd::Cancelled;
    prgFind->setRange(0, 1000);
    prgFind->setValue(cancelled ? prgFind->value() : 1000);
    cmdFind->setEnabled(true);
    cmdCancel->setEnabled(false);
    cmdSave->setEnabled(true);
    QString text = cancelled ? QStringLiteral("中止しました：%1件").arg(grdResults->rowCount())
                             : QStringLiteral("%1件の最接近").arg(grdResults->rowCount());
    // Unsearchable replaces the count text entirely, but the catalogue and model notes are still
    // added after it.
    if (end == ApproachQueryEnd::Unsearchable) text = QStringLiteral("計算できません（天体の動きが速すぎます）");
    if (query_.all)
        text += QStringLiteral("（全小天体のうち、しきい値%1 AU以内に近づきうる天体を検索）")
                    .arg(query_.within_au > 0 ? query_.within_au : APPROACH_DEFAULT_WITHIN_AU);
    text += query_.model == Ephemeris::Precise ? QStringLiteral("　計算：精密（惑星の引力を含む）")
                                               : QStringLiteral("　計算：二体（軌道要素）");
    lblStatus->setText(text);
}

void frmApproach::cmdCancel_Click()
{
    // cancelled_ is read by PrepareEnded and SearchEnded. Find stays disabled until one of them
    // runs.
    cancelled_ = true;
    prepare_.cancel();
    search_.cancel();
    cmdCancel->setEnabled(false);
}

void frmApproach::cmdSave_Click()
{
    // The rows in the order the list shows them, as the command line writes
    // them (core/approachquery.h), Shift_JIS and CR LF like the table's CSV.
    FieldWriter out;
    out.writeQuotedLine(ApproachCsvHeader());
    // Rows are saved in the table's current order. Each row maps back to rows_ through the index
    // stored in its first cell.
    for (int r = 0; r < grdResults->rowCount(); ++r) {
        const int index = grdResults->item(r, 0)->data(Qt::UserRole + 1).toInt();
        out.writeQuotedLine(ApproachCsvFields(rows_[static_cast<size_t>(index)]));
    }
    const QString fileName =
        QStringLiteral("approach#") + ClockNow().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".csv");
    const QString path = WorkPath(fileName);
    QString reason;
    // On failure, the saved-path label is cleared and the message includes the reason reported by
    // commit.
    if (!out.commit(path, reason)) {
        lblSaved->clear();
        MsgBox(QStringLiteral("ファイル「") + fileName + QStringLiteral("」を保存できませんでした。\n") + reason,
               MB_ERROR, windowTitle());
        return;
    }
    ShowSavedPath(lblSaved, path);
}

void frmApproach::cmdClose_Click() { Form<frmApproach>::unload(); }

void frmApproach::grdResults_DblClick(int row)
{
    // row is the position in the view, which sorting may have changed, so the row in rows_ is
    // found through the index stored in column 0 rather than by position.
    const QTableWidgetItem *first = grdResults->item(row, 0);
    if (!first) return;
    const int index = first->data(Qt::UserRole + 1).toInt();
    // An index outside rows_ emits nothing.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    const ApproachRow &r = rows_[static_cast<size_t>(index)];
    // The main window answers this signal. The window itself only passes on the row's pair,
    // instant, model and distance.
    emit runRequested(r.a, r.b, r.jd, r.model, r.distance_au);
}
