// planets.csv: arbitrary bytes through the globe model reader. A model that
// is accepted must only name vertices that exist.
#include "core/datafiles.h"
#include "core/state.h"
#include "fuzz_common.h"

#include <cmath>

// An accepted model must have both counts within 0..GLOBE_CAPACITY, every coordinate within ±1e6,
// and faces of 3 or 4 corners. A refused model must leave an error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    if (ReadGlobeModelBytes(Bytes(data, size), error)) {
        FUZZ_CHECK(GlobeMesh.vertex_count >= 0 && GlobeMesh.vertex_count <= GLOBE_CAPACITY);
        FUZZ_CHECK(GlobeMesh.face_count >= 0 && GlobeMesh.face_count <= GLOBE_CAPACITY);
        for (int i = 1; i <= GlobeMesh.vertex_count; ++i)
            for (int c = 1; c <= 3; ++c) FUZZ_CHECK(std::fabs(GlobeMesh.vertices[i][c]) <= 1e6);
        for (int i = 1; i <= GlobeMesh.face_count; ++i) {
            // Column 1 of a face holds its corner count, and the corners follow in columns 2
            // onward. For example, a triangle uses columns 2 to 4.
            const int corners = int(GlobeMesh.faces[i][1]);
            FUZZ_CHECK(corners == 3 || corners == 4);
            for (int c = 2; c < 2 + corners; ++c) {
                const double v = GlobeMesh.faces[i][c];
                // Face corners are vertex numbers counted from 0, so they must lie in [0,
                // vertex_count), while the vertex rows above are read from 1.
                FUZZ_CHECK(v >= 0 && v < GlobeMesh.vertex_count);
            }
        }
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
