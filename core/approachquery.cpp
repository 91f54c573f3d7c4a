/*
 * Turns what the finder is asked into a search, and its answers into rows and CSV fields.
 * ReadApproachDay and ApproachBodyOf build the query's span and bodies on the catalogue's thread.
 * ApproachCatalogueOf copies every record's elements and names, so a catalogue search needs no
 * catalogue access. RunApproachQuery then runs either a pair search or one body against that copy,
 * handing rows to the watch as they come. ApproachCsvHeader and ApproachCsvFields lay the rows
 * out, with times rounded to the minute by MinuteText.
 */
#include "core/approachquery.h"

#include "core/calendar.h"
#include "core/catalogue.h"
#include "core/runyears.h"
#include "core/deltat.h"
#include "core/smallbodies.h"
#include "core/state.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>

namespace {

// The years between a body's element epoch and jd; NaN for a planet.
double YearsFromEpoch(const ApproachPick &pick, const OrbitElements &el, double jd)
{
    // NaN marks a planet, so FartherYears passes over it.
    if (pick.planet) return std::nan("");
    // The epoch is in terrestrial time, so jd is shifted before subtracting; the result is
    // negative for an approach before the epoch.
    return (TerrestrialJd(jd) - el.epoch_jd) / 365.25;
}

// Of two year counts, the one farther from the epoch in either direction; a NaN side yields the
// other, and two NaNs give NaN. Example: x = −3.2, y = 1.5 gives −3.2; equal sizes keep x.
double FartherYears(double x, double y)
{
    if (std::isnan(x)) return y;
    if (std::isnan(y)) return x;
    return std::fabs(y) > std::fabs(x) ? y : x;
}

QString MinuteText(double jd, bool utc)
{
    // A whole minute is nudged by a few milliseconds so that the conversion,
    // which truncates, cannot read it as the minute before.
    const double minute = std::round(jd * 1440) / 1440 + 1e-7;
    int16_t y, mo, d, h, mi, s;
    // utc false passes local_flag 1, so the text is Japan time; the seconds are dropped.
    JD2GD2(minute, utc ? 0 : 1, y, mo, d, h, mi, s);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", y, mo, d, h, mi);
}

}  // namespace

bool ReadApproachDay(const QString &text, QChar sep, double &jd)
{
    // Escaping lets a separator such as "." match itself instead of acting as a pattern character.
    const QString s = QRegularExpression::escape(QString(sep));
    const QRegularExpression form(QStringLiteral("^(\\d{4})%1(\\d{1,2})%1(\\d{1,2})$").arg(s));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    // QDate rejects days such as 2026-02-30, which GD2JD2 would otherwise carry into March.
    if (y < START_YEAR_MIN || y > START_YEAR_MAX || !QDate::isValid(y, mo, d)) return false;
    // local_flag 1: 0:00 Japan time, 0.375 day before 0:00 UT.
    jd = GD2JD2(static_cast<int16_t>(y), static_cast<int16_t>(mo), static_cast<int16_t>(d), 0, 0, 0, 1);
    return true;
}

bool ApproachBodyOf(const ApproachPick &pick, ApproachBody &out)
{
    // Cleared first, so no path left from an earlier body survives in out.
    out = ApproachBody{};
    out.name = pick.name;
    out.planet = pick.planet;
    if (pick.sun || pick.planet) {
        out.el = ElementsOf(pick.planet);
        return true;
    }
    // A catalogue record succeeds only when CatalogueRecordElements accepts its elements.
    return CatalogueRecordElements(pick.record, out.el);
}

std::shared_ptr<ApproachCatalogue> ApproachCatalogueOf(const CatalogueValues &values, const CatalogueNames &names,
                                                       int32_t count, const SearchStop &stop,
                                                       const std::function<void(int32_t)> &done)
{
    auto cat = std::make_shared<ApproachCatalogue>();
    cat->el = CatalogueElementsTable(values, count, stop, done);
    if (stop && stop()) return nullptr;
    // Index i holds record i + 1, because names[0] is not a record.
    cat->name.resize(cat->el.size());
    for (size_t i = 0; i < cat->name.size(); ++i) {
        // Stop is polled once every 4096 names (at i = 4095, 8191, …), not once per name.
        if (i % 4096 == 4095 && stop && stop()) return nullptr;
        cat->name[i] = names[i + 1];
    }
    return cat;
}

