// The quick way past a line of plain fields must end exactly where taking
// the fields one by one ends, for every shape of line it accepts.
#include <gtest/gtest.h>

#include "core/fieldscan.h"

#include <random>
#include <string>

namespace {

// Where count fields from the start end when taken one by one; npos when
// the data end first.
size_t FieldByField(const std::string &s, int count)
{
    size_t pos = 0;
    FieldScan::Span f;
    for (int i = 0; i < count; ++i)
        if (!FieldScan::Next(s.data(), s.size(), pos, f)) return std::string::npos;
    return pos;
}

TEST(FieldScan, QuickLineEndsWhereTheFieldsEnd)
{
    // Lines the quick way must take, and lines it must leave to the rules.
    const struct {
        std::string text;
        int count;
        bool quick;
    } shapes[] = {
        {"1,2,3\r\n", 3, true},
        {"1,2,3\nnext", 3, true},
        {",,x\n", 3, true},
        {"\x1a,2, 3 \n", 3, true},
        {"1,\"2\",3\n", 3, false},    // a quoted field
        {"1,2,  \n4,5\n", 3, false},  // the last piece is blank: the field is on the next line
        {"1,2\r3\n", 2, false},       // a CR inside the line
        {"1,2,3,4\n", 3, false},      // more pieces than fields
        {"1,2,3", 3, false},          // no line end
        {"1,2,3\r", 3, false},        // the data end after a CR
        {"2459396.5,0.0785,10.59,80.3,73.6,291.4,0,4.6,2.77,4.6,0\r\n", 11, true},
        {"2459396.5,0.0785,10.59,80.3,73.6,291.4,0,4.6,2.77,\"4.6\",0\r\n", 11, false},
        {"123456789012345,\r\n", 2, false},  // CR at the end of a 16-byte piece, blank last field
        {"12345678901234,5\r\n", 2, true},   // LF just past a 16-byte piece
    };
    for (const auto &c : shapes) {
        const size_t quick = FieldScan::PlainLineEnd(c.text.data(), c.text.size(), 0, c.count);
        EXPECT_EQ(quick != 0, c.quick) << c.text;
        if (quick) {
            EXPECT_EQ(quick, FieldByField(c.text, c.count)) << c.text;
        }
    }

    // Random lines of the bytes that matter, across the 16-byte pieces.
    std::mt19937 rng(11);
    const std::string alphabet = "0123456789.-,,,,\"\r\n  \t\x1a";
    int quickOnes = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string s;
        const int len = int(rng() % 48);
        for (int j = 0; j < len; ++j) s += alphabet[rng() % alphabet.size()];
        const int count = 1 + int(rng() % 12);
        const size_t quick = FieldScan::PlainLineEnd(s.data(), s.size(), 0, count);
        if (!quick) continue;
        ++quickOnes;
        ASSERT_EQ(quick, FieldByField(s, count)) << "count " << count << " in [" << s << "]";
        size_t pos = 0;
        ASSERT_TRUE(FieldScan::Skip(s.data(), s.size(), pos, count));
        EXPECT_EQ(pos, quick);
    }
    EXPECT_GT(quickOnes, 1000);  // the random lines did reach the quick way
}

}  // namespace
