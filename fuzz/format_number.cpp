// format_number with arbitrary values, by the program's own patterns and by
// arbitrary ones; number_text alongside.
#include "core/numfmt.h"
#include "fuzz_common.h"

#include <QString>
#include <cmath>

namespace {
const char *const kPatterns[] = {
    "##0",
    "#0",
    "00",
    "0000",
    "#0.0",
    "##0.0",
    "#0.000",
    "##0.000",
    "#0.0000",
    "##0.000 AU",
    "##0.000 AU ( ",
    "##0.0 km/s",
    "#,###,###,##0 km",
    "###,###,###,###,##0 km)",
    "#,###.0",
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t choice = data[0];
    ++data;
    --size;
    const double value = TakeDouble(data, size);
    QString pattern;
    constexpr size_t kCount = sizeof kPatterns / sizeof kPatterns[0];
    if (choice < kCount * 16) {
        pattern = QString::fromUtf8(kPatterns[choice % kCount]);
    } else {
        pattern = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    const QString out = format_number(value, pattern);
    if (std::isfinite(value) && choice < kCount * 16) {
        // Every digit part of the program's patterns yields at least one digit
        // and keeps the literal text after it.
        bool digit = false;
        for (QChar c : out) digit = digit || c.isDigit();
        FUZZ_CHECK(digit);
    }
    const QString plain = number_text(value);
    FUZZ_CHECK(!plain.isEmpty());
    return 0;
}
