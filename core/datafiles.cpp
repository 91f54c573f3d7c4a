#include "core/datafiles.h"

#include "core/state.h"
#include "core/fieldio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

// ---- The element catalogue ------------------------------------------------
//
// The catalogue is read straight from the file's bytes (mapped, not copied),
// field by field with the same rules as FieldReader. A record on one line of
// plain numbers is recognised by looking at its line as a whole; anything
// else is taken field by field.

constexpr size_t kNameMaxBytes = CATALOGUE_NAME_MAX_BYTES;

inline bool IsFieldSkip(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }
inline bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }

// Bytes [begin, end) of one field.
struct FieldSpan {
    size_t begin = 0, end = 0;
};

// The next field at pos, as FieldReader takes it: blanks, line ends and
// end-of-file marks before it are skipped; a field that starts with a quote
// runs to the closing quote (its text) and on to the next delimiter; any
// other field runs to the next comma or line end, trailing blanks dropped.
// The delimiter (one comma or one line end, CR LF counting as one) is
// consumed. False at the end of the data.
bool NextField(const char *d, size_t n, size_t &pos, FieldSpan &f)
{
    size_t p = pos;
    while (p < n && IsFieldSkip(d[p])) ++p;
    if (p >= n) {
        pos = p;
        return false;
    }
    if (d[p] == '"') {
        f.begin = ++p;
        const void *q = std::memchr(d + p, '"', n - p);
        p = q ? size_t(static_cast<const char *>(q) - d) : n;
        f.end = p;
        if (p < n) ++p;
        while (p < n && d[p] != ',' && !IsLineEndByte(d[p])) ++p;
    } else {
        f.begin = p;
        while (p < n && d[p] != ',' && !IsLineEndByte(d[p])) ++p;
        f.end = p;
        while (f.end > f.begin && (d[f.end - 1] == ' ' || d[f.end - 1] == '\t')) --f.end;
    }
    if (p < n) {
        if (d[p] == '\r' && p + 1 < n && d[p + 1] == '\n') ++p;
        ++p;
    }
    pos = p;
    return true;
}

// Whether only blanks, line ends and end-of-file marks remain from pos.
bool AtDataEnd(const char *d, size_t n, size_t &pos)
{
    while (pos < n && IsFieldSkip(d[pos])) ++pos;
    return pos >= n;
}

// Bits set in a 16-bit mask, without a library call on processors where
// the compiler may not assume a population-count instruction.
inline int BitCount16(unsigned x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return int((x + (x >> 8)) & 0x1Fu);
}

// The common record's eleven numbers: from pos, one line with exactly ten
// commas, no quote and no line end but its own (LF or CR LF), whose last
// field holds more than blanks. Then the eleven fields are the line's
// comma-separated pieces, and the record ends after the line. Returns that
// end, or 0 when the line is not of this shape.
size_t PlainNumbersLineEnd(const char *d, size_t n, size_t pos)
{
    size_t p = pos;
    int commas = 0;
    size_t lastComma = pos;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r'),
                  lf = _mm_set1_epi8('\n');
    for (; p + 16 <= n; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + p));
        const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)));
        // Bytes before the first LF of the piece (all when it has none).
        const unsigned before = lfs ? (lfs & (0u - lfs)) - 1 : 0xFFFFu;
        if (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, quote))) & before) return 0;
        const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, cr))) & before;
        // A CR may only stand right before the line's LF.
        if (crs && (crs != (before ^ (before >> 1)) || (!lfs && !(p + 16 < n && d[p + 16] == '\n'))))
            return 0;
        const unsigned commasHere = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, comma))) & before;
        if (commasHere) {
            commas += BitCount16(commasHere);
            lastComma = p + size_t(31 - __builtin_clz(commasHere));
        }
        if (lfs) {
            p += size_t(__builtin_ctz(lfs));
            break;
        }
    }
#endif
    for (; p < n && d[p] != '\n'; ++p) {
        if (d[p] == ',') {
            ++commas;
            lastComma = p;
        } else if (d[p] == '"' || (d[p] == '\r' && !(p + 1 < n && d[p + 1] == '\n'))) {
            return 0;
        }
    }
    if (p >= n || commas != 10) return 0;
    // The last field: something other than blanks, CR and end-of-file marks.
    for (size_t q = lastComma + 1; q < p; ++q)
        if (!IsFieldSkip(d[q])) return p + 1;
    return 0;
}

