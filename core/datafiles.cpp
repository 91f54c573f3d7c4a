#include "core/datafiles.h"

#include "core/state.h"
#include "core/fieldio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

QString FileLabel(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString OpenError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 を開けません。(%2)").arg(FileLabel(path), reason);
}

QString EndError(const QString &path)
{
    return QStringLiteral("%1 の読み込み中にファイルの終わりに達しました。").arg(FileLabel(path));
}

// The file is Shift_JIS; a byte-order mark says it was saved as Unicode,
// and its first number would silently read as 0.
bool StartsWithByteOrderMark(const QByteArray &head)
{
    return head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
}

QString ByteOrderMarkError(const QString &path)
{
    return QStringLiteral("%1 の 1 行目: 先頭にバイト順マーク (BOM) があります。"
                          "Shift_JIS で保存してください。")
        .arg(FileLabel(path));
}

// Rounds a count field (halves to even) and checks it against the table's
// capacity. False when it is not a whole number of rows 0..GLOBE_CAPACITY.
bool GlobeCount(double field, int16_t &count)
{
    const double rounded = std::nearbyint(field);
    if (!(rounded >= 0 && rounded <= GLOBE_CAPACITY)) return false;
    count = static_cast<int16_t>(rounded);
    return true;
}

// Asks the system to back a large, not yet touched block with huge pages:
// a catalogue of a million records fills about 110 MB of columns and name
// slots, and taking that in 2 MB pages instead of 4 kB ones saves most of
// the page faults.
void PreferLargePages(const void *data, size_t bytes)
{
#ifdef __linux__
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

QString CountText(double v)
{
    return QString::number(v, 'g', 15);
}

// Largest coordinate a globe vertex may have, in model units: the globe is
// drawn with radius GLOBE_RADIUS, so anything near this is a damaged file.
constexpr double kGlobeCoordinateMax = 1e6;

// A count field of the globe model: it must read as a number as a whole
// (a count that reads as 0 only because it is not a number would silently
// empty the model). False when it does not.
bool ReadGlobeCountField(FieldReader &in, double &value, bool &numeric)
{
    QString text;
    if (!in.readText(text)) return false;
    value = text.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value)) {
        numeric = false;
        value = 0;
    }
    return true;
}

// Reads the globe model from an open reader; path names the file in the
// messages. Line numbers in the messages count the rows of the file's
// layout (the reader itself does not look at line ends).
bool ReadGlobeModelFrom(FieldReader &in, const QString &path, QString &error)
{
    // Read into tables of their own, only as large as the counts ask, so
    // that a failed read leaves the model in use untouched.
    std::vector<std::array<double, 4>> vertices(1, {0, 0, 0, 0});
    std::vector<std::array<double, 8>> faces(1, {0, 0, 0, 0, 0, 0, 0, 0});
    int16_t vertexCount = 0, faceCount = 0;
    if (!in.atEnd()) {
        bool numeric = false;
        if (!ReadGlobeCountField(in, vertices[0][1], numeric)) return error = EndError(path), false;
        if (!numeric) {
            error = QStringLiteral("%1 の 1 行目: 頂点数が数値ではありません。").arg(FileLabel(path));
            return false;
        }
        for (int c = 2; c <= 3; ++c)
            if (!in.readNumber(vertices[0][size_t(c)])) return error = EndError(path), false;
        if (!GlobeCount(vertices[0][1], vertexCount)) {
            error = QStringLiteral("%1 の頂点数 (%2) が 0～%3 の範囲にありません。")
                        .arg(FileLabel(path), CountText(vertices[0][1])).arg(GLOBE_CAPACITY);
            return false;
        }
        vertices.resize(size_t(vertexCount) + 1, {0, 0, 0, 0});
        for (int i = 1; i <= vertexCount; ++i) {
            for (int c = 1; c <= 3; ++c) {
                double &v = vertices[size_t(i)][size_t(c)];
                if (!in.readNumber(v)) return error = EndError(path), false;
                if (std::fabs(v) > kGlobeCoordinateMax) {
                    error = QStringLiteral("%1 の %2 行目: 頂点 %3 の座標 (%4) が大きすぎます"
                                           "（絶対値 %5 まで）。")
                                .arg(FileLabel(path))
                                .arg(i + 1)
                                .arg(i - 1)
                                .arg(CountText(v), CountText(kGlobeCoordinateMax));
                    return false;
                }
            }
        }

        const int faceLine = vertexCount + 2;
        if (!ReadGlobeCountField(in, faces[0][1], numeric)) return error = EndError(path), false;
        if (!numeric) {
            error = QStringLiteral("%1 の %2 行目: 面数が数値ではありません。").arg(FileLabel(path)).arg(faceLine);
            return false;
        }
        for (int c = 2; c <= 5; ++c)
            if (!in.readNumber(faces[0][size_t(c)])) return error = EndError(path), false;
        if (!GlobeCount(faces[0][1], faceCount)) {
            error = QStringLiteral("%1 の面数 (%2) が 0～%3 の範囲にありません。")
                        .arg(FileLabel(path), CountText(faces[0][1])).arg(GLOBE_CAPACITY);
            return false;
        }
        faces.resize(size_t(faceCount) + 1, {0, 0, 0, 0, 0, 0, 0, 0});
        for (int i = 1; i <= faceCount; ++i)
            for (int c = 1; c <= 5; ++c)
                if (!in.readNumber(faces[size_t(i)][size_t(c)])) return error = EndError(path), false;

        // The rotation view indexes the vertex table with the corner numbers, so
        // a face must name 3 or 4 corners that exist.
        for (int i = 1; i <= faceCount; ++i) {
            const double corners = faces[size_t(i)][1];
            bool ok = corners == 3 || corners == 4;
            for (int c = 2; ok && c < 2 + int(corners); ++c) {
                const double v = faces[size_t(i)][size_t(c)];
                ok = v >= 0 && v < vertexCount && v == std::floor(v);
            }
            if (!ok) {
                error = QStringLiteral("%1 の面 %2 の頂点番号が不正です。").arg(FileLabel(path)).arg(i);
                return false;
            }
        }
    }
    // The new model, with every row beyond the counts zero.
    GlobeMesh.vertex_count = vertexCount;
    GlobeMesh.face_count = faceCount;
    for (size_t i = 0; i <= size_t(GLOBE_CAPACITY); ++i) {
        for (size_t c = 0; c < 4; ++c) GlobeMesh.vertices[i][c] = i < vertices.size() ? vertices[i][c] : 0;
        for (size_t c = 0; c < 8; ++c) GlobeMesh.faces[i][c] = i < faces.size() ? faces[i][c] : 0;
    }
    return true;
}

