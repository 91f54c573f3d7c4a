#include "core/fieldio.h"
#include "core/safetext.h"

#include "core/fieldscan.h"
#include "core/sysreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Runs of digits, up to eight at a time, in a little-endian 64-bit word
// (SWAR): how many of its bytes, from the first, are ASCII digits, and the
// value of those digits. A byte x ^ '0' is a digit exactly when it is below
// 10, that is when adding 0x76 leaves its high bit clear; a carry out of a
// non-digit byte can only disturb the bytes after it, which do not count.
inline int leadingDigitCount(uint64_t chunk)
{
    const uint64_t x = chunk ^ 0x3030303030303030;
    const uint64_t nonDigit = (x | (x + 0x7676767676767676)) & 0x8080808080808080;
    return nonDigit ? __builtin_ctzll(nonDigit) >> 3 : 8;
}

// Value of the first count (1..8) digits of chunk.
inline uint64_t leadingDigitsValue(uint64_t chunk, int count)
{
    // Move the digits to the top so that the vacated low bytes act as
    // leading zeros, then combine pairs, quads and the eight.
    uint64_t v = (chunk ^ 0x3030303030303030) << (8 * (8 - count));
    const uint64_t mask = 0x000000FF000000FF;
    const uint64_t mul1 = 0x000F424000000064;  // 100 + (1000000 << 32)
    const uint64_t mul2 = 0x0000271000000001;  // 1 + (10000 << 32)
    v = (v * 10) + (v >> 8);
    return (((v & mask) * mul1) + (((v >> 16) & mask) * mul2)) >> 32;
}

constexpr uint64_t kIntPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Reads a plain decimal number ("-12.5", ".07", "2459800") at p. When its
// digits form an integer of at most 2^53 and at most 22 of them follow the
// point, the value is that integer divided by a power of ten, both exact, so
// the one division gives the correctly rounded result, the same as
// std::from_chars. Returns the end of the number, or nullptr for anything
// else (exponents, more digits), which the caller leaves to std::from_chars.
const char *parsePlainDecimal(const char *p, const char *end, double &out)
{
    static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    uint64_t mantissa = 0;
    // Adds the run of digits at p to the mantissa; the count of digits taken
    // is added to counted. Eight bytes at a time where the buffer allows.
    auto takeDigits = [&](int &counted) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        while (end - p >= 8) {
            uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            const int n = leadingDigitCount(chunk);
            if (n == 0) return;
            mantissa = mantissa * kIntPow10[n] + leadingDigitsValue(chunk, n);
            p += n;
            counted += n;
            if (n < 8) return;
        }
#endif
        while (p < end && unsigned(*p - '0') < 10) {
            mantissa = mantissa * 10 + unsigned(*p - '0');
            ++p;
            ++counted;
        }
    };
    int whole = 0, fraction = 0;
    takeDigits(whole);
    if (p < end && *p == '.') {
        ++p;
        takeDigits(fraction);
    }
    const int digits = whole + fraction;
    if (digits == 0 || digits > 19 || fraction > 22 || mantissa > (uint64_t(1) << 53)) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) return nullptr;
    const double v = double(mantissa) / kPow10[fraction];
    out = negative ? -v : v;
    return p;
}

}  // namespace

namespace {

// Size of the pieces in which a file is read. Fields are short, so a piece
// holds thousands of records and a field rarely straddles two pieces.
constexpr qsizetype kPieceBytes = 1 << 20;

}  // namespace

bool FieldReader::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_more = true;
    refill();
    if (m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        close();
        return false;
    }
    return true;
}

void FieldReader::openBytes(QByteArray bytes)
{
    close();
    m_data = std::move(bytes);
}

void FieldReader::openPieces(std::function<QByteArray()> next)
{
    close();
    m_next = std::move(next);
    m_more = true;
    refill();
}

void FieldReader::close()
{
    if (m_file.isOpen()) m_file.close();
    m_next = nullptr;
    m_more = false;
    m_data.clear();
    m_pos = 0;
    m_error.clear();
    m_tooLong = false;
}

