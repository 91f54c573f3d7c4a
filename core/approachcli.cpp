#include "core/approachcli.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/approach.h"
#include "core/approachquery.h"
#include "core/elements.h"
#include "core/calendar.h"
#include "core/runyears.h"
#include "core/datafiles.h"
#include "core/namematch.h"
#include "core/position.h"
#include "core/run.h"
#include "core/safetext.h"
#include "core/sysreason.h"
#include "core/state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace {

const QString kAllBodies = QStringLiteral("@catalogue");

// hint, when given, is a line of its own under the reason (the names meant).
int Refuse(QString &err, const QString &what, const QString &hint = QString())
{
    // The reason may repeat what came from outside (names, dates): its
    // control characters are written out, never passed to the terminal.
    err = QStringLiteral("plavorix: ") + ShownText(what) + u'\n';
    if (!hint.isEmpty()) err += ShownText(hint) + u'\n';
    err += QStringLiteral("詳しくは plavorix --help を参照してください。\n");
    return 2;
}

// A date "YYYY-MM-DD" of the run's years; its 0:00 Japan time as a Julian Day.
bool ReadDate(const QString &text, double &jd) { return ReadApproachDay(text, u'-', jd); }

// One body of the command: the Sun, a planet, a catalogue record or every
// catalogue body.
struct Named {
    bool all = false;
    bool sun = false;
    int planet = 0;
    int32_t record = 0;
};

// The places to read the catalogue from, and what its reading found that
// the user should hear of while the command still answers.
struct CataloguePlaces {
    const QStringList &places;
    QString cut_note;  // the catalogue was cut: which file and its last record read
};

// Reads the catalogue unless it is in memory already (asked of the
// catalogue itself, so a second search in one process reads it again when
// something has emptied it meanwhile).
bool LoadCatalogue(CataloguePlaces &source, QString &why)
{
    if (CatalogueCount() > 0) return true;
    for (const QString &path : source.places) {
        if (path.isEmpty() || !QFileInfo::exists(path)) continue;
        // A named pipe or a device in the catalogue's place would hold the
        // reader forever: it is named for what it is.
        if (!QFileInfo(path).isFile()) {
            why =
                QStringLiteral("軌道要素ファイル %1 は%2。").arg(QDir::toNativeSeparators(path), NotRegularFileText());
            return false;
        }
        if (!ReadElementCatalogue(path, why)) return false;
        // A file cut while it was written answers from its whole lines, and
        // says so as the window does (the file itself is left as it is).
        if (LastCatalogueCut().cut)
            source.cut_note = QStringLiteral("plavorix: ") +
                CatalogueCutText(ShownText(QDir::toNativeSeparators(path)), LastCatalogueCut())
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                u'\n';
        return true;
    }
    why = QStringLiteral("軌道要素ファイル ast_com.csv が見つかりません。");
    return false;
}

// Resolves a name: a planet's or the Sun's name, else the body the name
// ranking puts first (core/namematch.h); false with what is wrong in why
// and, for an unknown name, the nearest names in hint. note says which body
// a name that is not exact was taken for.
bool Resolve(const QString &text, CataloguePlaces &catalogues, Named &out, QString &why, QString &hint, QString &note)
{
    const QString name = text.trimmed();
    note.clear();
    if (name == kAllBodies) {
        out.all = true;
        return LoadCatalogue(catalogues, why);
    }
    if ((out.planet = PlanetByName(name))) return true;
    if (name == QStringLiteral("太陽") || name.compare(QLatin1String("Sun"), Qt::CaseInsensitive) == 0) {
        out.sun = true;
        return true;
    }
    if (name.isEmpty()) {
        why = QStringLiteral("天体名が空です。");
        return false;
    }
    if (!LoadCatalogue(catalogues, why)) return false;
    const NameChoice choice = ChooseName(name, NameScope::SunAndPlanets);
    switch (choice.outcome) {
    case NameChoice::Found:
        if (choice.hit.body == 0)
            out.sun = true;
        else if (choice.hit.body > 0)
            out.planet = choice.hit.body;
        else
            out.record = choice.hit.record;
        if (choice.hit.tier != NameTier::Exact) note = name + QStringLiteral(" → ") + choice.hit.name();
        return true;
    case NameChoice::Ambiguous:
        why = QStringLiteral("天体「%1」に当てはまる天体が複数あります: %2。名前をもっと詳しく指定してください。")
                  .arg(name.left(60), choice.candidates.join(QStringLiteral("、")));
        return false;
    case NameChoice::Unknown:
        break;
    }
    why = QStringLiteral("天体「%1」は惑星名にも ast_com.csv にもありません。").arg(name.left(60));
    if (!choice.candidates.isEmpty())
        hint = QStringLiteral("もしかして: ") + choice.candidates.join(QStringLiteral("、"));
    return false;
}

