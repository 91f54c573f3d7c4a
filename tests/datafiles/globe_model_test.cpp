// Reading the globe model planets.csv into GlobeMesh.
#include <gtest/gtest.h>

#include "core/datafiles.h"
#include "core/state.h"
#include "testutil.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace {

// A model of n vertices on the unit axes and one triangle, as rows.
QByteArray SmallModel(const QByteArray &vertexHeader, int vertices, const QByteArray &faceHeader, int faces)
{
    // The header fields go into the file exactly as given, so tests can write counts such as
    // "2.5". Vertex row i holds i,1,2 and each face row holds 3,0,1,0,0.
    QByteArray s = vertexHeader + ",0,0\r\n";
    for (int i = 0; i < vertices; ++i) s += QByteArray::number(i) + ",1,2\r\n";
    s += faceHeader + ",0,0,0,0\r\n";
    for (int i = 0; i < faces; ++i) s += "3,0,1,0,0\r\n";
    return s;
}

// ResetState runs before each test because ReadGlobeModel fills the shared GlobeMesh. Each test
// then reads "planets.csv" by its bare name after writing it into dir.
class GlobeModel : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    TempWorkDir dir;
    QString error;
};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. SmallModel writes exactly the
// rounded number of rows. Row 0 of each table keeps the header, so vertices[0][1] is the header
// value unrounded. Data rows start at index 1 with fields from column 1, so the last vertex row, i
// = count-1, sits at vertices[count].
TEST_F(GlobeModel, HeaderCountsRoundHalfToEven)
{
    struct Case {
        QByteArray header;
        int16_t count;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"2.4999", 2}, {"2", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header.constData());
        dir.write("planets.csv", SmallModel(c.header, c.count, c.header, c.count));
        ASSERT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
        EXPECT_EQ(GlobeMesh.vertex_count, c.count);
        EXPECT_EQ(GlobeMesh.face_count, c.count);
        EXPECT_EQ(GlobeMesh.vertices[0][1], c.header.toDouble());
        EXPECT_EQ(GlobeMesh.vertices[c.count][1], c.count - 1);
        EXPECT_EQ(GlobeMesh.faces[c.count][3], 1);
    }
}

// Replacing every comma with CRLF puts each number on its own line.
TEST_F(GlobeModel, OneNumberPerLineReadsLikeRows)
{
    const QByteArray rows = "3,0,0\r\n0,0,1\r\n1,0,0\r\n0,1,0\r\n1,0,0,0,0\r\n3,0,1,2,7\r\n";
    QByteArray single = rows;
    single.replace(',', "\r\n");
    dir.write("rows.csv", rows);
    dir.write("single.csv", single);
    ASSERT_TRUE(ReadGlobeModel("rows.csv", error));
    // Copied out before ResetState clears the shared mesh.
    const GlobeMeshT byRows = GlobeMesh;
    ResetState();
    ASSERT_TRUE(ReadGlobeModel("single.csv", error));
    EXPECT_EQ(GlobeMesh.vertex_count, 3);
    EXPECT_EQ(GlobeMesh.face_count, 1);
    // The whole struct is compared, unused slots included, so the two reads must leave identical
    // bytes everywhere.
    EXPECT_EQ(std::memcmp(&byRows, &GlobeMesh, sizeof(GlobeMeshT)), 0);
    EXPECT_EQ(GlobeMesh.faces[1][5], 7);  // fifth field of a triangle kept as read
}

TEST_F(GlobeModel, EmptyFileGivesEmptyModel)
{
    // Set beforehand so a reader that kept the old count would fail.
    GlobeMesh.vertex_count = 5;  // whatever was there before is replaced
    dir.write("planets.csv", "");
    ASSERT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
    EXPECT_EQ(GlobeMesh.vertex_count, 0);
    EXPECT_EQ(GlobeMesh.face_count, 0);
}

TEST_F(GlobeModel, FileEndingBeforeTheCountsIsAnError)
{
    // Each file ends before the rows promised by its headers are all there.
    const QByteArray cases[] = {
        "3,0,0\r\n0,0,1\r\n1,0,0\r\n",                   // a vertex row missing
        "1,0,0\r\n0,0,1\r\n",                            // no face header
        "1,0,0\r\n0,0,1\r\n1,0,0\r\n",                   // face header cut short
        "1,0,0\r\n0,0,1\r\n2,0,0,0,0\r\n3,0,0,0,0\r\n",  // a face row missing
        "1,0,0\r\n0,0,1\r\n1,0,0,0,0\r\n3,0,0\r\n",      // last face row cut short
    };
    for (const auto &text : cases) {
        SCOPED_TRACE(text.constData());
        ResetState();
        dir.write("planets.csv", text);
        error.clear();
        EXPECT_FALSE(ReadGlobeModel("planets.csv", error));
        EXPECT_EQ(error, "planets.csv の読み込み中にファイルの終わりに達しました。");
        EXPECT_EQ(GlobeMesh.vertex_count, 0);  // nothing half-read is kept
    }
}

