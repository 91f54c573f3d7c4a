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
    while (!in.atEnd()) {
        ++cat.records;
        cat.names.emplace_back();
        cat.values.emplace_back();
        if (!record(cat.names.back(), cat.values.back())) {
            cat.outcome = ReferenceCatalogue::ShortRecord;
            return cat;
        }
    }
    return cat;
}