// Reads the element catalogue from an open reader of size bytes; path names
// the file in the messages.
bool ReadElementCatalogueFrom(FieldReader &in, qint64 size, const QString &path, QString &error)
{
    ElementCatalogueT cat;
    cat.count = 0;
    cat.cursor = 1;

    // Room for the expected number of records, judged from the file size and
    // the length of a typical line, so the columns rarely have to move.
    const qint64 expected = std::min<qint64>(CATALOGUE_CAPACITY, size / 100 + 16) + 1;
    cat.name.reserve(size_t(expected));
    PreferLargePages(cat.name.data(), cat.name.capacity() * sizeof(QString));
    for (size_t c = 1; c <= 11; ++c) {
        cat.values[c].reserve(size_t(expected));
        PreferLargePages(cat.values[c].data(), cat.values[c].capacity() * sizeof(double));
    }
    cat.name.emplace_back();
    for (auto &column : cat.values) column.push_back(0.0);  // column 0 is never used

    // Reads one record's 13 fields: field 1 into name[0], field 2 into
    // nameOut, fields 3..13 into numbers[1..11].
    double numbers[12] = {};
    auto readRecord = [&](QString &nameOut) {
        if (!in.readText(cat.name[0])) return false;
        if (!in.readText(nameOut)) return false;
        for (int c = 1; c <= 11; ++c)
            if (!in.readNumber(numbers[c])) return false;
        return true;
    };

    for (int h = 0; h < 2; ++h) {
        const bool ok = readRecord(cat.name[0]);
        for (size_t c = 1; c <= 11; ++c) cat.values[c][0] = numbers[c];
        if (!ok) {
            error = QStringLiteral("%1 の見出し行が足りません。").arg(FileLabel(path));
            return false;
        }
    }
    int32_t n = 0;
    while (!in.atEnd()) {
        if (n >= CATALOGUE_CAPACITY) {
            error = QStringLiteral("%1 の天体数が上限の %2 件を超えています。")
                        .arg(FileLabel(path))
                        .arg(CATALOGUE_CAPACITY);
            return false;
        }
        ++n;
        cat.name.emplace_back();
        if (!readRecord(cat.name.back())) {
            error = QStringLiteral("%1 の %2 件目の軌道要素が途中で終わっています。"
                                   "（ファイルの終わりに達しました）")
                        .arg(FileLabel(path))
                        .arg(n);
            return false;
        }
        for (size_t c = 1; c <= 11; ++c) cat.values[c].push_back(numbers[c]);
    }
    cat.count = n;
    ElementCatalogue = std::move(cat);
    return true;
}

}  // namespace

bool ReadGlobeModel(const QString &path, QString &error)
{
    {
        QFile head(path);
        if (head.open(QIODevice::ReadOnly) && StartsWithByteOrderMark(head.read(4))) {
            error = ByteOrderMarkError(path);
            return false;
        }
    }
    FieldReader in;
    if (!in.open(path)) {
        error = OpenError(path, in.errorString());
        return false;
    }
    return ReadGlobeModelFrom(in, path, error);
}

bool ReadGlobeModelBytes(const QByteArray &bytes, QString &error)
{
    const QString label = QStringLiteral("planets.csv");
    if (StartsWithByteOrderMark(bytes)) {
        error = ByteOrderMarkError(label);
        return false;
    }
    FieldReader in;
    in.openBytes(bytes);
    return ReadGlobeModelFrom(in, label, error);
}

bool ReadElementCatalogue(const QString &path, QString &error)
{
    FieldReader in;
    if (!in.open(path)) {
        error = OpenError(path, in.errorString());
        return false;
    }
    return ReadElementCatalogueFrom(in, QFileInfo(path).size(), path, error);
}

bool ReadElementCatalogueBytes(const QByteArray &bytes, QString &error)
{
    FieldReader in;
    in.openBytes(bytes);
    return ReadElementCatalogueFrom(in, bytes.size(), QStringLiteral("ast_com.csv"), error);
}