// The counts are rounded halves to even, then must lie within 0..20000.
TEST_F(GlobeModel, CountsOutsideTheTableAreErrors)
{
    // The message shows the count as written, not as rounded. For example, 20000.6 rounds to
    // 20001, 20001.5 to 20002 and -0.6 to -1, all outside the range.
    const QString vertices = QStringLiteral("planets.csv の頂点数 (%1) が 0～20000 の範囲にありません。");
    const QString faces = QStringLiteral("planets.csv の面数 (%1) が 0～20000 の範囲にありません。");
    const struct {
        QByteArray text;
        QString message;
    } cases[] = {
        {"20001,0,0\r\n", vertices.arg("20001")},     {"20000.6,0,0\r\n", vertices.arg("20000.6")},
        {"20001.5,0,0\r\n", vertices.arg("20001.5")}, {"40000,0,0\r\n", vertices.arg("40000")},
        {"70000,0,0\r\n", vertices.arg("70000")},     {"-1,0,0\r\n", vertices.arg("-1")},
        {"-0.6,0,0\r\n", vertices.arg("-0.6")},       {"0,0,0\r\n20001,0,0,0,0\r\n", faces.arg("20001")},
        {"0,0,0\r\n-1,0,0,0,0\r\n", faces.arg("-1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.constData());
        dir.write("planets.csv", c.text);
        error.clear();
        EXPECT_FALSE(ReadGlobeModel("planets.csv", error));
        EXPECT_EQ(error.toStdString(), c.message.toStdString());
    }
    // Just inside: a half below 0 rounds to 0, a half above 20000 to 20000.
    dir.write("planets.csv", "-0.5,0,0\r\n0,0,0,0,0\r\n");
    ASSERT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
    EXPECT_EQ(GlobeMesh.vertex_count, 0);
    // 20000.5 rounds to the even 20000, so exactly 20000 vertex rows must follow.
    QByteArray s = "20000.5,0,0\r\n";
    for (int i = 0; i < 20000; ++i) s += "1,2,3\r\n";
    s += "0,0,0,0,0\r\n";
    dir.write("planets.csv", s);
    ASSERT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
    EXPECT_EQ(GlobeMesh.vertex_count, 20000);
}

// Damaged but readable files that would otherwise load as an empty or
// absurd model: refused with the file and the line, the model untouched.
TEST_F(GlobeModel, CorruptValuesAreRefusedWithTheirLine)
{
    // A good model is loaded first, so each refused file can be checked to leave its two vertices
    // in place.
    const QByteArray good = SmallModel("2", 2, "1", 1);
    dir.write("planets.csv", good);
    ASSERT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
    struct Case {
        const char *what;
        QByteArray text;
        const char *says;
    } cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + good, "1 行目: 先頭にバイト順マーク"},
        {"UTF-16 byte-order mark", "\xFF\xFE" + good, "1 行目: 先頭にバイト順マーク"},
        {"vertex count not a number", "abc,0,0\r\n", "1 行目: 頂点数が数値ではありません"},
        {"empty vertex count", ",0,0\r\n", "1 行目: 頂点数が数値ではありません"},
        {"face count not a number", "1,0,0\r\n0,0,0\r\nx1,0,0,0,0\r\n", "3 行目: 面数が数値ではありません"},
        {"vertex beyond a million", "2,0,0\r\n0,0,0\r\n0,-1000001,0\r\n0,0,0,0,0\r\n",
         "3 行目: 頂点 1 の座標 (-1000001) が大きすぎます"},
        {"vertex of 1e300", "1,0,0\r\n0,0,1e300\r\n0,0,0,0,0\r\n", "2 行目: 頂点 0 の座標"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("planets.csv", c.text);
        error.clear();
        EXPECT_FALSE(ReadGlobeModel("planets.csv", error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("planets.csv の ") + QString::fromUtf8(c.says)))
            << error.toStdString();
        EXPECT_EQ(GlobeMesh.vertex_count, 2);
        error.clear();
        // The same bytes read from memory must be refused for the same reason. Only the line part
        // of the message is checked here, not the file-name prefix.
        EXPECT_FALSE(ReadGlobeModelBytes(c.text, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
    // A million itself is still a coordinate.
    dir.write("planets.csv", "1,0,0\r\n1000000,-1000000,0\r\n0,0,0,0,0\r\n");
    EXPECT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
}

TEST_F(GlobeModel, FullTablesOf20000RowsAreAccepted)
{
    QByteArray s;
    // The file is roughly 140000 bytes of vertex rows plus about 340000 of face rows, reserved at
    // once.
    s.reserve(600000);
    s += "20000,0,0\r\n";
    for (int i = 0; i < 20000; ++i) s += "1,2,3\r\n";
    s += "20000,0,0,0,0\r\n";
    // Four-corner faces whose second corner field runs through every vertex number 0..19999, so
    // the highest one is the last of 20000 vertices.
    for (int i = 0; i < 20000; ++i) s += "4," + QByteArray::number(i) + ",0,19999,0\r\n";
    dir.write("planets.csv", s);
    ASSERT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
    EXPECT_EQ(GlobeMesh.vertex_count, 20000);
    EXPECT_EQ(GlobeMesh.face_count, 20000);
    EXPECT_EQ(GlobeMesh.vertices[20000][3], 3);
    EXPECT_EQ(GlobeMesh.faces[20000][2], 19999);
}

// Corner fields are 0-based vertex numbers and must be below the vertex count. The first field of
// a face row must be 3 or 4. For 4, the fifth field is a corner and is checked too, so 9 is
// refused.
TEST_F(GlobeModel, FacesNamingMissingVerticesAreRefused)
{
    const QByteArray cases[] = {
        "3,0,0\r\n0,0,1\r\n1,0,0\r\n0,1,0\r\n1,0,0,0,0\r\n3,0,1,3,0\r\n",   // vertex 3 of 0..2
        "3,0,0\r\n0,0,1\r\n1,0,0\r\n0,1,0\r\n1,0,0,0,0\r\n3,-1,1,2,0\r\n",  // negative
        "3,0,0\r\n0,0,1\r\n1,0,0\r\n0,1,0\r\n1,0,0,0,0\r\n5,0,1,2,0\r\n",   // 5 corners
        "3,0,0\r\n0,0,1\r\n1,0,0\r\n0,1,0\r\n1,0,0,0,0\r\n4,0,1,2,9\r\n",   // 4th corner
    };
    for (const auto &text : cases) {
        SCOPED_TRACE(text.constData());
        dir.write("planets.csv", text);
        EXPECT_FALSE(ReadGlobeModel("planets.csv", error));
        // Faces are numbered from 1 in the message.
        EXPECT_EQ(error, "planets.csv の面 1 の頂点番号が不正です。");
    }
    // A triangle's fifth field is not a corner: any value is fine there.
    dir.write("planets.csv", "3,0,0\r\n0,0,1\r\n1,0,0\r\n0,1,0\r\n1,0,0,0,0\r\n3,0,1,2,99\r\n");
    EXPECT_TRUE(ReadGlobeModel("planets.csv", error)) << error.toStdString();
}

TEST_F(GlobeModel, MissingFileIsAnError)
{
    EXPECT_FALSE(ReadGlobeModel("planets.csv", error));
    EXPECT_TRUE(error.startsWith("planets.csv を開けません。")) << error.toStdString();
}

// The shipped model: a sphere of radius 100 whose faces, seen from outside,
// run counter-clockwise, so the normal from the first three corners points
// away from the centre.
TEST(ShippedGlobeModel, IsAnOutwardFacingSphereOfRadius100)
{
    ResetState();
    QString error;
    ASSERT_TRUE(ReadGlobeModel(PLAVORIA_SOURCE_DIR "/data/planets.csv", error)) << error.toStdString();
    ASSERT_GE(GlobeMesh.vertex_count, 100);
    ASSERT_GE(GlobeMesh.face_count, 200);
    // Vertex rows run from 1, since row 0 is the header, with x, y, z in columns 1 to 3.
    for (int i = 1; i <= GlobeMesh.vertex_count; ++i) {
        const double *v = GlobeMesh.vertices[i];
        EXPECT_NEAR(std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]), GLOBE_RADIUS, 1e-6) << "vertex " << i;
    }
    for (int f = 1; f <= GlobeMesh.face_count; ++f) {
        const double *row = GlobeMesh.faces[f];
        // Corner fields are 0-based, so +1 skips the header row.
        const double *a = GlobeMesh.vertices[int(row[2]) + 1];
        const double *b = GlobeMesh.vertices[int(row[3]) + 1];
        const double *c = GlobeMesh.vertices[int(row[4]) + 1];
        const double u[3] = {b[1] - a[1], b[2] - a[2], b[3] - a[3]};
        const double w[3] = {c[1] - a[1], c[2] - a[2], c[3] - a[3]};
        // The cross product of the two edges from corner a. Its dot product with a, divided by the
        // normal's length and the radius, is the cosine between the face normal and the direction
        // from the centre. Requiring it above 0.5 keeps the normal within 60 degrees of outward.
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const double outward = n[0] * a[1] + n[1] * a[2] + n[2] * a[3];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Checked first so the division below never uses a zero length.
        ASSERT_GT(length, 1e-6) << "degenerate face " << f;
        EXPECT_GT(outward / (length * GLOBE_RADIUS), 0.5) << "face " << f;
    }
    // North on +y: the highest vertex is the north pole.
    double top = -1e9;
    // Column 2 is y.
    for (int i = 1; i <= GlobeMesh.vertex_count; ++i) top = std::max(top, GlobeMesh.vertices[i][2]);
    EXPECT_NEAR(top, GLOBE_RADIUS, 1e-9);
}

}  // namespace
