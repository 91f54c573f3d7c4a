// ast_com.csv: arbitrary bytes through the element catalogue reader.
#include "core/datafiles.h"
#include "core/state.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    if (ReadElementCatalogueBytes(Bytes(data, size), error)) {
        FUZZ_CHECK(ElementCatalogue.count >= 0 && ElementCatalogue.count <= CATALOGUE_CAPACITY);
        FUZZ_CHECK(ElementCatalogue.name.size() == size_t(ElementCatalogue.count) + 1);
        for (size_t c = 1; c <= 11; ++c)
            FUZZ_CHECK(ElementCatalogue.values[c].size() == size_t(ElementCatalogue.count) + 1);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
