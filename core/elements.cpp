/*
 * Serves the element catalogue's pages, name search and record text, and checks orbital elements
 * before storing them in a user body slot. The paging helpers split CatalogueCount records into
 * pages of page_size. A search step ranks names and turns the chosen hit into a page and a cursor
 * within it. Element texts are checked field by field against fixed bounds. StoreElementSlot then
 * fills BodyTable for one slot, including the body's mean and eccentric anomaly at
 * SimClock.start_jd.
 */
#include "core/elements.h"

#include "core/calendar.h"
#include "core/numfmt.h"
#include "core/orbit.h"
#include "core/state.h"

#include <algorithm>
#include <cmath>

// ---- Pages ----------------------------------------------------------------

int32_t PageLength(int32_t page, int32_t count, int32_t page_size)
{
    // The product is taken in 64 bits so a large page cannot overflow; with count 25 and page_size
    // 10, page 2 gives 5 and page 3 gives −5, clamped to 0.
    const int64_t left = static_cast<int64_t>(count) - static_cast<int64_t>(page) * page_size;
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, page_size));
}

bool CanPageBack(int32_t page) { return page > 0; }

bool CanPageForward(int32_t page, int32_t count, int32_t page_size)
{
    // With count 20 and page_size 10, page 1 cannot go forward, because 20 < 20 fails.
    return (static_cast<int64_t>(page) + 1) * page_size < count;
}

QStringList PageNames(int32_t page, int32_t page_size)
{
    const int32_t n = PageLength(page, CatalogueCount(), page_size);
    QStringList names;
    names.reserve(n);
    const int64_t first = RecordAt(page, 1, page_size);
    for (int32_t k = 0; k < n; ++k) names.append(ElementCatalogue.name[size_t(first + k)]);
    return names;
}

// ---- Search ---------------------------------------------------------------

bool SearchTextValid(const QString &text)
{
    // Count characters: a surrogate pair is one character.
    qsizetype chars = 0;
    // Low surrogates are skipped, so each pair counts once toward the 1..20 limit.
    for (QChar c : text)
        if (!c.isLowSurrogate()) ++chars;
    return chars >= 1 && chars <= 20;
}

int32_t FindCatalogueName(const QString &text, int32_t from)
{
    return ElementCatalogue.name.find(text, from, CatalogueCount());
}

SearchStep CatalogueSearchStep(const QString &text, int32_t from, int32_t page_size)
{
    SearchStep step{SearchStep::BadText};
    // Bad text leaves next_from where it was, so the next try starts from the same place.
    if (!SearchTextValid(text)) {
        step.next_from = from;
        return step;
    }
    const RankedNames ranked = RankNames(text, NameScope::Catalogue);
    if (ranked.best.empty()) {
        step.outcome = SearchStep::NotFound;
        step.next_from = 1;
        return step;
    }
    const int32_t count = int32_t(ranked.best.size());
    // from is a 1-based position in the ranked hits, and any value outside 1..count restarts at
    // the first hit.
    const int32_t number = from >= 1 && from <= count ? from : 1;
    const NameHit &hit = ranked.best[size_t(number - 1)];
    const int32_t j = hit.record;
    step.outcome = SearchStep::Found;
    step.record = j;
    // For record 23 and page_size 10, page is 22/10 = 2 and the cursor is 23 − 20 = 3.
    step.page = (j - 1) / page_size;
    step.cursor = j - step.page * page_size;
    // After the last hit the next search wraps back to the first.
    step.next_from = number == count ? 1 : number + 1;
    step.loose = hit.tier != NameTier::Exact && (hit.key >> 59 & 1);
    step.match_number = number;
    step.match_count = count;
    return step;
}

QString SearchStatusText(const QString &name, int32_t match_number, int32_t match_count)
{
    return name + QStringLiteral(" — ") + integer_text(match_count) + QStringLiteral("件中") +
        integer_text(match_number) + QStringLiteral("件目");
}

// ---- Showing a record -----------------------------------------------------

namespace {

int16_t NearestInt16(double v)
{
    int16_t out = 0;
    round_to_int16(v, out);
    return out;
}

// Characters first..last (1-based, inclusive) of s; shorter when s ends.
QString Chars(const QString &s, int first, int last) { return s.mid(first - 1, last - first + 1); }

}  // namespace

void PerihelionDate(double packed, int16_t &year, int16_t &month, int16_t &day)
{
    // The packed number's text with a blank in place of a plus sign, so the
    // year always sits in characters 1..5, month 6..7, day 8..9 and the
    // day's fraction from 10 on.
    const QString s = packed >= 0 ? QStringLiteral(" ") + number_text(packed) : number_text(packed);
    const int16_t y = NearestInt16(leading_number(Chars(s, 1, 5)));
    const int16_t m = NearestInt16(leading_number(Chars(s, 6, 7)));
    const int16_t d = NearestInt16(leading_number(Chars(s, 8, 9)));
    const double f = leading_number(Chars(s, 10, 15));
    const double hour = std::floor(f * 24);
    const double minute = std::floor((f * 24 - hour) * 60);
    // The date goes to a Julian Day and back, and only the date part of JD2GD2's result is
    // returned.
    const double jd = GD2JD2(y, m, d, NearestInt16(hour), NearestInt16(minute), 0, 0);
    int16_t h, mi, se;
    JD2GD2(jd, 1, year, month, day, h, mi, se);
}