QString CsvItem(const QString &item)
{
    const QString text = SavedOutsideText(item);
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')) return text;
    QString t = text;
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QString Line(const QStringList &fields)
{
    QStringList items;
    for (const QString &f : fields) items << CsvItem(f);
    return items.join(u',') + u'\n';
}

}  // namespace

bool IsApproachesCommand(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--approaches") || a.startsWith(QLatin1String("--approaches="))) return true;
    }
    return false;
}

QString ApproachesHelpText()
{
    return QStringLiteral(
        "  --approaches A,B --from YYYY-MM-DD --to YYYY-MM-DD [--within AU] [--precise] [--utc]\n"
        "                  天体 A と B の最接近（距離の極小）をすべて求め、CSV（UTF-8、見出し行付き）で\n"
        "                  標準出力に書きます。列は 天体A, 天体B, 日時（日本時間 YYYY-MM-DD hh:mm）,\n"
        "                  距離(AU、小数6桁), 距離(km、整数), 計算（二体／精密）, 元期からの年数。\n"
        "                  天体は太陽（Sun、近日点通過）、惑星名（水星～海王星、Mercury～Neptune）、\n"
        "                  ast_com.csv の天体名、または全小天体を表す @catalogue。\n"
        "                  天体名は大文字・小文字、全角・半角を問わず、番号・符号・名前だけでもよく\n"
        "                  （vesta、433、1p、冥王星）、最もよく当てはまる天体を選んで標準エラーに\n"
        "                  「vesta → 4 Vesta」のように示します。同じ程度に当てはまる天体が複数あれば\n"
        "                  候補を示して終わります。\n"
        "                  --within は距離の上限（AU）。2天体では省略すると極小をすべて、\n"
        "                  @catalogue では省略時 0.05。画面の「しきい値」と同じ意味です。\n"
        "                  --precise は画面の「精密計算」と同じ計算です（惑星は精密な暦、\n"
        "                  小天体は惑星の引力を含めた数値積分。精密な暦は999年12月24日～\n"
        "                  3000年1月8日で、その外は軌道要素で計算）。\n"
        "                  --utc は日時を世界時で書きます。画面は開きません。標準エラーが端末なら\n"
        "                  進み具合を表示します。\n"
        "                  誤った指定は標準エラーに理由を書き、終了状態 2 で、\n"
        "                  標準出力に書けないときは終了状態 1 で終わります。\n");
}

