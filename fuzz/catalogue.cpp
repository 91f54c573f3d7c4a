// ast_com.csv: arbitrary bytes through the element catalogue reader, checked
// against a plain reading of the same bytes with the sequential field reader.
#include "catalogue_reference.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "core/state.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    QString error;
    const bool ok = ReadElementCatalogueBytes(bytes, error);
    const ReferenceCatalogue ref = ReadReferenceCatalogue(bytes);
    if (!ok) {
        FUZZ_CHECK(!error.isEmpty());
        // A name refused for its length or a NUL byte comes before the
        // reference's own outcome for that record.
        if (error.contains(QStringLiteral("天体名"))) return 0;
        if (ref.outcome == ReferenceCatalogue::ShortHeader)
            FUZZ_CHECK(error.contains(QStringLiteral("見出し行")));
        else
            FUZZ_CHECK(ref.outcome == ReferenceCatalogue::ShortRecord &&
                       error.contains(QStringLiteral(" %1 件目").arg(ref.records)));
        return 0;
    }
    FUZZ_CHECK(ref.outcome == ReferenceCatalogue::Loaded);
    FUZZ_CHECK(ElementCatalogue.count == ref.records);
    FUZZ_CHECK(LastCatalogueCut().cut == ref.cut);
    FUZZ_CHECK(CatalogueCount() == ref.records);
    FUZZ_CHECK(ElementCatalogue.name[0] == ref.scratch);
    for (int r = 0; r <= ref.records; ++r) {
        if (r > 0) FUZZ_CHECK(ElementCatalogue.name[size_t(r)] == ref.names[size_t(r)]);
        for (size_t c = 1; c <= 11; ++c) {
            const double v = ElementCatalogue.values[c][size_t(r)];
            FUZZ_CHECK(std::memcmp(&v, &ref.values[size_t(r)][c], sizeof v) == 0);
        }
    }
    // The search over the name block agrees with a plain search of each name.
    if (ref.records > 0) {
        const QString needle = ref.names[size_t(1 + size % size_t(ref.records))].left(3);
        if (!needle.isEmpty() && !needle.contains(QChar(0))) {
            int expected = 0;
            for (int r = 1; r <= ref.records && !expected; ++r)
                if (ref.names[size_t(r)].contains(needle)) expected = r;
            FUZZ_CHECK(FindCatalogueName(needle, 1) == expected);
        }
    }
    return 0;
}
