// dim.csv: arbitrary bytes as the update information read by verchk, in a
// folder of its own (verchk reads and deletes dim.csv in the working folder).
#include "fuzz_common.h"
#include "startup/Start.h"
#include "ui/services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir *g_dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnsureApplication();
    g_dir = new QTemporaryDir;
    if (!g_dir->isValid() || !QDir::setCurrent(g_dir->path())) std::abort();
    QFile cat(QStringLiteral("ast_com.csv"));
    if (!cat.open(QIODevice::WriteOnly)) std::abort();
    cat.write("h,h,0,0,0,0,0,0,0,0,0,0,0\r\nh,h,0,0,0,0,0,0,0,0,0,0,0\r\n");
    cat.close();
    StartRecordingMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile dim(QStringLiteral("dim.csv"));
        if (!dim.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        dim.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    RecordedMessages().clear();
    int16_t result = -1;
    verchk(1, QStringLiteral("Plavoria"), result);
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(!QFile::exists(QStringLiteral("dim.csv")));
    FUZZ_CHECK(RecordedMessages().size() <= 2);
    return 0;
}