int RunApproachesCommand(const QStringList &arguments, const QStringList &catalogues, QByteArray &out, QString &err)
{
    out.clear();
    err.clear();
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption approaches(QStringLiteral("approaches"), QString(), QStringLiteral("A,B"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("date"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("date"));
    const QCommandLineOption within(QStringLiteral("within"), QString(), QStringLiteral("AU"));
    const QCommandLineOption precise(QStringLiteral("precise"));
    const QCommandLineOption utc(QStringLiteral("utc"));
    parser.addOptions({approaches, from, to, within, precise, utc});
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return Refuse(err,
                          QStringLiteral("--approaches と使えないオプションです: %1")
                              .arg(parser.unknownOptionNames().join(u' ').left(60)));
        // The parser's own words are English: a missing value is said here.
        static const QRegularExpression missing(QStringLiteral("'(-{1,2}[A-Za-z]+)'"));
        const QRegularExpressionMatch m = missing.match(parser.errorText());
        if (m.hasMatch()) return Refuse(err, QStringLiteral("%1 の後に値がありません。").arg(m.captured(1)));
        return Refuse(err, QStringLiteral("コマンドラインを読めません。"));
    }
    if (!parser.positionalArguments().isEmpty())
        return Refuse(err, QStringLiteral("余分な引数です: %1").arg(parser.positionalArguments().join(u' ').left(60)));
    for (const QCommandLineOption *o : {&approaches, &from, &to, &within})
        if (parser.values(*o).size() > 1)
            return Refuse(err, QStringLiteral("--%1 は一度だけ指定してください。").arg(o->names().front()));
    if (!parser.isSet(from) || !parser.isSet(to))
        return Refuse(err, QStringLiteral("--approaches には --from と --to（YYYY-MM-DD）が必要です。"));

    double from_jd = 0, to_jd = 0;
    if (!ReadDate(parser.value(from), from_jd))
        return Refuse(err,
                      QStringLiteral("--from の日付「%1」を読めません。形式は YYYY-MM-DD、年は %2～%3 です。")
                          .arg(parser.value(from).left(40))
                          .arg(START_YEAR_MIN)
                          .arg(START_YEAR_MAX));
    if (!ReadDate(parser.value(to), to_jd))
        return Refuse(err,
                      QStringLiteral("--to の日付「%1」を読めません。形式は YYYY-MM-DD、年は %2～%3 です。")
                          .arg(parser.value(to).left(40))
                          .arg(START_YEAR_MIN)
                          .arg(START_YEAR_MAX));
    if (from_jd > to_jd) return Refuse(err, QStringLiteral("--from の日付が --to の日付より後です。"));
    // The span runs to the end of the --to day, within the years a run shows.
    to_jd = std::min(to_jd + 1, RunRangeLastJd());

    double within_au = 0;
    if (parser.isSet(within)) {
        bool ok = false;
        within_au = parser.value(within).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(within_au) || within_au <= 0)
            return Refuse(
                err,
                QStringLiteral("--within の値「%1」は正の数（AU）ではありません。").arg(parser.value(within).left(40)));
    }

    // The two bodies: "A,B"; a name that holds a comma is found by trying
    // each comma as the separator. The model starts afresh, the catalogue
    // with it: a command run again in the same process reads it again.
    PrepareBodies();
    CataloguePlaces source{catalogues, QString()};
    // Once the catalogue is read, a refusal still says that it was cut.
    auto refuse = [&](const QString &what, const QString &hint = QString()) {
        const int status = Refuse(err, what, hint);
        err.prepend(source.cut_note);
        return status;
    };
    const QString pairText = parser.value(approaches);
    // A name holds a few commas at most: a list of thousands is refused at
    // once rather than tried cut by cut.
    if (pairText.count(u',') > 16)
        return refuse(
            QStringLiteral("--approaches の区切り（,）が多すぎます。「天体A,天体B」の形で指定してください。"));
    const QStringList parts = pairText.split(u',');
    if (parts.size() < 2)
        return refuse(QStringLiteral("--approaches には「天体A,天体B」の形で2つの天体を指定してください。"));
    Named a, b;
    QString why, whyHint, notes;
    bool resolved = false;
    for (qsizetype cut = 1; cut < parts.size() && !resolved; ++cut) {
        Named x, y;
        QString w, h, noteX, noteY;
        if (Resolve(parts.mid(0, cut).join(u','), source, x, w, h, noteX) &&
            Resolve(parts.mid(cut).join(u','), source, y, w, h, noteY)) {
            a = x;
            b = y;
            resolved = true;
            for (const QString &n : {noteX, noteY})
                if (!n.isEmpty()) notes += ShownText(n) + u'\n';
        } else if (why.isEmpty()) {
            why = w;
            whyHint = h;
        }
    }
    if (!resolved) return refuse(why, whyHint);
    if (a.all && b.all) return refuse(QStringLiteral("@catalogue は片方の天体にだけ指定できます。"));
    if (!a.all && !b.all && a.planet != 0 && a.planet == b.planet)
        return refuse(QStringLiteral("同じ天体どうしの接近は求められません。"));
    if (!a.all && !b.all && a.record != 0 && a.record == b.record)
        return refuse(QStringLiteral("同じ天体どうしの接近は求められません。"));
    if (a.sun && b.sun) return refuse(QStringLiteral("同じ天体どうしの接近は求められません。"));

    ApproachQuery query;
    query.model = parser.isSet(precise) ? Ephemeris::Precise : Ephemeris::Elements;
    query.from_jd = from_jd;
    query.to_jd = to_jd;
    query.within_au = within_au;
    auto pickOf = [](const Named &n) {
        ApproachPick p;
        p.sun = n.sun;
        p.planet = n.planet;
        p.record = n.record;
        // The Sun stands still at the centre: its approaches to a body are
        // that body's perihelion passages.
        p.name = n.sun ? QStringLiteral("太陽")
            : n.planet ? RunModel::bodyName(n.planet)
                       : ElementCatalogue.name[static_cast<size_t>(n.record)];
        return p;
    };
    const bool all = a.all || b.all;
    query.all = all;
    query.a = pickOf(a.all ? b : a);
    if (!ApproachBodyOf(query.a, query.bodyA))
        return refuse(QStringLiteral("天体「%1」の軌道要素は使えません。").arg(query.a.name));
    if (all) {
        query.catalogue = ApproachCatalogueOf(ElementCatalogue.values, ElementCatalogue.name, CatalogueCount());
    } else {
        query.b = pickOf(b);
        if (!ApproachBodyOf(query.b, query.bodyB))
            return refuse(QStringLiteral("天体「%1」の軌道要素は使えません。").arg(query.b.name));
    }

    std::vector<ApproachRow> rows;
    ApproachQueryWatch watch;
    watch.rows = [&rows](const std::vector<ApproachRow> &got) { rows.insert(rows.end(), got.begin(), got.end()); };
    // A long search says how far it has come on standard error when that is
    // a terminal (a person waiting), and nothing when it is not (a script).
    const bool terminal = isatty(STDERR_FILENO) == 1;
    std::mutex shown;
    int lastShown = -1;
    if (terminal)
        watch.progress = [&](int permille) {
            const std::lock_guard<std::mutex> lock(shown);
            if (permille / 10 == lastShown) return;
            lastShown = permille / 10;
            std::fputs(QStringLiteral("\r検索中… %1%").arg(lastShown).toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        };
    const ApproachQueryEnd end = RunApproachQuery(query, watch);
    if (lastShown >= 0) std::fputs("\n", stderr);
    if (end == ApproachQueryEnd::Unsearchable)
        return refuse(QStringLiteral("天体の動きが速すぎるため、この組は計算できません。"));
    std::sort(rows.begin(), rows.end(), [](const ApproachRow &x, const ApproachRow &y) {
        return x.jd != y.jd ? x.jd < y.jd : x.b.record < y.b.record;
    });
    const bool inUtc = parser.isSet(utc);
    QString csv = Line(ApproachCsvHeader(inUtc));
    for (ApproachRow &row : rows) {
        // @catalogue named first: the catalogue body is body A.
        if (a.all) std::swap(row.a, row.b);
        csv += Line(ApproachCsvFields(row, inUtc));
    }
    out = csv.toUtf8();
    // Which bodies names that were not exact were taken for.
    err = source.cut_note + notes;
    return 0;
}
