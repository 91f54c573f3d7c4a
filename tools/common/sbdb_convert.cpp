#include "tools/common/sbdb_convert.h"

#include "core/datafiles.h"
#include "core/elements.h"
#include "core/fieldio.h"
#include "core/safetext.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

constexpr double kMjdOffset = 2400000.5;  // JD = MJD + 2400000.5
constexpr double kDaysPerYear = 365.25;

// Shortest text that reads back as the same double.
QString Num(double v)
{
    if (v == 0) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

// A text field: quoted; a double quote inside would end the field early, and
// a line end would split the record, so both are replaced.
QString Quoted(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Why name cannot be a body's name, or an empty text: the catalogue reader
// would refuse it (it holds a NUL or is longer than the reader takes), it
// is empty (nothing to find it by; an undecodable byte leaves nothing), or
// it holds control characters, which would act on a terminal or a list.
QString NameRefusal(const QString &name)
{
    if (name.contains(QChar(0))) return QStringLiteral("天体名に NUL 文字が含まれています。");
    if (name.trimmed().isEmpty()) return QStringLiteral("天体名が空です。");
    if (HoldsControlCharacters(name)) return QStringLiteral("天体名に制御文字が含まれています。");
    if (size_t(EncodeCp932(name).size()) > CATALOGUE_NAME_MAX_BYTES)
        return QStringLiteral("天体名が長すぎます（%1 バイトまで）。").arg(CATALOGUE_NAME_MAX_BYTES);
    return {};
}

bool IsCometDesignation(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+[PCDXI](-[A-Z]+)?/|[PCDXI]/)"));
    return re.match(name).hasMatch();
}

// Reads a JSON value as a number: numbers, or strings holding a number.
// Nothing for null, an empty or a non-numeric value.
std::optional<double> NumberOf(const QJsonValue &v)
{
    if (v.isDouble()) return v.toDouble();
    if (!v.isString()) return std::nullopt;
    const QByteArray text = v.toString().trimmed().toLatin1();
    if (text.isEmpty()) return std::nullopt;
    const char *b = text.constData(), *e = b + text.size();
    if (*b == '+') ++b;
    double d = 0;
    const auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d)) return std::nullopt;
    return d;
}

double Reduce360(double deg)
{
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0;
    return r;
}

// A field of a ready catalogue read as a number, the whole field (after
// blanks and a plus sign) being one; as the catalogue reader reads it, a
// value that is not finite counts as 0.
std::optional<double> ReadyNumber(const QString &field)
{
    const QByteArray t = field.trimmed().toLatin1();
    const char *b = t.constData() + (t.startsWith('+') ? 1 : 0);
    const char *e = t.constData() + t.size();
    double d = 0;
    const auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return std::isfinite(d) ? d : 0.0;
}

// The bytes of a ready catalogue as CP932: a UTF-8 file (valid UTF-8 with
// characters beyond ASCII, or one that starts with a byte order mark) is
// re-encoded; anything else already is CP932 (or plain ASCII).
QByteArray ReadyCatalogueAsCp932(const QByteArray &input)
{
    const bool bom = input.startsWith("\xEF\xBB\xBF");
    if (!bom && std::all_of(input.cbegin(), input.cend(), [](char c) { return (c & 0x80) == 0; })) return input;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(QByteArrayView(input).sliced(bom ? 3 : 0));
    if (!bom && utf8.hasError()) return input;
    return EncodeCp932(text);
}

