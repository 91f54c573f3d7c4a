// DT_split on arbitrary texts and counts, and the calendar conversions on
// arbitrary instants and date parts.
#include "core/calendar.h"
#include "fuzz_common.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const int16_t count = int16_t(int8_t(data[0]));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Guard elements around the parts catch writes beyond the highest index.
    int16_t parts[10];
    for (auto &p : parts) p = 0x5a5a;
    const int highest = count >= 3 && count <= 6 ? count : 6;
    int16_t error = 7;
    DT_split(count, text, parts + 1, highest, error);  // parts[1..highest] are parts+1..
    FUZZ_CHECK(error == 0 || error == 1);
    FUZZ_CHECK(parts[0] == 0x5a5a && parts[1] == 0x5a5a);
    for (int k = highest + 2; k < 10; ++k) FUZZ_CHECK(parts[k] == 0x5a5a);

    // The conversions compute for any input.
    const uint8_t *p = data;
    size_t n = size;
    const double jd = TakeDouble(p, n);
    int16_t y, mo, d, h, mi, s;
    JD2GD2(jd, int16_t(n & 1), y, mo, d, h, mi, s);
    int16_t in[7] = {};
    for (int i = 0; i < 7 && n >= 2; ++i, p += 2, n -= 2) std::memcpy(&in[i], p, 2);
    const double back = GD2JD2(in[0], in[1], in[2], in[3], in[4], in[5], in[6]);
    JD2GD2(back, 1, y, mo, d, h, mi, s);
    return 0;
}
