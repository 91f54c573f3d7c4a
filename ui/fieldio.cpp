/*
 * Reads comma-separated fields from a file held whole in memory, and writes CP932-encoded text
 * files. FieldReader keeps the bytes and a read position. open or openBytes resets both, and each
 * readText, readNumber or skipField takes the next field through nextField, which leaves the
 * position just past that field's delimiter. FieldWriter gathers lines ending in CR LF in a
 * QString; commit encodes them and writes through QSaveFile, so an existing file is replaced only
 * after the whole write succeeds.
 */
#include "ui/fieldio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <charconv>
#include <cmath>

namespace {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool FieldReader::open(const QString &path)
{
    close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        m_data.clear();
        return false;
    }
    return true;
}

void FieldReader::openBytes(QByteArray bytes)
{
    close();
    m_data = std::move(bytes);
}

void FieldReader::close()
{
    m_data.clear();
    m_pos = 0;
    m_error.clear();
}

bool FieldReader::atEnd()
{
    const qsizetype n = m_data.size();
    const char *d = m_data.constData();
    // Blanks, line ends and the 0x1A byte between fields are skipped, so trailing empty lines or
    // an end marker count as the end of the data.
    while (m_pos < n && (isBlank(d[m_pos]) || isLineEnd(d[m_pos]) || d[m_pos] == '\x1a'))
        ++m_pos;
    return m_pos >= n;
}

bool FieldReader::nextField(qsizetype &begin, qsizetype &end)
{
    if (atEnd()) {
        // The position is left unchanged, and the caller gets false.
        m_error = QStringLiteral("ファイルの終わりを越えて読もうとしました。");
        return false;
    }
    const qsizetype n = m_data.size();
    const char *d = m_data.constData();
    qsizetype p = m_pos;
    // A quoted field runs to the next quote, with no escaping. Anything after the closing quote up
    // to the delimiter is dropped, so "ab" x, yields ab.
    if (d[p] == '"') {
        begin = ++p;
        while (p < n && d[p] != '"') ++p;
        end = p;
        if (p < n) ++p;  // closing quote
        while (p < n && d[p] != ',' && !isLineEnd(d[p])) ++p;
    } else {
        // Leading blanks were already skipped by atEnd, and trailing blanks are trimmed below. In
        // a,,b the middle field is empty.
        begin = p;
        while (p < n && d[p] != ',' && !isLineEnd(d[p])) ++p;
        end = p;
        while (end > begin && isBlank(d[end - 1])) --end;
    }
    // Consume the delimiter: a comma, or one line end (CR LF counts as one).
    if (p < n) {
        if (d[p] == ',') {
            ++p;
        } else if (d[p] == '\r') {
            ++p;
            if (p < n && d[p] == '\n') ++p;
        } else {
            // The only byte left here is LF, because the scan stops only at a comma or a line end.
            ++p;
        }
    }
    m_pos = p;
    return true;
}

bool FieldReader::readText(QString &out)
{
    qsizetype b, e;
    if (!nextField(b, e)) return false;
    const char *d = m_data.constData() + b;
    const qsizetype len = e - b;
    bool ascii = true;
    for (qsizetype i = 0; i < len; ++i) {
        // A single byte of 0x80 or above sends the whole field to the CP932 decoder. A pure ASCII
        // field is read as Latin-1, which gives the same characters.
        if (static_cast<unsigned char>(d[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        out = QString::fromLatin1(d, len);
    } else {
        // The decoder is created on the first non-ASCII field and kept for later fields.
        if (!m_decoder.isValid()) m_decoder = QStringDecoder("CP932");
        out = m_decoder.decode(QByteArrayView(d, len));
    }
    return true;
}

bool FieldReader::readNumber(double &out)
{
    qsizetype b, e;
    if (!nextField(b, e)) return false;
    const char *d = m_data.constData();
    while (b < e && isBlank(d[b])) ++b;
    // from_chars does not accept a leading plus, so it is dropped here: +1.5 reads as 1.5.
    if (b < e && d[b] == '+') ++b;
    double v = 0;
    const auto result = std::from_chars(d + b, d + e, v);
    // Text that cannot be read, or a NaN or infinite value, becomes 0, yet the call still returns
    // true. Only running out of data gives false.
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
        // Each item is written as it is between quotes, matching the reader's quoted-field form.
        m_text += QLatin1Char('"');
        m_text += items[i];
        m_text += QLatin1Char('"');
    }
    m_text += QLatin1String("\r\n");
}

void FieldWriter::writeRawLine(const QString &line)
{
    m_text += line;
    m_text += QLatin1String("\r\n");
}

QByteArray FieldWriter::bytes() const
{
    return EncodeCp932(m_text);
}

bool FieldWriter::commit(const QString &path, QString &errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorText = file.errorString();
        return false;
    }
    const QByteArray data = bytes();
    if (file.write(data) != data.size()) {
        errorText = file.errorString();
        // Cancelling leaves any existing file at path as it was.
        file.cancelWriting();
        return false;
    }
    // Only a successful commit puts the new file in place of the old one.
    if (!file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}

QByteArray EncodeCp932(const QString &text)
{
    QStringEncoder encoder("CP932");
    return encoder.encode(text);
}

QString DecodeCp932(const QByteArray &bytes)
{
    QStringDecoder decoder("CP932");
    return decoder.decode(bytes);
}

QString FileDateTimeText(const QString &path)
{
    const QFileInfo info(path);
    // A missing file or an invalid time gives an empty text.
    if (!info.exists()) return QString();
    const QDateTime t = info.lastModified();
    if (!t.isValid()) return QString();
    return t.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}