// Reads a ready catalogue (CP932 bytes, from in): two header records and
// whole records of 13 fields whose fields 3..13 are numbers. Each record
// becomes a catalogue line again, its texts quoted and its numbers as
// written, and is handed to put as it is read: the two header lines
// (header true), then the records the element editor accepts; the others are
// counted in out.refused. False with the message, or with an empty one when
// put refused.
bool ReadyCatalogueRecords(FieldReader &in, const std::function<bool(const QString &, bool header)> &put,
                           SbdbRecords &out, QString &error)
{
    // No field of a catalogue comes near this (a name takes at most
    // CATALOGUE_NAME_MAX_BYTES); a longer one, a quote left open among
    // them, refuses the data before much of it is held.
    constexpr qsizetype kFieldLimit = qsizetype(1) << 20;
    in.setFieldLimit(kFieldLimit);
    QString text;
    QStringList fields;
    std::array<double, 12> values{};
    int records = -2;  // the two header records count as -2 and -1
    while (!in.atEnd()) {
        fields.clear();
        for (int f = 1; f <= 13; ++f) {
            if (!in.readText(text)) {
                error = in.fieldTooLong()
                    ? QStringLiteral("軌道要素データ (CSV) の %1 行目の %2 番目の項目が長すぎます（%3 バイトまで）。")
                          .arg(records + 3)
                          .arg(f)
                          .arg(kFieldLimit)
                    : QStringLiteral("軌道要素データ (CSV) の %1 行目の項目が足りません。").arg(records + 3);
                return false;
            }
            if (f <= 2) {
                fields << Quoted(text);
                continue;
            }
            const std::optional<double> v = ReadyNumber(text);
            if (!v && records >= 0) {
                error = QStringLiteral(
                            "軌道要素データ (CSV) の %1 行目の %2 番目の項目が"
                            "数値ではありません。")
                            .arg(records + 3)
                            .arg(f);
                return false;
            }
            values[size_t(f - 2)] = v.value_or(0);
            fields << (v ? text.trimmed() : Quoted(text));
        }
        bool taken = true;
        if (records < 0) {
            taken = put(fields.join(QLatin1Char(',')), true);
        } else if (const QString refusal = NameRefusal(fields[1].mid(1, fields[1].size() - 2)); !refusal.isEmpty()) {
            ++out.refused[refusal];
        } else if (const QString refusal = CheckRecordElements(values); !refusal.isEmpty()) {
            ++out.refused[refusal];
        } else {
            taken = put(fields.join(QLatin1Char(',')), false);
        }
        if (!taken) {
            error.clear();
            return false;
        }
        ++records;
    }
    if (records < 0) {
        error = QStringLiteral("軌道要素データ (CSV) の見出し行が足りません。");
        return false;
    }
    return true;
}

// The same on the bytes of a whole ready catalogue: header lines to
// headers, catalogue lines to out.lines.
bool ReadyCatalogueRecords(const QByteArray &cp932, QStringList &headers, SbdbRecords &out, QString &error)
{
    FieldReader in;
    in.openBytes(cp932);
    return ReadyCatalogueRecords(
        in,
        [&](const QString &line, bool header) {
            (header ? headers : out.lines) << line;
            return true;
        },
        out, error);
}

// The message for data that are neither an answer nor a ready catalogue
// (readError: what the reading of a ready catalogue found, if it was one).
QString UnknownFormat(const QString &readError)
{
    return QStringLiteral(
               "軌道要素データの形式が不明です（JSON でも ast_com.csv の形式でも"
               "ありません）。") +
        readError;
}

// The catalogue file: header lines, then one line per body, CP932, CR LF.
QByteArray CatalogueFileBytes(const QStringList &headers, const QStringList &lines)
{
    FieldWriter writer;
    for (const QString &line : headers) writer.writeRawLine(line);
    for (const QString &line : lines) writer.writeRawLine(line);
    return writer.bytes();
}

// Julian Days whose calendar year lies in -9999..9999 (-9999-01-01 0:00 to
// 9999-12-31 12:00 UT, so that rounding the fraction cannot reach year 10000).
bool PerihelionInRange(double jd) { return jd >= -1930999.5 && jd <= 5373484.0; }

}  // namespace

QString CatalogueName(const QString &fullName)
{
    const QString name = fullName.simplified();
    if (IsCometDesignation(name)) return name;
    static const QRegularExpression onlyProvisional(QStringLiteral("^\\(([^()]*)\\)$"));
    static const QRegularExpression named(QStringLiteral("^(\\d+)\\s+([^()]*\\S)\\s*\\([^()]*\\)$"));
    if (auto m = onlyProvisional.match(name); m.hasMatch()) return m.captured(1).trimmed();
    if (auto m = named.match(name); m.hasMatch()) return m.captured(1) + QLatin1Char(' ') + m.captured(2);
    return name;
}