ApproachQueryEnd RunApproachQuery(const ApproachQuery &q, const ApproachQueryWatch &watch)
{
    const ApproachSource &source = SourceFor(q.model);
    // Floored so that the progress division never divides by zero when both ends coincide.
    const double span = std::max(q.to_jd - q.from_jd, 1e-9);
    auto stopped = [&watch] { return watch.stop && watch.stop(); };
    if (q.all) {
        const ApproachCatalogue &cat = *q.catalogue;
        ApproachBody one = q.bodyA;
        // The path covers two extra days on each side of the span, in terrestrial time.
        if (q.model == Ephemeris::Precise && !one.planet)
            one.path = SmallBodyTrajectoryFor(one.el, TerrestrialJd(q.from_jd) - 2, TerrestrialJd(q.to_jd) + 2);
        ListSearchOptions o;
        o.from_jd = q.from_jd;
        o.to_jd = q.to_jd;
        // A catalogue search always takes a threshold: the default 0.05 AU when none above 0 is
        // given.
        o.within_au = q.within_au > 0 ? q.within_au : APPROACH_DEFAULT_WITHIN_AU;
        o.source = &source;
        ListSearchProgress progress;
        const int64_t count = static_cast<int64_t>(cat.el.size());
        // Starting at −1 lets the first report, even 0, through; exchange passes on only a
        // permille that differs from the last one shown. Example: 1234 of 10000 done gives 123.
        std::atomic<int> shown{-1};
        progress.changed = [&] {
            const int permille = static_cast<int>(1000 * progress.done.load() / std::max<int64_t>(count, 1));
            if (watch.progress && shown.exchange(permille) != permille) watch.progress(permille);
        };
        const bool done = SearchListAgainst(
            one, count,
            [&](int64_t n, OrbitElements &el) {
                el = cat.el[static_cast<size_t>(n)];
                // The body searched against is not searched against itself.
                return static_cast<int32_t>(n + 1) != q.a.record;
            },
            o,
            [&](const std::vector<ApproachFound> &found) {
                std::vector<ApproachRow> rows;
                for (const ApproachFound &f : found) {
                    // f.body_b indexes the copy; its record number is one higher.
                    const size_t i = static_cast<size_t>(f.body_b);
                    ApproachRow row;
                    row.a = q.a;
                    row.b.record = f.body_b + 1;
                    row.b.name = cat.name[i];
                    row.jd = f.jd;
                    row.distance_au = f.distance_au;
                    row.model = q.model;
                    row.years_from_epoch =
                        FartherYears(YearsFromEpoch(q.a, q.bodyA.el, f.jd), YearsFromEpoch(row.b, cat.el[i], f.jd));
                    rows.push_back(row);
                }
                // Each batch goes to the watch as soon as it arrives.
                if (watch.rows) watch.rows(rows);
            },
            stopped, &progress);
        return done ? ApproachQueryEnd::Done : ApproachQueryEnd::Cancelled;
    }

    ApproachBody a = q.bodyA, b = q.bodyB;
    // A small body by the precise model: its stored path over the span,
    // the one a run and its forecast read.
    if (q.model == Ephemeris::Precise) {
        for (ApproachBody *body : {&a, &b})
            if (!body->planet)
                body->path = SmallBodyTrajectoryFor(body->el, TerrestrialJd(q.from_jd) - 2, TerrestrialJd(q.to_jd) + 2);
    }
    bool complete = true;
    const std::vector<ApproachFound> found =
        PairApproaches(a, b, q.from_jd, q.to_jd, q.within_au, source, stopped, &complete, [&](double jd) {
            if (watch.progress)
                watch.progress(static_cast<int>(std::clamp(1000 * (jd - q.from_jd) / span, 0.0, 1000.0)));
        });
    std::vector<ApproachRow> rows;
    for (const ApproachFound &f : found) {
        ApproachRow row;
        row.a = q.a;
        row.b = q.b;
        row.jd = f.jd;
        row.distance_au = f.distance_au;
        row.model = q.model;
        row.years_from_epoch =
            FartherYears(YearsFromEpoch(q.a, q.bodyA.el, f.jd), YearsFromEpoch(q.b, q.bodyB.el, f.jd));
        rows.push_back(row);
    }
    // A pair's rows go to the watch in one call, and only when there are any.
    if (watch.rows && !rows.empty()) watch.rows(rows);
    // An incomplete search counts as cancelled when stop asked for it, and as unsearchable
    // otherwise.
    if (!complete) return stopped() ? ApproachQueryEnd::Cancelled : ApproachQueryEnd::Unsearchable;
    return ApproachQueryEnd::Done;
}

QString ApproachModelText(Ephemeris model)
{
    return model == Ephemeris::Precise ? QStringLiteral("精密") : QStringLiteral("二体");
}

QStringList ApproachCsvHeader(bool utc)
{
    return {QStringLiteral("天体A"),
            QStringLiteral("天体B"),
            utc ? QStringLiteral("日時(UTC)") : QStringLiteral("日時(日本時間)"),
            QStringLiteral("距離(AU)"),
            QStringLiteral("距離(km)"),
            QStringLiteral("計算"),
            QStringLiteral("元期からの年数")};
}

QStringList ApproachCsvFields(const ApproachRow &row, bool utc)
{
    return {row.a.name,
            row.b.name,
            MinuteText(row.jd, utc),
            QString::number(row.distance_au, 'f', 6),
            QString::number(row.distance_au * AU_KM, 'f', 0),
            ApproachModelText(row.model),
            std::isnan(row.years_from_epoch) ? QString() : QString::number(row.years_from_epoch, 'f', 1)};
}
