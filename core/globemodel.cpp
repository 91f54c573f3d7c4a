/*
 * Builds a sphere into the mesh's tables: rings of vertices from the south pole to the north pole,
 * then one row per face with its corner count and vertex numbers, then the header rows with the
 * counts. Vertex numbers in faces count from 0 at the first data row, so vertex n sits in row n +
 * 1.
 */
#include "core/globemodel.h"

#include <cmath>

bool FillUvSphere(GlobeMeshT &mesh, int lon_segments, int lat_bands)
{
    mesh.vertex_count = 0;
    mesh.face_count = 0;
    if (lon_segments < 3 || lat_bands < 2) return false;
    // Each of the lat_bands - 1 inner rings has lon_segments vertices, plus the two poles, and
    // every band gives lon_segments faces: 8 × 4 gives 26 vertices and 32 faces.
    const long vertices = static_cast<long>(lon_segments) * (lat_bands - 1) + 2;
    const long faces = static_cast<long>(lon_segments) * lat_bands;
    if (vertices > GLOBE_CAPACITY || faces > GLOBE_CAPACITY) return false;

    constexpr double pi = PI;
    // Vertex 0 the south pole, then the rings from south to north, then the
    // north pole.
    int row = 1;
    auto put = [&mesh, &row](double x, double y, double z) {
        mesh.vertices[row][1] = x;
        mesh.vertices[row][2] = y;
        mesh.vertices[row][3] = z;
        ++row;
    };
    put(0, -GLOBE_RADIUS, 0);
    for (int i = 1; i < lat_bands; ++i) {
        const double phi = -pi / 2 + pi * i / lat_bands;
        for (int j = 0; j < lon_segments; ++j) {
            const double lam = 2 * pi * j / lon_segments;
            put(GLOBE_RADIUS * std::cos(phi) * std::sin(lam), GLOBE_RADIUS * std::sin(phi),
                GLOBE_RADIUS * std::cos(phi) * std::cos(lam));
        }
    }
    put(0, GLOBE_RADIUS, 0);
    const int north = static_cast<int>(vertices) - 1;
    // Number of vertex j on ring i, counting rings from 1 at the south; j % lon_segments wraps j +
    // 1 on the last meridian back to 0, closing the seam.
    auto ring = [lon_segments](int i, int j) { return 1 + (i - 1) * lon_segments + (j % lon_segments); };

    int f = 1;
    // Column 1 holds the corner count and 2..5 the corners; a triangle's unused fourth corner is
    // 0.
    auto face = [&mesh, &f](int n, int a, int b, int c, int d) {
        double *r = mesh.faces[f++];
        r[1] = n;
        r[2] = a;
        r[3] = b;
        r[4] = c;
        r[5] = d;
        r[6] = r[7] = 0;
    };
    for (int j = 0; j < lon_segments; ++j) face(3, 0, ring(1, j + 1), ring(1, j), 0);
    for (int i = 1; i < lat_bands - 1; ++i)
        for (int j = 0; j < lon_segments; ++j) face(4, ring(i, j), ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j));
    for (int j = 0; j < lon_segments; ++j) face(3, ring(lat_bands - 1, j), ring(lat_bands - 1, j + 1), north, 0);

    mesh.vertices[0][1] = static_cast<double>(vertices);
    mesh.vertices[0][2] = mesh.vertices[0][3] = 0;
    mesh.faces[0][1] = static_cast<double>(faces);
    for (int k = 2; k <= 5; ++k) mesh.faces[0][k] = 0;
    mesh.vertex_count = static_cast<int16_t>(vertices);
    mesh.face_count = static_cast<int16_t>(faces);
    return true;
}