QString PerihelionDateText(double jd)
{
    // Only years -9999..9999 fit the four-digit year of the field.
    if (!PerihelionInRange(jd)) return QString();
    // Whole days and the fraction in units of 1e-5 day, rounded first so
    // that a fraction rounding up to a whole day moves on to the next date.
    double z = std::floor(jd + 0.5);
    long long fraction = std::llround((jd + 0.5 - z) * 100000.0);
    if (fraction >= 100000) {
        z += 1;
        fraction -= 100000;
    }
    // Gregorian calendar throughout (Meeus's conversion without the switch
    // to the Julian calendar).
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    const double a = z + 1 + alpha - std::floor(alpha / 4);
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    const int day = int(b - d - std::floor(30.6001 * e));
    const int month = int(e < 14 ? e - 1 : e - 13);
    const int year = int(month > 2 ? c - 4716 : c - 4715);
    return QStringLiteral("%1%2%3%4.%5")
        .arg(year < 0 ? QStringLiteral("-") : QString())
        .arg(std::abs(year), 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(fraction, 5, 10, QLatin1Char('0'));
}

namespace {

// Where the fields of an SBDB answer are (-1 for absent).
struct SbdbColumns {
    int cName = -1, cEpochJd = -1, cEpochMjd = -1, cE = -1, cA = -1, cQ = -1, cI = -1, cOm = -1, cW = -1, cMa = -1,
        cTp = -1, cPerY = -1, cPerD = -1, cClass = -1;
};

// The columns of fields; false with the message when a needed one is missing.
bool FindSbdbColumns(const QJsonArray &fields, SbdbColumns &c, QString &error)
{
    auto column = [&](std::initializer_list<const char *> names) {
        for (const char *n : names)
            for (int i = 0; i < fields.size(); ++i)
                if (fields[i].toString() == QLatin1String(n)) return i;
        return -1;
    };
    c.cName = column({"full_name"});
    c.cEpochJd = column({"epoch"});
    c.cEpochMjd = column({"epoch.mjd", "epoch_mjd"});
    c.cE = column({"e"});
    c.cA = column({"a"});
    c.cQ = column({"q"});
    c.cI = column({"i"});
    c.cOm = column({"om"});
    c.cW = column({"w"});
    c.cMa = column({"ma"});
    c.cTp = column({"tp"});
    c.cPerY = column({"per.y", "per_y"});
    c.cPerD = column({"per"});
    c.cClass = column({"class"});

    QString missing;
    if (c.cName < 0)
        missing = QStringLiteral("full_name");
    else if (c.cEpochJd < 0 && c.cEpochMjd < 0)
        missing = QStringLiteral("epoch");
    else if (c.cE < 0)
        missing = QStringLiteral("e");
    else if (c.cI < 0)
        missing = QStringLiteral("i");
    else if (c.cOm < 0)
        missing = QStringLiteral("om");
    else if (c.cW < 0)
        missing = QStringLiteral("w");
    else if (c.cA < 0 && c.cQ < 0)
        missing = QStringLiteral("a");
    else if (c.cMa < 0 && c.cTp < 0)
        missing = QStringLiteral("ma");
    if (!missing.isEmpty()) {
        error = QStringLiteral("軌道要素データ (JSON) に必要な項目 \"%1\" がありません。").arg(missing);
        return false;
    }

    return true;
}

// One row r of the answer's data into result: a catalogue line, a body
// left out (skipped or refused), or false with the message.
bool SbdbRow(const QJsonArray &fields, const SbdbColumns &c, const QJsonValue &rowValue, int r, bool skipIncomplete,
             SbdbRecords &result, QString &error)
{
    const QJsonArray row = rowValue.toArray();
    if (!rowValue.isArray() || row.size() != fields.size()) {
        error = QStringLiteral(
                    "軌道要素データ (JSON) の %1 件目の項目数が \"fields\" と"
                    "一致しません。")
                    .arg(r + 1);
        return false;
    }
    const QJsonValue nameValue = row[c.cName];
    if (!nameValue.isString() || nameValue.toString().trimmed().isEmpty()) {
        error = QStringLiteral(
                    "軌道要素データ (JSON) の %1 件目の名前 \"full_name\" が"
                    "空です。")
                    .arg(r + 1);
        return false;
    }
    const QString name = CatalogueName(nameValue.toString());

    // A missing value in a required field: an error, or the body is left
    // out when that is allowed.
    QString bad;
    bool nonNumeric = false;
    auto need = [&](int c) -> double {
        if (!bad.isEmpty()) return 0;
        const auto v = NumberOf(row[c]);
        if (!v) {
            bad = fields[c].toString();
            nonNumeric = !row[c].isNull();
            return 0;
        }
        return *v;
    };
    auto maybe = [&](int c) -> std::optional<double> { return c >= 0 ? NumberOf(row[c]) : std::nullopt; };

    double epoch;  // Julian Day
    if (const auto jd = maybe(c.cEpochJd))
        epoch = *jd;
    else if (c.cEpochMjd >= 0)
        epoch = need(c.cEpochMjd) + kMjdOffset;
    else
        epoch = need(c.cEpochJd);
    const double e = need(c.cE);
    const double i = need(c.cI);
    const double om = need(c.cOm);
    const double w = need(c.cW);
    std::optional<double> a = maybe(c.cA);
    std::optional<double> q = maybe(c.cQ);
    if (!a && !q) need(c.cQ >= 0 ? c.cQ : c.cA);
    const std::optional<double> ma = maybe(c.cMa);
    const std::optional<double> tp = maybe(c.cTp);
    const bool comet = tp && (!ma || IsCometDesignation(name));
    if (!comet && !ma) need(c.cMa >= 0 ? c.cMa : c.cTp);

    if (!bad.isEmpty() && (nonNumeric || !skipIncomplete)) {
        error = nonNumeric ? QStringLiteral(
                                 "軌道要素データ (JSON) の %1 件目 (%2) の項目 \"%3\" が"
                                 "数値ではありません。")
                           : QStringLiteral(
                                 "軌道要素データ (JSON) の %1 件目 (%2) の項目 \"%3\" が"
                                 "空 (null) です。");
        error = error.arg(r + 1).arg(name, bad);
        return false;
    }
    if (bad.isEmpty() && comet && !PerihelionInRange(*tp)) {
        error = QStringLiteral(
                    "軌道要素データ (JSON) の %1 件目 (%2) の近日点通過時刻 \"tp\" が"
                    "範囲外です。")
                    .arg(r + 1)
                    .arg(name);
        return false;
    }
    if (!bad.isEmpty()) {
        result.skipped << QStringLiteral("%1 (%2 なし)").arg(name, bad);
        return true;
    }

    const bool closed = e < 1;
    double semiMajor = 0, period = 0, meanAnomaly = 0, perihelion = 0;
    if (closed) {
        semiMajor = a ? *a : *q / (1 - e);
        const auto perY = maybe(c.cPerY);
        const auto perD = maybe(c.cPerD);
        period = perY ? *perY : perD ? *perD / kDaysPerYear : std::pow(semiMajor, 1.5);
    }
    perihelion = q ? *q : semiMajor * (1 - e);
    if (comet) {
        meanAnomaly = closed && period > 0 ? Reduce360(360.0 / (period * kDaysPerYear) * (epoch - *tp)) : 0;
    } else {
        meanAnomaly = *ma;
    }
    QString kind;
    if (c.cClass >= 0 && row[c.cClass].isString()) kind = row[c.cClass].toString().trimmed();
    if (kind.isEmpty()) kind = comet ? QStringLiteral("comet") : QStringLiteral("asteroid");

    const QString timeField = comet ? PerihelionDateText(*tp) : QStringLiteral("0");
    // The values as the catalogue reader will read them back (Num keeps
    // every digit), through the checks of the element editor.
    const std::array<double, 12> values = {0, epoch,     perihelion, e,          i, w, om, timeField.toDouble(),
                                           0, semiMajor, period,     meanAnomaly};
    if (const QString refusal = NameRefusal(name); !refusal.isEmpty()) {
        ++result.refused[refusal];
        return true;
    }
    if (const QString refusal = CheckRecordElements(values); !refusal.isEmpty()) {
        ++result.refused[refusal];
        return true;
    }
    result.lines << (QStringList{Quoted(kind), Quoted(name), Num(epoch), Num(perihelion), Num(e), Num(i), Num(w),
                                 Num(om), timeField, QStringLiteral("0"), Num(semiMajor), Num(period),
                                 Num(meanAnomaly)})
                        .join(QLatin1Char(','));
    return true;
}

}  // namespace

bool SbdbToRecords(const QByteArray &json, SbdbRecords &out, QString &error, bool skipIncomplete)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("軌道要素データ (JSON) が壊れています（位置 %1：%2）。")
                    .arg(parseError.offset)
                    .arg(parseError.errorString());
        return false;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("軌道要素データ (JSON) の形式が不明です。");
        return false;
    }
    const QJsonObject root = doc.object();
    if (!root.value(QLatin1String("fields")).isArray() || !root.value(QLatin1String("data")).isArray()) {
        error = QStringLiteral("軌道要素データ (JSON) に \"fields\" または \"data\" がありません。");
        return false;
    }
    const QJsonArray fields = root.value(QLatin1String("fields")).toArray();
    const QJsonArray data = root.value(QLatin1String("data")).toArray();
    if (root.contains(QLatin1String("count"))) {
        const auto count = NumberOf(root.value(QLatin1String("count")));
        if (!count || *count != data.size()) {
            error = QStringLiteral(
                        "軌道要素データ (JSON) の件数 (count) と実際の件数 (%1) が"
                        "一致しません。")
                        .arg(data.size());
            return false;
        }
    }

    SbdbColumns c;
    if (!FindSbdbColumns(fields, c, error)) return false;
    SbdbRecords result;
    for (int r = 0; r < data.size(); ++r)
        if (!SbdbRow(fields, c, data[r], r, skipIncomplete, result, error)) return false;
    out.lines += result.lines;
    out.skipped += result.skipped;
    for (auto it = result.refused.cbegin(); it != result.refused.cend(); ++it) out.refused[it.key()] += it.value();
    return true;
}