QString RecordDescription(int32_t r)
{
    const QString &name = ElementCatalogue.name[r];
    const double packed = ElementCatalogue.values[7][r];
    // Field 7 of a record holds the packed perihelion date; zero, which is also what a non-numeric
    // field reads as, marks a record as a minor planet.
    if (packed != 0) {
        int16_t y, m, d;
        PerihelionDate(packed, y, m, d);
        return QStringLiteral("彗星 ") + name + QStringLiteral(" 近日点通過日 ") + DateText(y, m, d);
    }
    return QStringLiteral("準惑星・小惑星 ") + name;
}

QString EpochDateText(double jd)
{
    int16_t y, m, d, h, mi, s;
    JD2GD2(jd, 1, y, m, d, h, mi, s);
    return DateText(y, m, d);
}

// ---- Accepting elements ---------------------------------------------------

namespace {

struct ElementRule {
    double low;
    bool low_open;   // the low bound itself is refused
    double high;     // NaN: no upper bound
    bool high_open;  // the high bound itself is refused
    const char16_t *message;
};
const double kNoBound = std::nan("");
// Entry 0 is unused, and fields 1..8 follow in the order the messages name; eccentricity accepts 0
// ≤ e < 1 and inclination 0..180 with both ends included.
const ElementRule kElementRules[9] = {
    {0, false, 0, false, u""},
    {0, true, kNoBound, false, u"元期が不正です。"},
    {0, true, kNoBound, false, u"長半径が不正です。"},
    {0, false, 1, true, u"軌道離心率が不正です。"},
    {0, false, 180, false, u"軌道傾斜角が不正です。"},
    {0, true, kNoBound, false, u"軌道周期が不正です。"},
    {0, false, 360, false, u"昇交点黄経が不正です。"},
    {0, false, 360, false, u"近日点離角が不正です。"},
    {0, false, 360, false, u"平均近点離角が不正です。"},
};

}  // namespace

bool ElementValueAccepted(int field, double value)
{
    // field must lie in 0..8, since it indexes the table unchecked.
    const ElementRule &rule = kElementRules[field];
    if (rule.low_open ? value <= rule.low : value < rule.low) return false;
    if (!std::isnan(rule.high) && (rule.high_open ? value >= rule.high : value > rule.high)) return false;
    return true;
}

QString CheckElementFields(const std::array<QString, 9> &texts, ElementSet &out)
{
    double v[9] = {};
    // The first failing field, taken in order 1..8, decides the message, and out is written only
    // when all eight pass.
    for (int f = 1; f <= 8; ++f) {
        bool ok = is_number(texts[f]);
        if (ok) {
            v[f] = to_number(texts[f]);
            ok = ElementValueAccepted(f, v[f]);
        }
        if (!ok) return QString::fromUtf16(kElementRules[f].message);
    }
    out = ElementSet::FromFields(v);
    return QString();
}

QString CheckRecordElements(const std::array<double, 12> &values)
{
    std::array<QString, 9> texts;
    // Each record value goes back through text so that it meets exactly the checks typed values
    // meet.
    for (int row = 1; row <= 8; ++row) texts[row] = number_text(values[ELEMENT_ROW_COLUMN[row]]);
    ElementSet unused;
    return CheckElementFields(texts, unused);
}

double StartMeanAnomaly(double M_deg, double period_ratio, double start_jd, double epoch_jd)
{
    return ReduceTrunc360(MeanAnomalyDeg(M_deg, period_ratio, epoch_jd, start_jd));
}

void StoreElementSlot(int16_t s, const ElementSet &v, const QString &name)
{
    // Slots from 8 up are user slots, and their own arrays are indexed from 0.
    const int u = s - 8;
    BodyTable.semi_major_au[s] = v.a_au;
    BodyTable.eccentricity[s] = v.e;
    BodyTable.inclination_deg[s] = v.i_deg;
    BodyTable.period_years[s] = v.period_years;
    // The period is kept relative to slot 3's period, which must already be set.
    BodyTable.period_ratio[s] = v.period_years / BodyTable.period_years[3];
    BodyTable.node_deg[s] = v.node_deg;
    BodyTable.peri_arg_deg[s] = v.peri_deg;
    BodyTable.mean_anomaly_epoch_deg[s] = v.M_deg;
    // For a = 2 and e = 0.5, the semi-minor axis is √3 ≈ 1.732 and the focus offset is 1.
    BodyTable.semi_minor_au[s] = std::sqrt(v.a_au * v.a_au * (1 - v.e * v.e));
    BodyTable.focus_offset_au[s] = v.e * v.a_au;
    BodyTable.rotation_days[s] = 1;
    BodyTable.axial_tilt_deg[s] = 0;
    BodyTable.user_epoch_jd[u] = v.epoch_jd;

    // This needs the period ratio, the epoch and the eccentricity stored above, and
    // SimClock.start_jd already set.
    BodyTable.mean_anomaly_start_deg[s] =
        StartMeanAnomaly(v.M_deg, BodyTable.period_ratio[s], SimClock.start_jd, BodyTable.user_epoch_jd[u]);
    BodyTable.ecc_anomaly_start[s] = M2E_set(BodyTable.mean_anomaly_start_deg[s], BodyTable.eccentricity[s]);

    BodyTable.user_name[u] = name;
}
