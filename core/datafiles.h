// Readers of the two data files loaded at start-up: the globe model
// planets.csv into GlobeMesh and the element catalogue ast_com.csv into
// ElementCatalogue. Both read the files as a stream of fields (the rules of
// FieldReader): line structure does not matter, a field that does not read
// as a number reads as 0. The catalogue keeps its names in one block and
// reads a record's numbers when the record is first used (core/catalogue.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

struct ElementCatalogueT;

// Reads the globe model at path into GlobeMesh.
// Layout: a vertex header of 3 fields (N, two unused), N rows of x, y, z
// (model units), a face header of 5 fields (M, four unused), M rows of
// corner_count and four zero-based vertex numbers. Counts are rounded to the
// nearest integer, halves to even. An empty file gives an empty model.
// On failure (cannot open, a byte-order mark at the start, file ends before
// the counts are satisfied, a count field that is not a number or lies
// outside 0..20000, a vertex coordinate beyond ±1e6, a face whose corner
// count is not 3 or 4 or whose corners lie outside the vertex table) returns
// false with a Japanese message (file and line) in error and leaves
// GlobeMesh unchanged.
bool ReadGlobeModel(const QString &path, QString &error);

// The longest body name the catalogue reader takes, in bytes of the file.
constexpr size_t CATALOGUE_NAME_MAX_BYTES = 1000;

// Reads the element catalogue at path into ElementCatalogue: two header
// records of 13 fields (two texts, eleven numbers) into slot 0, then records
// while the file has more: field 1 into name[0], field 2 into name[n],
// fields 3..13 into values[1..11][n]. Sets count and cursor = 1.
// On failure (cannot open, fewer than two header records, a last record with
// fewer than 13 fields on a line that ends as it should (else the line was
// cut: see CatalogueCut), more than CATALOGUE_CAPACITY records, refused as soon
// as one more record begins, a name of more than 1000 bytes or holding a NUL
// byte, named by its line) returns false with a Japanese message in error and
// leaves ElementCatalogue unchanged.
bool ReadElementCatalogue(const QString &path, QString &error);

// The same, into a catalogue of the caller's instead of the shared one.
bool ReadElementCatalogueInto(const QString &path, ElementCatalogueT &out, QString &error);

// The same, reading the file in blocks of block_bytes (ReadElementCatalogueInto
// uses large ones; any size reads alike).
bool ReadElementCatalogueInBlocks(const QString &path, size_t block_bytes, ElementCatalogueT &out, QString &error);

// The same readers on the bytes of a file already in memory (messages name
// planets.csv and ast_com.csv).
bool ReadGlobeModelBytes(const QByteArray &bytes, QString &error);
bool ReadElementCatalogueBytes(const QByteArray &bytes, QString &error);

// Every line the program and its tools write ends with CR LF (a lone LF is
// taken too). A catalogue whose end holds no line end after its last record
// was cut while it was written: that last line is refused (whether or not
// its fields are all there, as a number may have lost its last digits), the
// records before it load, and the reading succeeds with the cut noted here.
struct CatalogueCut {
    bool cut = false;
    int32_t records = 0;       // records loaded
    QString last_name;         // name of the last record loaded (empty for none)
    uint64_t whole_bytes = 0;  // bytes of the file before the refused line
};
// What the last successful catalogue reading found (cut false for a whole file).
const CatalogueCut &LastCatalogueCut();
// The message for a cut catalogue named file.
QString CatalogueCutText(const QString &file, const CatalogueCut &cut);