bool FieldReader::refill()
{
    if (!m_more) return false;
    // Keep only the bytes not yet consumed, at the front of the buffer.
    const qsizetype keep = m_data.size() - m_pos;
    if (m_pos > 0) {
        if (keep > 0) std::memmove(m_data.data(), m_data.constData() + m_pos, size_t(keep));
        m_data.resize(keep);
        m_pos = 0;
    }
    if (m_next) {
        const QByteArray piece = m_next();
        if (piece.isEmpty()) {
            m_more = false;
            m_next = nullptr;
            return false;
        }
        m_data.append(piece);
        return true;
    }
    m_data.resize(keep + kPieceBytes);
    const qint64 got = m_file.read(m_data.data() + keep, kPieceBytes);
    m_data.resize(keep + (got > 0 ? got : 0));
    if (got < 0) m_error = m_file.errorString();
    if (got <= 0 || m_file.atEnd()) {
        m_more = false;
        m_file.close();
    }
    return got > 0;
}

bool FieldReader::atEnd()
{
    for (;;) {
        size_t p = size_t(m_pos);
        const bool end = FieldScan::AtEnd(m_data.constData(), size_t(m_data.size()), p);
        m_pos = qsizetype(p);
        if (!end) return false;
        if (!refill()) return true;
    }
}

bool FieldReader::nextField(qsizetype &begin, qsizetype &end)
{
    if (atEnd()) {
        m_error = QStringLiteral("ファイルの終わりを越えて読もうとしました。");
        return false;
    }
    for (;;) {
        size_t p = size_t(m_pos);
        FieldScan::Span f;
        FieldScan::Next(m_data.constData(), size_t(m_data.size()), p, f);
        // A field is complete once the byte after its delimiter is in the
        // buffer (after a CR, that is where an LF may be), or when the file
        // has no more.
        const bool incomplete = p >= size_t(m_data.size()) && m_more;
        if (m_limit > 0 && qsizetype(p) - m_pos > m_limit) {
            m_tooLong = true;
            m_error = QStringLiteral("項目が長すぎます。");
            return false;
        }
        if (incomplete) {
            refill();
            continue;
        }
        begin = qsizetype(f.begin);
        end = qsizetype(f.end);
        m_pos = qsizetype(p);
        return true;
    }
}

bool FieldReader::readText(QString &out)
{
    qsizetype b, e;
    if (!nextField(b, e)) return false;
    const char *d = m_data.constData() + b;
    const qsizetype len = e - b;
    bool ascii = true;
    for (qsizetype i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(d[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        if (out.isDetached() && out.capacity() >= len && len > 0) {
            // Reuse the text's own storage: a field read again and again
            // into the same variable costs no allocation.
            out.resize(len);
            QChar *dst = out.data();
            for (qsizetype i = 0; i < len; ++i) dst[i] = QLatin1Char(d[i]);
        } else {
            out = QString::fromLatin1(d, len);
        }
    } else {
        out = DecodeCp932Field(QByteArrayView(d, len));
    }
    return true;
}

bool FieldReader::readNumber(double &out)
{
    // Fast path for the common field: a plain number right at the cursor,
    // ended by a comma or a line end that is already in the buffer. The
    // number is parsed once, in place; anything else takes the general path.
    {
        const qsizetype n = m_data.size();
        const char *d = m_data.constData();
        qsizetype p = m_pos;
        if (p < n && d[p] == '+') ++p;
        if (p < n && ((d[p] >= '0' && d[p] <= '9') || d[p] == '-' || d[p] == '.')) {
            // A plain decimal cannot overflow, so only the general parse
            // needs the check for a finite value (and the flow of control
            // does not wait for the division).
            double v = 0;
            const char *q = parsePlainDecimal(d + p, d + n, v);
            bool parsed = q != nullptr;
            if (!parsed) {
                const auto result = std::from_chars(d + p, d + n, v);
                q = result.ptr;
                parsed = result.ec == std::errc() && std::isfinite(v);
            }
            // The number must fill its field: its delimiter follows, and
            // the byte after that is in the buffer too.
            if (parsed && q < d + n - 1 && (*q == ',' || FieldScan::IsLineEnd(*q))) {
                size_t after = size_t(q - d);
                FieldScan::TakeDelimiter(d, size_t(n), after);
                m_pos = qsizetype(after);
                out = v;
                return true;
            }
        }
    }
    qsizetype b, e;
    if (!nextField(b, e)) return false;
    const char *d = m_data.constData();
    while (b < e && FieldScan::IsBlank(d[b])) ++b;
    if (b < e && d[b] == '+') ++b;
    double v = 0;
    const auto result = std::from_chars(d + b, d + e, v);
    out = (result.ec == std::errc() && std::isfinite(v)) ? v : 0.0;
    return true;
}

bool FieldReader::skipField()
{
    qsizetype b, e;
    return nextField(b, e);
}

void FieldWriter::writeQuotedLine(const QStringList &items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i) m_text += QLatin1Char(',');
        m_text += QLatin1Char('"');
        // A quote inside an item is written twice, as spreadsheets expect,
        // so that it cannot end the item early and shift the columns.
        // Items come from outside too (catalogue and user names): written
        // out so that a spreadsheet neither runs nor is steered by them.
        QString item = SavedOutsideText(items[i]);
        m_text += item.replace(QLatin1Char('"'), QLatin1String("\"\""));
        m_text += QLatin1Char('"');
    }
    m_text += QLatin1String("\r\n");
}

