// Writes the file of the Earth's pieces that the planet table reads.
#include "core/planettable.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: planetpieces <output file>\n");
        return 2;
    }
    // Written under another name and renamed, so that a stopped build
    // leaves no partial file.
    const std::string path = argv[1], part = path + ".part";
    if (!WritePlanetPiecesFile(part, 3) || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        std::fprintf(stderr, "planetpieces: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