QString LeftOutSummary(const SbdbRecords &records)
{
    QStringList reasons;
    qsizetype total = records.skipped.size();
    if (!records.skipped.isEmpty()) reasons << QStringLiteral("必要な値がない %1 件").arg(records.skipped.size());
    for (auto it = records.refused.cbegin(); it != records.refused.cend(); ++it) {
        reasons << QStringLiteral("「%1」%2 件").arg(it.key()).arg(it.value());
        total += it.value();
    }
    if (total == 0) return QString();
    return QStringLiteral("使えない天体 %1 件を除きました（%2）。").arg(total).arg(reasons.join(QStringLiteral("、")));
}

QByteArray CatalogueBytes(const QStringList &lines)
{
    return CatalogueFileBytes({QStringLiteral("\"種別\",\"天体名\",0,0,0,0,0,0,0,0,0,0,0"),
                               QStringLiteral("\"出典\",\"JPL Small-Body Database\",0,0,0,0,0,0,0,0,0,0,0")},
                              lines);
}

bool ConvertToCatalogue(const QByteArray &input, QByteArray &catalogue, QString &error, int *records, QString *leftOut)
{
    qsizetype p = 0;
    if (input.startsWith("\xEF\xBB\xBF")) p = 3;  // a UTF-8 byte order mark
    while (p < input.size() && std::isspace(static_cast<unsigned char>(input[p]))) ++p;
    if (p >= input.size()) {
        error = QStringLiteral("軌道要素データが空です。");
        return false;
    }
    SbdbRecords converted;
    QStringList headers;
    if (input[p] == '{') {
        if (!SbdbToRecords(input, converted, error)) return false;
    } else {
        QString readError;
        if (input[p] == '<' || input[p] == '[' ||
            !ReadyCatalogueRecords(ReadyCatalogueAsCp932(input), headers, converted, readError)) {
            error = UnknownFormat(readError);
            return false;
        }
    }
    const QString summary = LeftOutSummary(converted);
    if (converted.lines.isEmpty()) {
        error = QStringLiteral("軌道要素データに使える天体が 1 件もありません。") + summary;
        return false;
    }
    catalogue = headers.isEmpty() ? CatalogueBytes(converted.lines) : CatalogueFileBytes(headers, converted.lines);
    if (records) *records = int(converted.lines.size());
    if (leftOut) *leftOut = summary;
    return true;
}

