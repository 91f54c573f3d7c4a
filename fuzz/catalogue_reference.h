// A plain reading of an ast_com.csv with the sequential field reader, record
// by record and every number at once: what the catalogue reader must give,
// however it goes about it. Used by the catalogue's tests and fuzz target.
#pragma once

#include "core/fieldio.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

struct ReferenceCatalogue {
    enum Outcome { Loaded, ShortHeader, ShortRecord } outcome = Loaded;
    int records = 0;                                 // records read (the short one included)
    bool cut = false;                                // the last line was cut and its record refused
    QString scratch;                                 // the last text read into slot 0
    std::vector<QString> names{QString()};           // [1..records]
    std::vector<std::array<double, 12>> values{{}};  // [0..records], row 0 the second header
};

inline ReferenceCatalogue ReadReferenceCatalogue(const QByteArray &bytes)
{
    ReferenceCatalogue cat;
    FieldReader in;
    in.openBytes(bytes);
    auto record = [&](QString &name, std::array<double, 12> &row) {
        if (!in.readText(cat.scratch) || !in.readText(name)) return false;
        for (size_t c = 1; c <= 11; ++c)
            if (!in.readNumber(row[c])) return false;
        return true;
    };
    for (int h = 0; h < 2; ++h) {
        if (!record(cat.scratch, cat.values[0])) {
            cat.outcome = ReferenceCatalogue::ShortHeader;
            return cat;
        }
    }
    // A file whose end holds no LF after its last record was cut: the last
    // record (whole or short) is refused and the ones before it stand.
    bool whole = true;
    for (qsizetype i = bytes.size(); i > 0; --i) {
        const char c = bytes[i - 1];
        if (c == '\n') break;
        if (!(c == ' ' || c == '\t' || c == '\r' || c == '\x1a')) {
            whole = false;
            break;
        }
        if (i == 1) whole = false;
    }
    if (bytes.isEmpty()) whole = false;
    while (!in.atEnd()) {
        const QString before = cat.scratch;
        ++cat.records;
        cat.names.emplace_back();
        cat.values.emplace_back();
        const bool read = record(cat.names.back(), cat.values.back());
        if (!read && whole) {
            cat.outcome = ReferenceCatalogue::ShortRecord;
            return cat;
        }
        if (!read || (!whole && in.atEnd())) {
            if (!read) cat.scratch = before;
            --cat.records;
            cat.names.pop_back();
            cat.values.pop_back();
            cat.cut = true;
            return cat;
        }
    }
    return cat;
}