// Line number (1-based) of the byte at pos: line ends are LF, CR LF or CR.
qint64 LineOf(const char *d, size_t n, size_t pos)
{
    qint64 line = 1;
    for (size_t i = 0; i < pos && i < n; ++i)
        if (d[i] == '\n' || (d[i] == '\r' && !(i + 1 < n && d[i + 1] == '\n'))) ++line;
    return line;
}

// Text of a field as FieldReader gives it: bytes below 0x80 as they are,
// anything else decoded from code page 932.
QString FieldText(const char *d, FieldSpan f)
{
    const QByteArrayView bytes(d + f.begin, qsizetype(f.end - f.begin));
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return DecodeCp932Field(bytes);
    return QString::fromLatin1(bytes);
}

// Gives the system back the pages of a mapped file already read, so that
// the file's size does not add to the program's memory.
void ReleaseReadPages(const char *data, size_t from, size_t to)
{
#ifdef __linux__
    const uintptr_t page = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + from + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + to) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#else
    (void)data;
    (void)from;
    (void)to;
#endif
}

#ifdef Q_OS_UNIX
// The catalogue file, kept open to read records' numbers when they are
// first used. A file changed since loading reads as nothing (zeros); one
// replaced by another file (renamed over it) or deleted stays readable.
class CatalogueFileSource : public CatalogueSource {
public:
    explicit CatalogueFileSource(int fd) : m_fd(fd) { m_ok = m_fd >= 0 && fstat(m_fd, &m_stat) == 0; }
    ~CatalogueFileSource() override
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool read(uint64_t offset, uint64_t length, QByteArray &out) const override
    {
        struct stat now {};
        if (!m_ok || fstat(m_fd, &now) != 0 || now.st_size != m_stat.st_size ||
            now.st_mtim.tv_sec != m_stat.st_mtim.tv_sec || now.st_mtim.tv_nsec != m_stat.st_mtim.tv_nsec)
            return false;
        out.resize(qsizetype(length));
        uint64_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(m_fd, out.data() + done, size_t(length - done), off_t(offset + done));
            if (got <= 0) return false;
            done += uint64_t(got);
        }
        return true;
    }

private:
    int m_fd;
    bool m_ok = false;
    struct stat m_stat {};
};
#endif

class CatalogueBytesSource : public CatalogueSource {
public:
    explicit CatalogueBytesSource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool read(uint64_t offset, uint64_t length, QByteArray &out) const override
    {
        if (offset + length > uint64_t(m_bytes.size())) return false;
        out = m_bytes.mid(qsizetype(offset), qsizetype(length));
        return true;
    }

private:
    QByteArray m_bytes;
};