namespace {

// A file read forward in pieces, a byte at a time, for the answer's JSON.
class ByteStream {
public:
    explicit ByteStream(QFile &file) : m_file(file) {}
    int peek()
    {
        if (m_pos >= m_buf.size() && !fill()) return -1;
        return static_cast<unsigned char>(m_buf[m_pos]);
    }
    int get()
    {
        const int c = peek();
        if (c >= 0) ++m_pos;
        return c;
    }
    qint64 offset() const { return m_base + m_pos; }
    bool seek(qint64 offset)
    {
        m_buf.clear();
        m_pos = 0;
        m_base = offset;
        return m_file.seek(offset);
    }
    void skipBlanks()
    {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = peek()) ++m_pos;
    }
    // One whole JSON value from here (blanks before it skipped): its bytes
    // appended to raw when raw is given, else only passed over. False when
    // the data end inside it, or it is longer than limit bytes.
    bool value(QByteArray *raw, qint64 limit)
    {
        skipBlanks();
        qint64 taken = 0;
        auto take = [&](int c) {
            if (raw) raw->append(char(c));
            return ++taken <= limit;
        };
        int depth = 0;
        bool inString = false, escaped = false;
        for (;;) {
            const int c = peek();
            if (c < 0) return false;
            if (inString) {
                ++m_pos;
                if (!take(c)) return false;
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"') {
                    inString = false;
                    if (depth == 0) return true;
                }
                continue;
            }
            if (depth == 0 && taken > 0 &&
                (c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\r' || c == '\n'))
                return true;  // the end of a number or a literal
            ++m_pos;
            if (!take(c)) return false;
            if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth < 0) return false;
                if (depth == 0) return true;
            }
        }
    }

