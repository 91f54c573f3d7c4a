// The catalogue converter of the element download tool: arbitrary bytes as
// the fetched data. What it accepts must read back as a catalogue of the
// same number of records.
#include "core/datafiles.h"
#include "tools/common/sbdb_convert.h"
#include "core/state.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray catalogue;
    QString error;
    int records = -1;
    if (ConvertToCatalogue(Bytes(data, size), catalogue, error, &records)) {
        FUZZ_CHECK(records > 0);
        QString readError;
        FUZZ_CHECK(ReadElementCatalogueBytes(catalogue, readError));
        FUZZ_CHECK(ElementCatalogue.count == records);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
