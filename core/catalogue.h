// Storage of the element catalogue (ast_com.csv) that stays small and cheap
// to fill for a million records.
//
// Names: every record's name as UTF-8 in one block, each followed by a NUL
// byte, with the start of each name in a table. A QString is made only for a
// name that is shown; the name search runs over the block itself.
//
// Numbers: the reader checks at start-up that every record has its thirteen
// fields and remembers where each record's eleven numbers begin in the file.
// The numbers of a record are read when the record is first used, a block of
// neighbouring records at a time, with the same field rules as a reading of
// the whole file (a field that does not read as a number is 0).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Asks the system to back a large block not yet touched with huge pages: a
// catalogue of a million records fills some 20 MB of names and offsets, and
// taking them in 2 MB pages instead of 4 kB ones saves most of the page
// faults. Does nothing where the system has no such pages.
void PreferLargePages(const void *data, size_t bytes);

class CatalogueNames {
public:
    // Name of record r (1..count); r = 0 is the scratch slot (the first
    // field of the last record read). Empty beyond the last record.
    QString operator[](size_t r) const;
    // Number of slots: count + 1.
    size_t size() const { return m_store->begin.size(); }
    // Changes whenever the names change (a new catalogue, a record added):
    // what is computed from the names once is kept while it stays the same.
    uint64_t serial() const { return m_serial; }
    // The UTF-8 bytes of name r (1..count).
    QByteArrayView bytes(size_t r) const;
    // The first record j in from..to whose name contains text, comparing
    // characters exactly (case and full-/half-width forms differ); 0 when
    // there is none.
    int32_t find(const QString &text, int32_t from, int32_t to) const;

    // Building, in record order.
    void clear();
    void reserve(size_t records, size_t bytes);
    void append(QByteArrayView utf8);
    // Takes back the last name appended.
    void dropLast();
    QString scratch;

private:
    // The names and where each begins, shared between copies (a copy for a
    // search on another thread costs nothing) until one of them changes.
    struct Store {
        std::vector<char> block;         // names, each followed by a NUL byte
        std::vector<uint32_t> begin{0};  // [r]: start of name r in the block ([0] unused)
    };
    std::shared_ptr<Store> m_store = std::make_shared<Store>();
    // The store, this object's alone: copied first while another shares it.
    Store &own();
    uint64_t m_serial = NextSerial();
    static uint64_t NextSerial();
};

// Where a record's numbers are read from after loading: the catalogue file,
// still open, or bytes in memory.
class CatalogueSource {
public:
    virtual ~CatalogueSource() = default;
    // Bytes [offset, offset + length). False when they can no longer be read
    // as they were at loading (the file was shortened or rewritten since).
    virtual bool read(uint64_t offset, uint64_t length, QByteArray &out) const = 0;
};

class CatalogueValues {
public:
    class Column {
    public:
        // Value of the column for record r (0 is the second header line);
        // 0 beyond the last record.
        double operator[](size_t r) const { return m_values->value(m_column, r); }
        size_t size() const { return m_values->rows(); }

    private:
        friend class CatalogueValues;
        Column(const CatalogueValues *values, int column) : m_values(values), m_column(column) {}
        const CatalogueValues *m_values;
        int m_column;
    };
    // Column 1..11 (0 reads as zeros).
    Column operator[](size_t column) const { return Column(this, int(column)); }
    double value(int column, size_t record) const;
    // False when the numbers of record could not be read (its file changed
    // since loading): its values then read as 0.
    bool readable(size_t record) const;
    // Columns 1..11 of record into row[1..11] (row[0] = 0), with one look
    // into the blocks; false as readable() (then all zero).
    bool row(size_t record, std::array<double, 12> &row) const;
    // Number of rows: count + 1.
    size_t rows() const { return m_begin->size(); }

    // begin[r]: offset of the first numeric field of record r (0: the
    // second header line); end: the end of the data.
    void setSource(std::shared_ptr<const CatalogueSource> source, std::vector<uint64_t> begin, uint64_t end);
    void clear();

    // Records whose numbers are read together.
    static constexpr size_t kBlockRecords = 1024;

private:
    struct Block {
        int64_t index = -1;
        uint64_t used = 0;
        bool ok = false;
        std::vector<std::array<double, 12>> rows;
    };
    const Block &block(size_t index) const;

    std::shared_ptr<const CatalogueSource> m_source;
    // Shared between copies; replaced, never changed, by setSource.
    std::shared_ptr<const std::vector<uint64_t>> m_begin = std::make_shared<const std::vector<uint64_t>>(1, 0);
    uint64_t m_end = 0;
    mutable std::array<Block, 4> m_cache;
    mutable uint64_t m_clock = 0;
};