private:
    bool fill()
    {
        m_base += m_buf.size();
        m_buf = m_file.read(qint64(1) << 20);
        m_pos = 0;
        return !m_buf.isEmpty();
    }
    QFile &m_file;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qint64 m_base = 0;
};

// A JSON value's bytes as a value (wrapped in an array so that any value
// parses); false when they are no JSON.
bool ParseValue(const QByteArray &raw, QJsonValue &out)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + raw + ']', &e);
    if (e.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) return false;
    out = doc.array().at(0);
    return true;
}

QString BrokenJson(qint64 offset)
{
    return QStringLiteral("軌道要素データ (JSON) が壊れています（位置 %1：JSON の形式ではありません）。").arg(offset);
}

// The SBDB answer in the file, converted row by row: the top-level object's
// members other than "data" are read first (one pass, passing "data" over),
// then the rows of "data", each parsed alone and its line handed to put.
bool StreamSbdb(ByteStream &in, const std::function<bool(const QString &)> &put, SbdbRecords &leftOut, int &lines,
                QString &error)
{
    constexpr qint64 kMemberLimit = qint64(16) << 20;  // "fields", "count", a key
    constexpr qint64 kRowLimit = qint64(1) << 20;
    in.skipBlanks();
    if (in.get() != '{') {
        error = QStringLiteral("軌道要素データ (JSON) の形式が不明です。");
        return false;
    }
    QJsonValue fields, count;
    qint64 dataAt = -1;
    for (;;) {
        in.skipBlanks();
        if (in.peek() == '}') break;
        QByteArray raw;
        QJsonValue key;
        if (in.peek() != '"' || !in.value(&raw, kMemberLimit) || !ParseValue(raw, key)) {
            error = BrokenJson(in.offset());
            return false;
        }
        in.skipBlanks();
        if (in.get() != ':') {
            error = BrokenJson(in.offset());
            return false;
        }
        in.skipBlanks();
        const QString name = key.toString();
        bool ok;
        if (name == QLatin1String("data")) {
            dataAt = in.offset();
            ok = in.value(nullptr, std::numeric_limits<qint64>::max());
        } else {
            // Every other member is read whole and must be JSON, as the
            // whole answer must be when it is read at once; "data" alone is
            // checked row by row below.
            const bool wanted = name == QLatin1String("fields") || name == QLatin1String("count");
            raw.clear();
            QJsonValue v;
            ok = in.value(&raw, wanted ? kMemberLimit : std::numeric_limits<qint64>::max()) && ParseValue(raw, v);
            if (wanted) (name == QLatin1String("fields") ? fields : count) = v;
        }
        in.skipBlanks();
        const int c = in.get();
        if (!ok || (c != ',' && c != '}')) {
            error = BrokenJson(in.offset());
            return false;
        }
        if (c == '}') break;
    }
    if (!fields.isArray() || dataAt < 0 || !in.seek(dataAt) || in.peek() != '[') {
        error = QStringLiteral("軌道要素データ (JSON) に \"fields\" または \"data\" がありません。");
        return false;
    }
    const QJsonArray fieldList = fields.toArray();
    SbdbColumns columns;
    if (!FindSbdbColumns(fieldList, columns, error)) return false;
    in.get();  // '['
    int rows = 0;
    for (;;) {
        in.skipBlanks();
        if (in.peek() == ']') break;
        QByteArray raw;
        QJsonValue row;
        if (!in.value(&raw, kRowLimit) || !ParseValue(raw, row)) {
            error = BrokenJson(in.offset());
            return false;
        }
        SbdbRecords one;
        if (!SbdbRow(fieldList, columns, row, rows, false, one, error)) return false;
        for (const QString &line : std::as_const(one.lines)) {
            if (!put(line)) return false;
            ++lines;
        }
        for (auto it = one.refused.cbegin(); it != one.refused.cend(); ++it) leftOut.refused[it.key()] += it.value();
        ++rows;
        in.skipBlanks();
        const int c = in.peek();
        if (c == ',') {
            in.get();
        } else if (c != ']') {
            error = BrokenJson(in.offset());
            return false;
        }
    }
    if (!count.isUndefined()) {
        const auto n = NumberOf(count);
        if (!n || *n != rows) {
            error = QStringLiteral(
                        "軌道要素データ (JSON) の件数 (count) と実際の件数 (%1) が"
                        "一致しません。")
                        .arg(rows);
            return false;
        }
    }
    return true;
}