void FieldWriter::writeRawLine(const QString &line)
{
    m_text += line;
    m_text += QLatin1String("\r\n");
}

QByteArray FieldWriter::bytes() const { return EncodeCp932(m_text); }

bool FieldWriter::commit(const QString &path, QString &errorText)
{
    return WriteFileAtomically(path, bytes(), errorText);
}

namespace {

qint64 g_faultAtByte = -1;
int g_faultError = 0;

constexpr qint64 kWriteChunk = qint64(1) << 20;

// Writes all bytes to fd, in pieces, retrying short writes. False with
// errno set when a write fails.
bool WriteAll(int fd, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        qint64 chunk = std::min(size - done, kWriteChunk);
        if (g_faultAtByte >= 0 && done + chunk > g_faultAtByte) {
            chunk = g_faultAtByte - done;
            if (chunk <= 0) {
                errno = g_faultError;
                return false;
            }
        }
        const ssize_t n = ::write(fd, data + done, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Flushes the folder holding path, so that a rename in it survives a crash.
// Errors are of no consequence: not every file system can do it.
void SyncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const QString kPartTag = QStringLiteral(".part-");

}  // namespace

QString WriteTemporaryFile(const QString &path, const QByteArray &bytes, QString &reason)
{
    // A new name of its own: the process number lets a later run tell a
    // file left by a killed writer from one still being written.
    int fd = -1;
    QString temp;
    QByteArray native;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + kPartTag + QString::number(qint64(::getpid())) + QLatin1Char('-') +
            QString::number(QRandomGenerator::global()->generate(), 36);
        native = QFile::encodeName(temp);
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        reason = SystemReasonText(errno);
        return QString();
    }
    bool ok = WriteAll(fd, bytes.constData(), bytes.size());
    if (ok && g_faultAtByte >= 0) {
        // The content fitted below the fault: the flush is what fails.
        errno = g_faultError;
        ok = false;
    }
    if (ok) {
        int r;
        do r = ::fsync(fd);
        while (r != 0 && errno == EINTR);
        // Some file systems cannot flush a file; that is not a lost write.
        ok = r == 0 || errno == EINVAL || errno == EROFS;
    }
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        reason = SystemReasonText(ok ? errno : writeErrno);
        ::unlink(native.constData());
        return QString();
    }
    return temp;
}

bool RenameIntoPlace(const QString &from, const QString &to, QString &reason)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        reason = SystemReasonText(errno);
        return false;
    }
    SyncFolderOf(to);
    return true;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString &reason)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    const bool existed = ::stat(native.constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        reason = SystemReasonText(EISDIR);
        return false;
    }
    // A named pipe or a device by that name is refused before anything is
    // written: the rename would put a plain file in the place of the device
    // or of the pipe some other program reads from.
    if (existed && !S_ISREG(st.st_mode)) {
        reason = NotRegularFileText();
        return false;
    }
    const QString temp = WriteTemporaryFile(path, bytes, reason);
    if (temp.isEmpty()) return false;
    // A file replaced keeps its permissions.
    if (existed && S_ISREG(st.st_mode)) ::chmod(QFile::encodeName(temp).constData(), st.st_mode & 07777);
    if (!RenameIntoPlace(temp, path, reason)) {
        ::unlink(QFile::encodeName(temp).constData());
        return false;
    }
    return true;
}

