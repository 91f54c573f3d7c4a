// The readers of typed numbers on arbitrary texts: is_number, to_number,
// leading_number, round_to_int16.
#include "core/numfmt.h"
#include "fuzz_common.h"

#include <QString>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    // The first byte chooses how the rest becomes a text: UTF-8, Latin-1 or
    // raw UTF-16 units.
    const char *chars = reinterpret_cast<const char *>(data + 1);
    const qsizetype len = qsizetype(size - 1);
    QString text;
    switch (data[0] % 3) {
    case 0:
        text = QString::fromUtf8(chars, len);
        break;
    case 1:
        text = QString::fromLatin1(chars, len);
        break;
    default:
        text = QString(reinterpret_cast<const QChar *>(chars), len / 2);
        break;
    }
    const bool number = is_number(text);
    const double value = to_number(text);
    FUZZ_CHECK(std::isfinite(value));
    if (!number) FUZZ_CHECK(value == 0);
    const double prefix = leading_number(text);
    FUZZ_CHECK(std::isfinite(prefix));
    int16_t r = 0;
    round_to_int16(value, r);
    round_to_int16(prefix, r);
    const uint8_t *p = data;
    size_t n = size;
    round_to_int16(TakeDouble(p, n), r);
    return 0;
}