// Bytes per read of a fetched file.
constexpr qint64 kReadyPiece = qint64(1) << 20;

// Whether the ready catalogue in file is UTF-8, to be encoded as CP932: a
// byte order mark, or valid UTF-8 with characters beyond ASCII (anything
// else is CP932 already). ReadyCatalogueAsCp932 decides the same on the
// whole bytes; here the file is read a piece at a time.
bool ReadyIsUtf8(QFile &file, bool bom)
{
    if (bom) return true;
    file.seek(0);
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool beyondAscii = false;
    for (;;) {
        const QByteArray piece = file.read(kReadyPiece);
        if (piece.isEmpty()) break;
        // ASCII leaves the decoder as it was: decoding starts at the first
        // piece with more.
        beyondAscii = beyondAscii || std::any_of(piece.cbegin(), piece.cend(), [](char c) { return (c & 0x80) != 0; });
        if (beyondAscii) {
            const QString text = utf8.decode(piece);  // decoded only when taken as text
        }
        if (utf8.hasError()) return false;
    }
    return beyondAscii;
}

// The end of a conversion: refused when no body could be used, else the
// count of bodies written and the summary of those left out.
bool ConversionEnded(const SbdbRecords &left, int lines, QString &error, int *records, QString *leftOut)
{
    const QString summary = LeftOutSummary(left);
    if (lines == 0) {
        error = QStringLiteral("軌道要素データに使える天体が 1 件もありません。") + summary;
        return false;
    }
    if (records) *records = lines;
    if (leftOut) *leftOut = summary;
    return true;
}

