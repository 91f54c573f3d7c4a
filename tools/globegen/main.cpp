// globegen: writes the globe model that the rotation view turns and lights,
// a sphere of radius 100 model units divided into 36 longitudes and 18
// latitude bands: quadrilaterals, with fans of triangles around the poles.
//
// Model frame: north pole on +y, longitude 0 on +z, longitude +90° on +x.
// Vertex numbers in face rows count from 0. Seen from outside, every face's
// corners run counter-clockwise, so (B − A) × (C − A) of its first three
// corners points outward. Triangles carry a fifth field that is not used (0).
//
// Usage: globegen <output file>   (Shift_JIS / CR LF text, written atomically)
#include "core/fieldio.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kRadius = 100;
constexpr int kLongitudes = 36;  // 10° apart
constexpr int kBands = 18;       // 10° apart, from pole to pole

using Vec = std::array<double, 3>;

// Point of the sphere at latitude lat and longitude lon (degrees), model units.
Vec OnSphere(double latDeg, double lonDeg)
{
    const double d2r = std::atan(1.0) / 45.0;
    const double lat = latDeg * d2r, lon = lonDeg * d2r;
    return {kRadius * std::cos(lat) * std::sin(lon), kRadius * std::sin(lat), kRadius * std::cos(lat) * std::cos(lon)};
}

QString Num(double v)
{
    if (std::fabs(v) < 1e-9) v = 0;  // no "-0" or 6e-15 in the file
    return QString::number(v, 'g', 15);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: globegen <output file>\n");
        return 2;
    }

    // Vertices: 0 the north pole, then the rings from north to south
    // (ring r at latitude 90 − 10·r, r = 1..17), then the south pole.
    std::vector<Vec> vertices;
    vertices.push_back({0, kRadius, 0});
    for (int r = 1; r < kBands; ++r)
        for (int k = 0; k < kLongitudes; ++k)
            vertices.push_back(OnSphere(90.0 - 180.0 * r / kBands, 360.0 * k / kLongitudes));
    vertices.push_back({0, -kRadius, 0});
    const int south = int(vertices.size()) - 1;
    auto ring = [](int r, int k) { return 1 + (r - 1) * kLongitudes + (k % kLongitudes); };

    // Faces, with east to the right of west when seen from outside, north up.
    std::vector<std::array<int, 5>> faces;
    for (int k = 0; k < kLongitudes; ++k) {
        // North cap: lower-left, lower-right, pole.
        faces.push_back({3, ring(1, k), ring(1, k + 1), 0, 0});
        // Bands: lower-left, lower-right, upper-right, upper-left.
        for (int r = 1; r + 1 < kBands; ++r)
            faces.push_back({4, ring(r + 1, k), ring(r + 1, k + 1), ring(r, k + 1), ring(r, k)});
        // South cap: pole, upper-right, upper-left.
        faces.push_back({3, south, ring(kBands - 1, k + 1), ring(kBands - 1, k), 0});
    }

    FieldWriter out;
    out.writeRawLine(QStringLiteral("%1,0,0").arg(vertices.size()));
    for (const Vec &v : vertices)
        out.writeRawLine(Num(v[0]) + QLatin1Char(',') + Num(v[1]) + QLatin1Char(',') + Num(v[2]));
    out.writeRawLine(QStringLiteral("%1,0,0,0,0").arg(faces.size()));
    for (const auto &f : faces) {
        QStringList fields;
        for (int x : f) fields << QString::number(x);
        out.writeRawLine(fields.join(QLatin1Char(',')));
    }
    QString error;
    if (!out.commit(QString::fromLocal8Bit(argv[1]), error)) {
        std::fprintf(stderr, "globegen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%zu vertices, %zu faces\n", vertices.size(), faces.size());
    return 0;
}
