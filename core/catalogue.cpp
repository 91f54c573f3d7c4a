#include "core/catalogue.h"

#include "core/fieldio.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

// ---- Names ----------------------------------------------------------------

QByteArrayView CatalogueNames::bytes(size_t r) const
{
    const Store &s = *m_store;
    if (r == 0 || r >= s.begin.size()) return {};
    const size_t begin = s.begin[r];
    const size_t end = (r + 1 < s.begin.size() ? s.begin[r + 1] : s.block.size()) - 1;
    return QByteArrayView(s.block.data() + begin, qsizetype(end - begin));
}

QString CatalogueNames::operator[](size_t r) const
{
    if (r == 0) return scratch;
    return QString::fromUtf8(bytes(r));
}

int32_t CatalogueNames::find(const QString &text, int32_t from, int32_t to) const
{
    const Store &s = *m_store;
    from = std::max(from, 1);
    to = std::min<int64_t>(to, int64_t(s.begin.size()) - 1);
    if (from > to) return 0;
    // Names are read from a Japanese code page and hold neither NUL nor
    // characters outside the basic plane, so a text with either matches no
    // name (and a NUL would otherwise match across the block's separators).
    for (QChar c : text)
        if (c.isNull() || c.isSurrogate()) return 0;
    // Comparing UTF-8 bytes is comparing characters: a character's bytes
    // never match in the middle of another character.
    const QByteArray needle = text.toUtf8();
    const char *first = s.block.data() + s.begin[size_t(from)];
    const char *last = s.block.data() + (size_t(to) + 1 < s.begin.size() ? s.begin[size_t(to) + 1] : s.block.size());
    const void *hit = memmem(first, size_t(last - first), needle.constData(), size_t(needle.size()));
    if (!hit) return 0;
    const uint32_t at = uint32_t(static_cast<const char *>(hit) - s.block.data());
    // The name holding the match: the last one that begins at or before it.
    const auto it = std::upper_bound(s.begin.begin() + from, s.begin.begin() + to + 1, at);
    return int32_t(it - s.begin.begin()) - 1;
}

uint64_t CatalogueNames::NextSerial()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void CatalogueNames::clear()
{
    m_serial = NextSerial();
    m_store = std::make_shared<Store>();
    scratch.clear();
}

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

CatalogueNames::Store &CatalogueNames::own()
{
    if (m_store.use_count() > 1) m_store = std::make_shared<Store>(*m_store);
    return *m_store;
}

void CatalogueNames::reserve(size_t records, size_t bytes)
{
    Store &s = own();
    s.begin.reserve(records + 1);
    s.block.reserve(bytes);
    PreferLargePages(s.begin.data(), s.begin.capacity() * sizeof(uint32_t));
    PreferLargePages(s.block.data(), s.block.capacity());
}

void CatalogueNames::append(QByteArrayView utf8)
{
    m_serial = NextSerial();
    Store &s = own();
    s.begin.push_back(uint32_t(s.block.size()));
    s.block.insert(s.block.end(), utf8.data(), utf8.data() + utf8.size());
    s.block.push_back('\0');
}

void CatalogueNames::dropLast()
{
    if (m_store->begin.size() < 2) return;
    Store &s = own();
    s.block.resize(s.begin.back());
    s.begin.pop_back();
}

// ---- Numbers --------------------------------------------------------------

void CatalogueValues::setSource(std::shared_ptr<const CatalogueSource> source, std::vector<uint64_t> begin,
                                uint64_t end)
{
    m_source = std::move(source);
    if (begin.empty()) begin.push_back(0);
    m_begin = std::make_shared<const std::vector<uint64_t>>(std::move(begin));
    m_end = end;
    m_cache = {};
}

void CatalogueValues::clear() { setSource(nullptr, {0}, 0); }

double CatalogueValues::value(int column, size_t record) const
{
    if (column < 1 || column > 11 || record >= m_begin->size() || !m_source) return 0;
    return block(record / kBlockRecords).rows[record % kBlockRecords][size_t(column)];
}

bool CatalogueValues::readable(size_t record) const
{
    if (record >= m_begin->size() || !m_source) return true;
    return block(record / kBlockRecords).ok;
}

bool CatalogueValues::row(size_t record, std::array<double, 12> &row) const
{
    if (record >= m_begin->size() || !m_source) {
        row = {};
        return true;
    }
    const Block &b = block(record / kBlockRecords);
    row = b.rows[record % kBlockRecords];
    return b.ok;
}

const CatalogueValues::Block &CatalogueValues::block(size_t index) const
{
    ++m_clock;
    Block *oldest = &m_cache[0];
    for (Block &b : m_cache) {
        if (b.index == int64_t(index)) {
            b.used = m_clock;
            return b;
        }
        if (b.used < oldest->used) oldest = &b;
    }
    Block &b = *oldest;
    b.index = int64_t(index);
    b.used = m_clock;
    b.ok = false;
    const size_t first = index * kBlockRecords;
    const size_t last = std::min(m_begin->size(), first + kBlockRecords);  // one past
    // Column 0 stays zero; a read below writes columns 1..11 of every row or
    // zeroes them all.
    if (b.rows.size() != last - first) b.rows.assign(last - first, std::array<double, 12>{});

    // The records' numbers with, between two records, the next record's
    // first two fields: the same run of fields as in the whole file, so each
    // field reads exactly as it would there.
    const uint64_t from = (*m_begin)[first];
    const uint64_t to = last < m_begin->size() ? (*m_begin)[last] : m_end;
    QByteArray bytes;
    if (to < from || !m_source->read(from, to - from, bytes)) {
        b.rows.assign(last - first, std::array<double, 12>{});  // all zero
        return b;
    }
    FieldReader in;
    in.openBytes(std::move(bytes));
    for (size_t r = first; r < last; ++r) {
        std::array<double, 12> &row = b.rows[r - first];
        bool ok = true;
        for (size_t c = 1; c <= 11 && ok; ++c) ok = in.readNumber(row[c]);
        if (ok && r + 1 < last) ok = in.skipField() && in.skipField();
        if (!ok) {
            // Not the fields found at loading: the file has changed since.
            b.rows.assign(last - first, std::array<double, 12>{});
            return b;
        }
    }
    b.ok = true;
    return b;
}
