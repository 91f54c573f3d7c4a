// The planets of the precise ephemeris as Chebyshev pieces fitted to the
// planetary theory (core/planettheory.h), for the searches that ask for the
// same planets at thousands of instants: the forecast and the finder.
//
// Each planet is cut into pieces of fixed length on one lattice of instants
// counted from J2000 (Mercury 16 days, Venus 64, the Earth 32, Mars 128,
// Jupiter and Saturn 256, Uranus and Neptune 512). A piece is the polynomial
// through the theory's positions at its Chebyshev points; the Earth's piece
// also matches the theory's velocities there, which the Earth's theory gives
// as the exact rate of its positions (the other planets' theory gives
// velocities that are not, so their pieces take positions alone). Every piece
// stays within 10⁻⁸ AU of the theory (the tests check this over the years of
// the precise ephemeris and at both ends); the theory's own error is a
// thousand times larger.
//
// The pieces are built a block of 1024 days at a time, when a search first
// reaches the block, and kept in one table that every thread reads: a block
// is never changed once published. Because the lattice is fixed, a position
// read from the table is the same whether its block was built by this search
// or an earlier one. The table keeps at most some 24 MB; the blocks least
// recently asked for are dropped first (built again if asked for again).
//
// The Earth's theory costs some fifty times another planet's, so the build
// writes the Earth's blocks over all the years to a file of pieces
// (WritePlanetPiecesFile, by the same code that fits them here), installed
// with the data. A block the table needs is read from that file when it is
// there, matches this build's cut and fit, and passes its checksum and a
// check of one point against the theory; otherwise it is fitted as before.
// Either way its numbers are the same to the last bit.
//
// Frame, units and instants as in core/planettheory.h: heliocentric, the
// program's axes, AU, Terrestrial Time Julian Days.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct PlanetBlock;

// A reader of planet k's pieces for one search (one thread): it holds the
// block it read last, so that reading on within that block takes no lock.
class PlanetTableReader {
public:
    explicit PlanetTableReader(int k);
    ~PlanetTableReader();
    // Position (AU) of the planet at TT Julian Day tt; false outside the
    // years of the precise ephemeris (as PrecisePlanetTT) or for k outside 1..8.
    bool at(double tt, double pos[3]);

private:
    int k_;
    long index_;
    std::shared_ptr<const PlanetBlock> block_;
};

// Bytes held by the table.
size_t PlanetTableBytes();

// Drops every block (the next reading builds them again).
void ForgetPlanetTable();

// Whether the forecast and the finder read the planets from the table (the
// default) or ask the theory at every instant: for the benchmarks, which
// time both in the same run.
void SetPlanetTableUsed(bool used);
bool PlanetTableUsed();

// Writes every block of planet k over the years of the precise ephemeris to
// `path`, as the table reads them back. False when it cannot be written.
bool WritePlanetPiecesFile(const std::string &path, int k);

// The name of the file of pieces the table looks for: beside the program,
// in the installed data folder, then in the working folder.
extern const char *const kPlanetPiecesFileName;

// Reads the pieces from `path` from now on (empty: from no file) instead of
// looking for the file; forgets the table. For the tests and benchmarks.
void SetPlanetPiecesFile(const std::string &path);

// Blocks taken from the file of pieces since the process started.
long PlanetBlocksFromFile();