void RemoveStaleTemporaries(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + kPartTag;
    const QStringList names = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString rest = name.mid(prefix.size());
        bool number = false;
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        if (!number || pid <= 0 || pid == qint64(::getpid())) continue;
        // A process that still runs may be writing it.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        QFile::remove(folder.filePath(name));
    }
}

void SetWriteFault(qint64 atByte, int errorNumber)
{
    g_faultAtByte = atByte;
    g_faultError = errorNumber;
}

namespace {

// Appends the CP932 form of piece to out; false (and nothing appended) when
// some character of it has none.
bool AppendCp932(QStringView piece, QByteArray &out)
{
    QStringEncoder encoder("CP932");
    const QByteArray bytes = encoder.encode(piece);
    if (encoder.hasError()) return false;
    out += bytes;
    return true;
}

}  // namespace

QByteArray EncodeCp932(const QString &text)
{
    QByteArray bytes;
    if (AppendCp932(text, bytes)) return bytes;
    // Some character has no CP932 form (the encoder would put a stray byte
    // pair there). Encode again line by line, and the lines that fail
    // character by character, a plain "?" for each such character.
    const QStringView view(text);
    for (qsizetype start = 0; start < view.size();) {
        qsizetype end = view.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? view.size() : end + 1;
        const QStringView line = view.sliced(start, end - start);
        if (!AppendCp932(line, bytes)) {
            for (qsizetype i = 0; i < line.size();) {
                const qsizetype n =
                    line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate() ? 2 : 1;
                if (line[i].unicode() < 0x80)
                    bytes += char(line[i].unicode());
                else if (!AppendCp932(line.sliced(i, n), bytes))
                    bytes += '?';
                i += n;
            }
        }
        start = end;
    }
    return bytes;
}

QString DecodeCp932(const QByteArray &bytes)
{
    QStringDecoder decoder("CP932");
    return decoder.decode(bytes);
}

QString DecodeCp932Field(QByteArrayView bytes)
{
    static QStringDecoder decoder("CP932", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString FileDateTimeText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) return QString();
    const QDateTime t = info.lastModified();
    if (!t.isValid()) return QString();
    return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// ---- The quick ways of the field rules (core/fieldscan.h) ------------------

namespace {

// Bits set in a 16-bit mask, without a library call on processors where
// the compiler may not assume a population-count instruction.
inline int BitCount16(unsigned x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return int((x + (x >> 8)) & 0x1Fu);
}

}  // namespace

size_t FieldScan::PlainLineEnd(const char *d, size_t n, size_t pos, int count)
{
    size_t p = pos;
    int commas = 0;
    size_t lastComma = pos - 1;  // the last piece starts after it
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
        if (crs && (crs != (before ^ (before >> 1)) || (!lfs && !(p + 16 < n && d[p + 16] == '\n')))) return 0;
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
    if (p >= n || commas != count - 1) return 0;
    // The last piece: something other than what lies between fields.
    for (size_t q = lastComma + 1; q < p; ++q)
        if (!IsSkipped(d[q])) return p + 1;
    return 0;
}

bool FieldScan::QuotedThenComma(const char *d, size_t n, size_t pos, Span &f, bool &ascii, bool &nul, size_t &next)
{
    if (pos >= n || d[pos] != '"') return false;
    size_t p = pos + 1;
    unsigned high = 0, zero = 0;
    size_t close = n;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), nulByte = _mm_setzero_si128();
    for (; p + 16 <= n; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + p));
        const unsigned quotes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, quote)));
        // Bytes before the closing quote (all when the piece has none).
        const unsigned before = quotes ? (quotes & (0u - quotes)) - 1 : 0xFFFFu;
        high |= unsigned(_mm_movemask_epi8(x)) & before;
        zero |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, nulByte))) & before;
        if (quotes) {
            close = p + size_t(__builtin_ctz(quotes));
            break;
        }
    }
#endif
    if (close == n) {
        for (; p < n && d[p] != '"'; ++p) {
            high |= static_cast<unsigned char>(d[p]) >= 0x80;
            zero |= d[p] == '\0';
        }
        close = p;
    }
    if (close + 1 >= n || d[close + 1] != ',') return false;
    f.begin = pos + 1;
    f.end = close;
    ascii = high == 0;
    nul = zero != 0;
    next = close + 2;
    return true;
}