// Reads the catalogue from the n bytes at d, which source serves again
// later; mapped says that d is a file mapping whose read pages may be given
// back. path names the file in the messages.
bool ReadElementCatalogueData(const char *d, size_t n, bool mapped, std::shared_ptr<const CatalogueSource> source,
                              const QString &path, ElementCatalogueT &out, QString &error)
{
    ElementCatalogueT cat;
    cat.count = 0;
    cat.cursor = 1;

    // Records are at least 13 bytes (twelve commas and a character), which
    // bounds their number; names are a small part of a record (about a
    // seventh in the shipped catalogue), so a quarter of the file rarely has
    // to grow. Reserved address space costs nothing until it is written.
    const size_t expected = std::min<size_t>(size_t(CATALOGUE_CAPACITY), n / 13 + 2) + 1;
    cat.name.reserve(expected, n / 4 + 4096);
    std::vector<uint64_t> numbers;
    numbers.reserve(expected);
    PreferLargePages(numbers.data(), numbers.capacity() * sizeof(uint64_t));

    size_t pos = 0;
    FieldSpan scratch;  // the last text read into name[0]
    FieldSpan f;
    // The eleven numeric fields from pos: false when the data ends first.
    auto skipNumbers = [&]() {
        if (const size_t end = PlainNumbersLineEnd(d, n, pos)) {
            pos = end;
            return true;
        }
        for (int c = 0; c < 11; ++c)
            if (!NextField(d, n, pos, f)) return false;
        return true;
    };

    for (int h = 0; h < 2; ++h) {
        bool ok = NextField(d, n, pos, scratch) && NextField(d, n, pos, scratch);
        if (ok && h == 1) numbers.push_back(pos);
        if (!ok || !skipNumbers()) {
            error = QStringLiteral("%1 の見出し行が足りません。").arg(FileLabel(path));
            return false;
        }
    }
    int32_t n_records = 0;
    size_t released = 0;
    QByteArray utf8;
    while (!AtDataEnd(d, n, pos)) {
        if (n_records >= CATALOGUE_CAPACITY) {
            error = QStringLiteral("%1 の天体数が上限の %2 件を超えています。")
                        .arg(FileLabel(path))
                        .arg(CATALOGUE_CAPACITY);
            return false;
        }
        ++n_records;
        FieldSpan name;
        if (!NextField(d, n, pos, scratch) || !NextField(d, n, pos, name)) {
            error = QStringLiteral("%1 の %2 件目の軌道要素が途中で終わっています。"
                                   "（ファイルの終わりに達しました）")
                        .arg(FileLabel(path))
                        .arg(n_records);
            return false;
        }
        const char *nb = d + name.begin;
        const size_t len = name.end - name.begin;
        bool ascii = true, nul = false;
        for (size_t i = 0; i < len; ++i) {
            ascii &= static_cast<unsigned char>(nb[i]) < 0x80;
            nul |= nb[i] == '\0';
        }
        if (len > kNameMaxBytes || nul) {
            error = len > kNameMaxBytes
                        ? QStringLiteral("%1 の %2 行目の天体名が長すぎます（%3 バイトまで）。")
                              .arg(FileLabel(path))
                              .arg(LineOf(d, n, name.begin))
                              .arg(kNameMaxBytes)
                        : QStringLiteral("%1 の %2 行目の天体名に NUL 文字が含まれています。")
                              .arg(FileLabel(path))
                              .arg(LineOf(d, n, name.begin));
            return false;
        }
        if (ascii) {
            cat.name.append(QByteArrayView(nb, qsizetype(len)));
        } else {
            utf8 = FieldText(d, name).toUtf8();
            cat.name.append(utf8);
        }
        numbers.push_back(pos);
        if (!skipNumbers()) {
            error = QStringLiteral("%1 の %2 件目の軌道要素が途中で終わっています。"
                                   "（ファイルの終わりに達しました）")
                        .arg(FileLabel(path))
                        .arg(n_records);
            return false;
        }
        if (mapped && pos - released >= (size_t(32) << 20)) {
            ReleaseReadPages(d, released, pos);
            released = pos;
        }
    }
    cat.count = n_records;
    cat.name.scratch = FieldText(d, scratch);
    cat.values.setSource(std::move(source), std::move(numbers), n);
    out = std::move(cat);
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

bool ReadElementCatalogueInto(const QString &path, ElementCatalogueT &out, QString &error)
{
    QFile file_(path);
    QFile *const file = &file_;
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = OpenError(path, file->errorString());
        return false;
    }
    const qint64 size = file->size();
#ifdef Q_OS_UNIX
    uchar *mapped = size > 0 ? file->map(0, size) : nullptr;
    if (mapped) {
#ifdef __linux__
        madvise(mapped, size_t(size), MADV_SEQUENTIAL);
#endif
        const char *d = reinterpret_cast<const char *>(mapped);
        const auto source = std::make_shared<CatalogueFileSource>(fcntl(file->handle(), F_DUPFD_CLOEXEC, 0));
        const bool ok = ReadElementCatalogueData(d, size_t(size), true, source, path, out, error);
        file->unmap(mapped);
        return ok;
    }
#endif
    // Not mappable (or empty): read it whole.
    const QByteArray bytes = file->readAll();
    if (file->error() != QFileDevice::NoError) {
        error = OpenError(path, file->errorString());
        return false;
    }
    return ReadElementCatalogueData(bytes.constData(), size_t(bytes.size()), false,
                                    std::make_shared<CatalogueBytesSource>(bytes), path, out, error);
}

bool ReadElementCatalogue(const QString &path, QString &error)
{
    return ReadElementCatalogueInto(path, ElementCatalogue, error);
}

bool ReadElementCatalogueBytes(const QByteArray &bytes, QString &error)
{
    return ReadElementCatalogueData(bytes.constData(), size_t(bytes.size()), false,
                                    std::make_shared<CatalogueBytesSource>(bytes), QStringLiteral("ast_com.csv"),
                                    ElementCatalogue, error);
}
