// The field reader's quick path for plain decimals must give exactly the
// value std::from_chars gives, bit for bit, for every shape of number.
#include <gtest/gtest.h>

#include "core/fieldio.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives the value a field must read as. A leading '+' is stepped over first, since from_chars does
// not accept it. A field from_chars rejects (as "-" or "."), or one out of range or not finite (as
// "1e400", "inf", "nan"), counts as 0.0. A field whose parse stops early keeps its prefix, so
// "0x10" is expected as 0.
double Expected(const std::string &field)
{
    const char *b = field.data(), *e = b + field.size();
    if (b < e && *b == '+') ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    return (r.ec == std::errc() && std::isfinite(v)) ? v : 0.0;
}

TEST(FieldNumbers, QuickPathMatchesFromChars)
{
    // A fixed seed, so a failing field comes back on every run.
    std::mt19937 rng(7);
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char('0' + rng() % 10);
        return s;
    };
    std::vector<std::string> fields = {"9007199254740992",
                                       "9007199254740993",
                                       "0.9007199254740993",
                                       "-0",
                                       ".5",
                                       "-.5",
                                       "5.",
                                       "-",
                                       ".",
                                       "+7",
                                       "1e5",
                                       "2.5E-3",
                                       "0x10",
                                       "inf",
                                       "nan",
                                       "1e400",
                                       "007.50",
                                       "0.0000000000000000000000001",
                                       "12345678901234567890",
                                       "2446467.395317050925"};
    // Random fields: a minus one time in four, up to 11 integer digits, a fraction of up to 23
    // digits two times in three, and an exponent from -20 to 19 one time in twenty.
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        if (rng() % 4 == 0) s += '-';
        s += digits(int(rng() % 12));
        if (rng() % 3) s += "." + digits(int(rng() % 24));
        if (rng() % 20 == 0) s += "e" + std::to_string(int(rng() % 40) - 20);
        if (s.empty()) s = "0";  // an empty field before a line end is skipped with it
        fields.push_back(s);
    }
    QByteArray text;
    for (size_t i = 0; i < fields.size(); ++i) {
        text += fields[i].c_str();
        // Every thirteenth field ends a CRLF line and the rest end with a comma, so the reader
        // meets both kinds of field end.
        text += (i % 13 == 12) ? "\r\n" : ",";
    }
    FieldReader in;
    in.openBytes(text);
    int mismatches = 0;
    for (const auto &f : fields) {
        double v = -1;
        ASSERT_TRUE(in.readNumber(v));
        const double want = Expected(f);
        // Compared as bits, so "-0" read as plain zero is a mismatch.
        if (std::memcmp(&v, &want, sizeof v) != 0) {
            // Only the first nine mismatches are printed, to keep a broken reader's output short.
            if (++mismatches < 10) ADD_FAILURE() << f << " read " << v << " expected " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The reader must stop exactly after the last field, with nothing left unread.
    EXPECT_TRUE(in.atEnd());
}

}  // namespace
