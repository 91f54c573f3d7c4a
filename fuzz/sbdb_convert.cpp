// The catalogue converter of the element download tool: arbitrary bytes as
// the fetched data. What it accepts must read back as a catalogue of the
// same number of records, and the converter that reads the data from a file
// as it goes must give the same answer as the one given the whole bytes.
#include <QFile>
#include <QTemporaryDir>

#include "core/datafiles.h"
#include "core/state.h"
#include "fuzz_common.h"
#include "tools/common/sbdb_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes = Bytes(data, size);
    QByteArray catalogue;
    QString error;
    int records = -1;
    const bool ok = ConvertToCatalogue(bytes, catalogue, error, &records);
    if (ok) {
        FUZZ_CHECK(records > 0);
        QString readError;
        FUZZ_CHECK(ReadElementCatalogueBytes(catalogue, readError));
        FUZZ_CHECK(ElementCatalogue.count == records);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }

    const QString path = dir.filePath(QStringLiteral("answer"));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    QByteArray streamed;
    QString streamError;
    int streamRecords = -1;
    const bool streamOk = ConvertFileToCatalogue(
        path,
        [&](const QByteArray &piece) {
            streamed += piece;
            return true;
        },
        streamError, &streamRecords);
    FUZZ_CHECK(streamOk == ok);
    if (ok) {
        FUZZ_CHECK(streamed == catalogue);
        FUZZ_CHECK(streamRecords == records);
    } else {
        FUZZ_CHECK(!streamError.isEmpty());
    }
    return 0;
}
