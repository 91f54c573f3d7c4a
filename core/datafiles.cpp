#include "core/datafiles.h"

#include "core/state.h"
#include "core/fieldio.h"
#include "core/fieldscan.h"
#include "core/safetext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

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
    return QStringLiteral(
               "%1 の 1 行目: 先頭にバイト順マーク (BOM) があります。"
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

QString CountText(double v) { return QString::number(v, 'g', 15); }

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
                        .arg(FileLabel(path), CountText(vertices[0][1]))
                        .arg(GLOBE_CAPACITY);
            return false;
        }
        vertices.resize(size_t(vertexCount) + 1, {0, 0, 0, 0});
        for (int i = 1; i <= vertexCount; ++i) {
            for (int c = 1; c <= 3; ++c) {
                double &v = vertices[size_t(i)][size_t(c)];
                if (!in.readNumber(v)) return error = EndError(path), false;
                if (std::fabs(v) > kGlobeCoordinateMax) {
                    error = QStringLiteral(
                                "%1 の %2 行目: 頂点 %3 の座標 (%4) が大きすぎます"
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
                        .arg(FileLabel(path), CountText(faces[0][1]))
                        .arg(GLOBE_CAPACITY);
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
// The catalogue is read with plain reads in large blocks into one buffer
// that is used again for every block, cut into fields by the rules that
// FieldReader follows too (core/fieldscan.h). A record is taken only when it
// lies wholly inside the buffer (or the file ends with it); one that runs
// past the buffer's end is read again once the next block has come. The
// common record, a quoted name and one line of plain numbers, goes the
// rules' quick ways (FieldScan::QuotedThenComma, FieldScan::Skip).

constexpr size_t kNameMaxBytes = CATALOGUE_NAME_MAX_BYTES;

// Line number (1-based) of the byte at offset of the bytes source serves:
// line ends are LF, CR LF or CR. Read again from the start, in blocks (only
// a refused name asks for it).
qint64 LineOf(const CatalogueSource &source, uint64_t offset)
{
    qint64 line = 1;
    constexpr uint64_t kBlock = uint64_t(1) << 20;
    QByteArray block;
    bool crBefore = false;  // the block before ended with a CR
    for (uint64_t at = 0; at < offset;) {
        const uint64_t length = std::min(kBlock, offset - at);
        if (!source.read(at, length, block)) break;
        const char *d = block.constData();
        const size_t n = size_t(block.size());
        if (crBefore && d[0] != '\n') ++line;
        for (size_t i = 0; i < n; ++i) {
            if (d[i] == '\n') {
                ++line;
            } else if (d[i] == '\r') {
                if (i + 1 < n) {
                    if (d[i + 1] != '\n') ++line;
                }
            }
        }
        crBefore = d[n - 1] == '\r';
        at += length;
    }
    // A CR right before the offset ends a line unless an LF follows it.
    if (crBefore) {
        if (!source.read(offset, 1, block) || block[0] != '\n') ++line;
    }
    return line;
}

// Text of a field as FieldReader gives it: bytes below 0x80 as they are,
// anything else decoded from code page 932.
QString FieldText(const char *d, FieldScan::Span f)
{
    const QByteArrayView bytes(d + f.begin, qsizetype(f.end - f.begin));
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return DecodeCp932Field(bytes);
    return QString::fromLatin1(bytes);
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

// The catalogue's bytes as the reader sees them: a window [0, size()) that
// starts at offset base() of the file. Bytes already in memory are one
// window that is the whole; a file is read into one buffer, which more()
// refills.
class CatalogueWindow {
public:
    // The whole catalogue, already in memory (not copied).
    CatalogueWindow(const char *d, size_t n) : m_data(d), m_size(n), m_end(true) {}
#ifdef Q_OS_UNIX
    // A file open at fd, read from its start in blocks of block bytes.
    CatalogueWindow(int fd, size_t block) : m_fd(fd), m_buffer(std::max<size_t>(block, 1)) {}
#endif

    const char *data() const { return m_data; }
    size_t size() const { return m_size; }
    uint64_t base() const { return m_base; }
    // The file has no bytes beyond the window.
    bool atEnd() const { return m_end; }
    // A read failed: the reason, in the system's words.
    const QString &failure() const { return m_failure; }

    // Gives up the bytes before from, moves the rest to the front and reads
    // on until the buffer is full or the file ends; the buffer grows when
    // what is kept fills half of it. Returns how far the kept bytes moved.
    size_t more(size_t from)
    {
#ifdef Q_OS_UNIX
        if (m_end || m_fd < 0) return 0;
        const size_t kept = m_size - from;
        if (from > 0 && kept > 0) std::memmove(m_buffer.data(), m_buffer.data() + from, kept);
        m_base += from;
        m_size = kept;
        if (kept * 2 > m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
        while (m_size < m_buffer.size()) {
            const ssize_t got = ::read(m_fd, m_buffer.data() + m_size, m_buffer.size() - m_size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) m_failure = qt_error_string(errno);
            if (got <= 0) {
                m_end = true;
                break;
            }
            m_size += size_t(got);
        }
        m_data = m_buffer.data();
        return from;
#else
        (void)from;
        return 0;
#endif
    }

private:
    const char *m_data = nullptr;
    size_t m_size = 0;
    uint64_t m_base = 0;
    bool m_end = false;
    QString m_failure;
#ifdef Q_OS_UNIX
    int m_fd = -1;
    std::vector<char> m_buffer;
#endif
};

// Bytes per read of the catalogue file.
constexpr size_t kCatalogueBlock = size_t(256) << 10;

// Reads the catalogue (total_bytes long, as far as known) through the
// window; source serves its bytes again later. path names the file in the
// messages.
CatalogueCut &TheLastCut()
{
    static CatalogueCut last;
    return last;
}

bool ReadElementCatalogueData(CatalogueWindow &in, uint64_t total_bytes, std::shared_ptr<const CatalogueSource> source,
                              const QString &path, ElementCatalogueT &out, QString &error)
{
    ElementCatalogueT cat;
    cat.count = 0;
    cat.cursor = 1;

    // Records are at least 13 bytes (twelve commas and a character), which
    // bounds their number. Names are a small part of a record (about a
    // seventh in the shipped catalogue), but may be most of it, and a
    // double-byte character takes three bytes in memory: half as much again
    // as the file never has to grow (growing would hold the old block and a
    // new one twice its size at once). Reserved address space costs nothing
    // until it is written.
    const size_t n_total = size_t(total_bytes);
    const size_t expected = std::min<size_t>(size_t(CATALOGUE_CAPACITY), n_total / 13 + 2) + 1;
    cat.name.reserve(expected, n_total + n_total / 2 + 4096);
    std::vector<uint64_t> numbers;
    numbers.reserve(expected);
    PreferLargePages(numbers.data(), numbers.capacity() * sizeof(uint64_t));

    // Positions below are in the window; the last text read into name[0]
    // (the scratch field) is kept in it until the end.
    size_t pos = 0;
    FieldScan::Span scratch;
    // More of the file after the window, keeping the bytes from `from` on
    // (and the scratch field): false when the file has ended, and what was
    // read stands as it is.
    auto more = [&](size_t from) {
        if (in.atEnd()) return false;
        const size_t moved = in.more(std::min(from, scratch.begin));
        pos -= moved;
        scratch.begin -= moved;
        scratch.end -= moved;
        return true;
    };
    auto readFailed = [&]() {
        if (in.failure().isEmpty()) return false;
        error = OpenError(path, in.failure());
        return true;
    };
    // The eleven numeric fields from p: false when the data ends first.
    auto skipNumbers = [](const char *d, size_t n, size_t &p) { return FieldScan::Skip(d, n, p, 11); };

    // A record is parsed from pos; while it runs to the window's end (or
    // stops there) and the file goes on, it is parsed again with more.
    for (int h = 0; h < 2; ++h) {
        for (;;) {
            const char *d = in.data();
            const size_t n = in.size();
            size_t p = pos;
            FieldScan::Span text;
            bool ok = FieldScan::Next(d, n, p, text) && FieldScan::Next(d, n, p, text);
            const size_t numbersAt = p;
            ok = ok && skipNumbers(d, n, p);
            if ((!ok || p >= n) && more(pos)) continue;
            if (readFailed()) return false;
            if (!ok) {
                error = QStringLiteral("%1 の見出し行が足りません。").arg(FileLabel(path));
                return false;
            }
            scratch = text;
            if (h == 1) numbers.push_back(in.base() + numbersAt);
            pos = p;
            break;
        }
    }
    int32_t n_records = 0;
    QByteArray utf8;
    uint64_t lastRecordAt = 0;  // where the last record read begins in the file
    uint64_t end = 0;           // where the records taken end
    CatalogueCut cutAt;
    // After the data end: whether the file was cut while being written, that
    // is whether no LF (alone or after CR) stands among the bytes that lie
    // between fields at its very end. Decided on the bytes, as they are, even
    // where a quote left open swallowed the last line end. tail_from: where
    // the last record begins in the window (the scan never goes before it).
    auto cutOff = [&](const char *d, size_t n, size_t tail_from) {
        for (size_t i = n; i > tail_from && FieldScan::IsSkipped(d[i - 1]); --i)
            if (d[i - 1] == '\n') return false;
        return true;
    };
    auto refuseLast = [&](uint64_t line_at) {
        cutAt.cut = true;
        cutAt.records = n_records;
        cutAt.whole_bytes = line_at;
        if (n_records > 0) cutAt.last_name = cat.name[size_t(n_records)];
    };
    for (;;) {
        const char *d = in.data();
        const size_t n = in.size();
        size_t p = pos;
        if (FieldScan::AtEnd(d, n, p)) {
            if (more(pos)) continue;
            if (readFailed()) return false;
            end = in.base() + n;
            const size_t lastAt = lastRecordAt > in.base() ? size_t(lastRecordAt - in.base()) : 0;
            if (n_records > 0 && cutOff(d, n, lastAt)) {
                // The last record read stands on the cut line: it is refused.
                cat.name.dropLast();
                numbers.pop_back();
                --n_records;
                end = lastRecordAt;
                refuseLast(lastRecordAt);
            }
            break;
        }
        if (n_records >= CATALOGUE_CAPACITY) {
            error = QStringLiteral("%1 の天体数が上限の %2 件を超えています。")
                        .arg(FileLabel(path))
                        .arg(CATALOGUE_CAPACITY);
            return false;
        }
        auto cut = [&]() {
            error = QStringLiteral(
                        "%1 の %2 件目の軌道要素が途中で終わっています。"
                        "（ファイルの終わりに達しました）")
                        .arg(FileLabel(path))
                        .arg(n_records + 1);
        };
        // A record the data end in the middle of: on a cut last line it is
        // refused and the records before it stand; else the file is short.
        auto shortRecord = [&]() {
            if (readFailed()) return false;
            if (cutOff(d, n, pos)) {
                end = in.base() + pos;
                refuseLast(end);
                return true;
            }
            cut();
            return false;
        };
        FieldScan::Span kind, name;
        if (!FieldScan::Next(d, n, p, kind)) {
            if (more(pos)) continue;
            if (shortRecord()) break;
            return false;
        }
        bool ascii = true, nul = false;
        size_t numbersAt = 0;
        size_t q = p;
        while (q < n && FieldScan::IsSkipped(d[q])) ++q;
        if (FieldScan::QuotedThenComma(d, n, q, name, ascii, nul, numbersAt)) {
            p = numbersAt;
        } else {
            if (!FieldScan::Next(d, n, p, name)) {
                if (more(pos)) continue;
                if (shortRecord()) break;
                return false;
            }
            numbersAt = p;
            for (size_t i = name.begin; i < name.end; ++i) {
                ascii &= static_cast<unsigned char>(d[i]) < 0x80;
                nul |= d[i] == '\0';
            }
        }
        const size_t len = name.end - name.begin;
        if (len > kNameMaxBytes || nul) {
            // The name may go on past the window.
            if (p >= n && more(pos)) continue;
            if (readFailed()) return false;
            const qint64 line = LineOf(*source, in.base() + name.begin);
            error = len > kNameMaxBytes
                ? QStringLiteral("%1 の %2 行目の天体名が長すぎます（%3 バイトまで）。")
                      .arg(FileLabel(path))
                      .arg(line)
                      .arg(kNameMaxBytes)
                : QStringLiteral("%1 の %2 行目の天体名に NUL 文字が含まれています。").arg(FileLabel(path)).arg(line);
            return false;
        }
        const bool complete = skipNumbers(d, n, p);
        if ((!complete || p >= n) && more(pos)) continue;
        if (!complete) {
            if (shortRecord()) break;
            return false;
        }
        if (readFailed()) return false;
        ++n_records;
        lastRecordAt = in.base() + pos;
        if (ascii) {
            cat.name.append(QByteArrayView(d + name.begin, qsizetype(len)));
        } else {
            utf8 = FieldText(d, name).toUtf8();
            cat.name.append(utf8);
        }
        numbers.push_back(in.base() + numbersAt);
        scratch = kind;
        pos = p;
    }
    cat.count = n_records;
    cat.name.scratch = FieldText(in.data(), scratch);
    cat.values.setSource(std::move(source), std::move(numbers), end);
    out = std::move(cat);
    TheLastCut() = cutAt;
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

bool ReadElementCatalogueInBlocks(const QString &path, size_t block_bytes, ElementCatalogueT &out, QString &error)
{
    QFile file_(path);
    QFile *const file = &file_;
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = OpenError(path, file->errorString());
        return false;
    }
#ifdef Q_OS_UNIX
    const int fd = file->handle();
    if (fd >= 0) {
        CatalogueWindow in(fd, block_bytes);
        const auto source = std::make_shared<CatalogueFileSource>(fcntl(fd, F_DUPFD_CLOEXEC, 0));
        return ReadElementCatalogueData(in, uint64_t(std::max<qint64>(file->size(), 0)), source, path, out, error);
    }
#else
    (void)block_bytes;
#endif
    // No descriptor to read from: read it whole.
    const QByteArray bytes = file->readAll();
    if (file->error() != QFileDevice::NoError) {
        error = OpenError(path, file->errorString());
        return false;
    }
    CatalogueWindow in(bytes.constData(), size_t(bytes.size()));
    return ReadElementCatalogueData(in, uint64_t(bytes.size()), std::make_shared<CatalogueBytesSource>(bytes), path,
                                    out, error);
}

bool ReadElementCatalogueInto(const QString &path, ElementCatalogueT &out, QString &error)
{
    return ReadElementCatalogueInBlocks(path, kCatalogueBlock, out, error);
}

bool ReadElementCatalogue(const QString &path, QString &error)
{
    return ReadElementCatalogueInto(path, ElementCatalogue, error);
}

const CatalogueCut &LastCatalogueCut() { return TheLastCut(); }

QString CatalogueCutText(const QString &file, const CatalogueCut &cut)
{
    const QString last = cut.records > 0
        ? QStringLiteral("最後に読み込んだ天体は %1 件目の「%2」です").arg(cut.records).arg(ShownText(cut.last_name))
        : QStringLiteral("読み込めた天体はありません");
    return QStringLiteral(
               "%1 は途中で切れているようです（最後の行が改行で終わっていません）。\r\n"
               "最後の行は読み込みませんでした。%2。")
        .arg(file, last);
}

bool ReadElementCatalogueBytes(const QByteArray &bytes, QString &error)
{
    CatalogueWindow in(bytes.constData(), size_t(bytes.size()));
    return ReadElementCatalogueData(in, uint64_t(bytes.size()), std::make_shared<CatalogueBytesSource>(bytes),
                                    QStringLiteral("ast_com.csv"), ElementCatalogue, error);
}
