// A catalogue record's elements taken from its numbers directly against the
// editor's way through its texts (each number shown as the editor's field
// shows it, then read back and checked as its OK does): the same refusals
// and the same values to the last bit, for awkward numbers and for every
// record of the shipped catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/approach.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "core/numfmt.h"
#include "core/state.h"

namespace {

// The editor's way: the eight rows as texts, checked by its OK.
bool ThroughTexts(const std::array<double, 12> &values, ElementSet &out)
{
    std::array<QString, 9> texts;
    for (int row = 1; row <= 8; ++row) texts[row] = number_text(values[static_cast<size_t>(ELEMENT_ROW_COLUMN[row])]);
    return CheckElementFields(texts, out).isEmpty();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Both ways on one record: the same answer and, when accepted, the same bits.
void ExpectSameSet(const std::array<double, 12> &values, const char *what)
{
    ElementSet viaText, direct;
    const bool a = ThroughTexts(values, viaText);
    const bool b = CatalogueNumbersSet(values, direct);
    ASSERT_EQ(a, b) << what;
    if (!a) return;
    const double x[8] = {viaText.epoch_jd,     viaText.a_au,     viaText.e,        viaText.i_deg,
                         viaText.period_years, viaText.node_deg, viaText.peri_deg, viaText.M_deg};
    const double y[8] = {direct.epoch_jd,     direct.a_au,     direct.e,        direct.i_deg,
                         direct.period_years, direct.node_deg, direct.peri_deg, direct.M_deg};
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(SameBits(x[k], y[k])) << what << " row " << k + 1 << ": " << x[k] << " vs " << y[k];
}

// A plain accepted record whose column `column` is replaced by value.
std::array<double, 12> RecordWith(int column, double value)
{
    std::array<double, 12> v{};
    v[1] = 2460000.5;  // epoch
    v[3] = 0.25;       // e
    v[4] = 10;         // i
    v[5] = 120;        // M
    v[6] = 80;         // ω
    v[9] = 2.5;        // a
    v[10] = 3.95;      // P
    v[11] = 200;       // Ω
    v[static_cast<size_t>(column)] = value;
    return v;
}

TEST(CatalogueNumbers, AwkwardNumbersInEveryRow)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double awkward[] = {0.0, -0.0, 1.0, -1.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 2460000.5, 2459396.5000000005,
                              // Bounds and numbers whose 15 digits round onto a bound.
                              180.0, std::nextafter(180.0, 200.0), 180.00000000000003, 179.999999999999999, 360.0,
                              std::nextafter(360.0, 400.0), 359.99999999999997, 1.0 - 1e-16, std::nextafter(1.0, 0.0),
                              0.999999999999999, 0.9999999999999995, std::nextafter(0.0, 1.0), 5e-324, 1e-310, 1e-5,
                              1e-4, std::nextafter(1e-4, 0.0), 9.99999999999999e-5, 0.000123456789012345, 1e14,
                              std::nextafter(1e14, 0.0), 99999999999999.95, 999999999999999.0, 999999999999999.9, 1e15,
                              1e16, 1.5e300, std::numeric_limits<double>::max(), -1e-4, -2.5, -359.5, 123456789012345.0,
                              12345678901234.5, 1234567890123.45, 0.123456789012345, 0.1234567890123456,
                              0.12345678901234567, 4.35e-3, 2.7182818284590452, 3.1415926535897932, inf, -inf,
                              std::nan(""), 1e22, 1e23, 7e-9, 7.123456789e-9};
    for (int row = 1; row <= 8; ++row) {
        const int column = ELEMENT_ROW_COLUMN[row];
        for (double x : awkward) {
            char what[64];
            std::snprintf(what, sizeof what, "column %d = %.17g", column, x);
            ExpectSameSet(RecordWith(column, x), what);
        }
    }
    // Random bits and random short decimals, in every row.
    std::mt19937_64 random(36);
    for (int n = 0; n < 200000; ++n) {
        const int column = ELEMENT_ROW_COLUMN[1 + n % 8];
        double x;
        if (n % 3 == 0) {
            const uint64_t bits = random();
            std::memcpy(&x, &bits, sizeof x);
        } else {
            const int digits = 1 + static_cast<int>(random() % 17);
            const int scale = static_cast<int>(random() % 24) - 6;
            x = std::round(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, digits)) *
                std::pow(10.0, scale - digits);
        }
        char what[64];
        std::snprintf(what, sizeof what, "column %d = %.17g", column, x);
        ExpectSameSet(RecordWith(column, x), what);
        if (HasFailure()) return;
    }
}

TEST(CatalogueNumbers, EveryShippedRecordAsTheEditorTakesIt)
{
    PrepareModel();
    QString error;
    ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error))
        << error.toStdString();
    const std::vector<OrbitElements> table = CatalogueElementsTable();
    ASSERT_EQ(static_cast<int32_t>(table.size()), CatalogueCount());
    int accepted = 0;
    for (int32_t r = 1; r <= CatalogueCount(); ++r) {
        std::array<double, 12> values{};
        for (int c = 1; c <= 11; ++c)
            values[static_cast<size_t>(c)] = ElementCatalogue.values.value(c, static_cast<size_t>(r));
        ElementSet viaText;
        const bool ok = ThroughTexts(values, viaText);
        const OrbitElements &el = table[static_cast<size_t>(r - 1)];
        ASSERT_EQ(ok, el.a_au != 0) << "record " << r;
        if (!ok) continue;
        ++accepted;
        EXPECT_TRUE(SameBits(el.a_au, viaText.a_au) && SameBits(el.e, viaText.e) && SameBits(el.i_deg, viaText.i_deg) &&
                    SameBits(el.node_deg, viaText.node_deg) && SameBits(el.peri_arg_deg, viaText.peri_deg) &&
                    SameBits(el.mean_anomaly_deg, viaText.M_deg) && SameBits(el.epoch_jd, viaText.epoch_jd) &&
                    SameBits(el.period_ratio, viaText.period_years / BodyTable.period_years[3]))
            << "record " << r;
    }
    EXPECT_EQ(accepted, CatalogueCount());  // the shipped catalogue holds only bodies the editor accepts
}

}  // namespace