// A ready catalogue in file converted as it is read: the CP932 bytes (or
// UTF-8 ones encoded a piece at a time) go through the record reader, and
// each line is handed to put as it is made. The same lines, refusals and
// messages as ConvertToCatalogue gives on the whole bytes.
bool ConvertReadyFile(QFile &file, bool bom, const std::function<bool(const QByteArray &)> &put, QString &error,
                      int *records, QString *leftOut)
{
    const bool utf8 = ReadyIsUtf8(file, bom);
    file.seek(bom ? 3 : 0);
    QStringDecoder decoder(QStringDecoder::Utf8);
    FieldReader in;
    in.openPieces([&]() -> QByteArray {
        for (;;) {
            const QByteArray piece = file.read(kReadyPiece);
            if (piece.isEmpty() || !utf8) return piece;
            // A character cut at the piece's end waits in the decoder.
            const QString text = decoder.decode(piece);
            if (!text.isEmpty()) return EncodeCp932(text);
        }
    });
    SbdbRecords left;
    int lines = 0;
    bool refused = false;
    const auto putLine = [&](const QString &line, bool header) {
        refused = !put(EncodeCp932(line + QStringLiteral("\r\n")));
        if (!refused && !header) ++lines;
        return !refused;
    };
    QString readError;
    if (!ReadyCatalogueRecords(in, putLine, left, readError)) {
        error = refused ? QString() : UnknownFormat(readError);
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        error =
            QStringLiteral("%1 を読めません。(%2)").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    return ConversionEnded(left, lines, error, records, leftOut);
}

}  // namespace

bool ConvertFileToCatalogue(const QString &path, const std::function<bool(const QByteArray &)> &put, QString &error,
                            int *records, QString *leftOut)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 を読めません。(%2)").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    // What the data begin with, after a byte order mark and blanks.
    const bool bom = file.peek(3) == "\xEF\xBB\xBF";
    qint64 p = bom ? 3 : 0;
    int first = -1;
    file.seek(p);
    while (first < 0) {
        const QByteArray piece = file.read(kReadyPiece);
        if (piece.isEmpty()) break;
        const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        const auto at = std::find_if_not(piece.cbegin(), piece.cend(), blank);
        p += at - piece.cbegin();
        if (at != piece.cend()) first = static_cast<unsigned char>(*at);
    }
    if (first < 0) {
        error = QStringLiteral("軌道要素データが空です。");
        return false;
    }
    if (first == '<' || first == '[') {
        error = UnknownFormat(QString());
        return false;
    }
    if (first != '{') return ConvertReadyFile(file, bom, put, error, records, leftOut);
    ByteStream in(file);
    in.seek(p);
    const QByteArray headers = CatalogueBytes({});
    if (!put(headers)) return false;
    SbdbRecords left;
    int lines = 0;
    bool writeFailed = false;
    auto putLine = [&](const QString &line) {
        if (put(EncodeCp932(line + QStringLiteral("\r\n")))) return true;
        writeFailed = true;
        return false;
    };
    if (!StreamSbdb(in, putLine, left, lines, error)) {
        if (writeFailed) error.clear();
        return false;
    }
    return ConversionEnded(left, lines, error, records, leftOut);
}
