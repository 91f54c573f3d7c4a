#include "core/planettable.h"

#include "core/constants.h"
#include "core/planettheory.h"
#include "core/programplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

// One block of one planet: its pieces' coefficients, three coordinates of
// `terms` numbers per piece.
struct PlanetBlock {
    double first = 0;  // TT Julian Day of the block's start
    std::vector<double> coef;
};

namespace {

const double kBlockDays = 1024;
const size_t kKeepBytes = 24u << 20;

// How planet k is cut: the length of a piece (days, dividing the block),
// the number of its Chebyshev points, and whether the velocities count too.
struct Cut {
    double days;
    int points;
    bool velocities;
};
// Lengths and points chosen so that a piece stays within a few 10⁻⁹ AU of
// the theory; the Earth (whose theory costs some hundred times the other
// planets') takes its velocities too, which halves the calls that the
// wobble the Moon gives it needs.
const Cut kCut[9] = {{0, 0, false},    {16, 12, false},  {64, 14, false},  {32, 9, true},   {128, 12, false},
                     {256, 12, false}, {256, 12, false}, {512, 12, false}, {512, 12, false}};

int Terms(const Cut &c) { return c.velocities ? 2 * c.points : c.points; }

// Chebyshev T_j and its derivative at x, j = 0 .. n − 1.
void ChebyshevRow(double x, int n, double *t, double *d)
{
    for (int j = 0; j < n; ++j) {
        if (j == 0) {
            t[j] = 1;
            d[j] = 0;
        } else if (j == 1) {
            t[j] = x;
            d[j] = 1;
        } else {
            t[j] = 2 * x * t[j - 1] - t[j - 2];
            d[j] = 2 * t[j - 1] + 2 * x * d[j - 1] - d[j - 2];
        }
    }
}

// The fit of one cut: the points (x in −1..1) and the matrix that turns
// the values there into the coefficients.
struct Fit {
    std::vector<double> x;
    std::vector<double> solve;  // terms × terms, row by row
    int terms = 0;

    explicit Fit(const Cut &c) : terms(Terms(c))
    {
        const int m = c.points, n = terms;
        x.resize(static_cast<size_t>(m));
        solve.assign(static_cast<size_t>(n * n), 0.0);
        if (!c.velocities) {
            // Positions alone at the roots of T_m: the discrete cosine sums.
            for (int i = 0; i < m; ++i) x[static_cast<size_t>(i)] = std::cos(M_PI * (i + 0.5) / m);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < m; ++i)
                    solve[static_cast<size_t>(j * n + i)] =
                        (j == 0 ? 1.0 : 2.0) / m * std::cos(M_PI * j * (i + 0.5) / m);
            return;
        }
        // Positions and velocities at the extrema of T_(m−1), both ends
        // included (shared with the neighbouring pieces): the Hermite
        // polynomial of degree 2m − 1, from the inverse of its system.
        for (int i = 0; i < m; ++i) x[static_cast<size_t>(i)] = std::cos(M_PI * i / (m - 1));
        x.front() = 1;
        x.back() = -1;
        std::vector<double> a(static_cast<size_t>(n * 2 * n), 0.0);
        auto at = [&](int r, int col) -> double & { return a[static_cast<size_t>(r * 2 * n + col)]; };
        std::vector<double> t(static_cast<size_t>(n)), d(static_cast<size_t>(n));
        for (int i = 0; i < m; ++i) {
            ChebyshevRow(x[static_cast<size_t>(i)], n, t.data(), d.data());
            for (int j = 0; j < n; ++j) {
                at(i, j) = t[static_cast<size_t>(j)];
                at(m + i, j) = d[static_cast<size_t>(j)];
            }
        }
        for (int r = 0; r < n; ++r) at(r, n + r) = 1;
        for (int col = 0; col < n; ++col) {
            int p = col;
            for (int r = col + 1; r < n; ++r)
                if (std::fabs(at(r, col)) > std::fabs(at(p, col))) p = r;
            for (int q = 0; q < 2 * n; ++q) std::swap(at(col, q), at(p, q));
            const double pivot = at(col, col);
            for (int q = 0; q < 2 * n; ++q) at(col, q) /= pivot;
            for (int r = 0; r < n; ++r) {
                const double f = at(r, col);
                if (r == col || f == 0) continue;
                for (int q = 0; q < 2 * n; ++q) at(r, q) -= f * at(col, q);
            }
        }
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col) solve[static_cast<size_t>(r * n + col)] = at(r, n + col);
    }
};

const Fit &FitOf(int k)
{
    static const std::vector<Fit> fits = [] {
        std::vector<Fit> f;
        for (int j = 0; j <= 8; ++j) f.emplace_back(j == 0 ? Cut{1, 2, false} : kCut[j]);
        return f;
    }();
    return fits[static_cast<size_t>(k)];
}

std::shared_ptr<const PlanetBlock> BuildBlock(int k, long index)
{
    const Cut &c = kCut[k];
    const Fit &fit = FitOf(k);
    const int m = c.points, n = fit.terms;
    const int pieces = static_cast<int>(kBlockDays / c.days);
    auto block = std::make_shared<PlanetBlock>();
    block->first = J2000_JD + static_cast<double>(index) * kBlockDays;
    block->coef.assign(static_cast<size_t>(pieces * 3 * n), 0.0);
    std::vector<double> value(static_cast<size_t>(3 * n));
    // The Earth's pieces share their ends: the start of a piece is the end
    // of the one before, whose theory values are kept for it.
    double shared_t = NAN, shared_pos[3] = {0, 0, 0}, shared_vel[3] = {0, 0, 0};
    for (int p = 0; p < pieces; ++p) {
        const double t0 = block->first + p * c.days;
        double end_t = NAN, end_pos[3] = {0, 0, 0}, end_vel[3] = {0, 0, 0};
        for (int i = 0; i < m; ++i) {
            const double t = t0 + c.days * (1 + fit.x[static_cast<size_t>(i)]) / 2;
            double pos[3], vel[3];
            if (t == shared_t) {
                std::copy(shared_pos, shared_pos + 3, pos);
                std::copy(shared_vel, shared_vel + 3, vel);
            } else {
                PlanetTheoryTT(k, t, pos, vel);
            }
            for (int r = 0; r < 3; ++r) {
                value[static_cast<size_t>(r * n + i)] = pos[r];
                // Velocities per unit of x.
                if (c.velocities) value[static_cast<size_t>(r * n + m + i)] = vel[r] * c.days / 2;
            }
            if (i == 0) {
                end_t = t;
                std::copy(pos, pos + 3, end_pos);
                std::copy(vel, vel + 3, end_vel);
            }
        }
        shared_t = end_t;
        std::copy(end_pos, end_pos + 3, shared_pos);
        std::copy(end_vel, end_vel + 3, shared_vel);
        double *out = &block->coef[static_cast<size_t>(p * 3 * n)];
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < n; ++j) {
                double s = 0;
                for (int q = 0; q < n; ++q)
                    s += fit.solve[static_cast<size_t>(j * n + q)] * value[static_cast<size_t>(r * n + q)];
                out[r * n + j] = s;
            }
    }
    return block;
}

// Position at tt from a block of planet k's pieces.
void Evaluate(int k, const PlanetBlock &block, double tt, double pos[3])
{
    const Cut &c = kCut[k];
    const int n = Terms(c);
    const int pieces = static_cast<int>(kBlockDays / c.days);
    const double u = (tt - block.first) / c.days;
    const int p = std::max(0, std::min(pieces - 1, static_cast<int>(std::floor(u))));
    const double x = 2 * (u - p) - 1;
    const double *coef = &block.coef[static_cast<size_t>(p * 3 * n)];
    // Clenshaw's sum of each coordinate.
    for (int r = 0; r < 3; ++r) {
        const double *cr = coef + r * n;
        double b1 = 0, b2 = 0;
        for (int j = n - 1; j >= 1; --j) {
            const double b0 = 2 * x * b1 - b2 + cr[j];
            b2 = b1;
            b1 = b0;
        }
        pos[r] = x * b1 - b2 + cr[0];
    }
}

// The blocks of the precise years.
long FirstBlock() { return static_cast<long>(std::floor((PRECISE_FIRST_TT - J2000_JD) / kBlockDays)); }
long LastBlock() { return static_cast<long>(std::floor((PRECISE_LAST_TT - J2000_JD) / kBlockDays)); }

// FNV-1a over bytes.
uint64_t Hash(const void *data, size_t size, uint64_t h = 1469598103934665603ull)
{
    const unsigned char *b = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// The file of pieces: a header that names the planet, its cut, the fit (by
// a hash of its points and matrix, so a changed fit makes the file
// unusable), the blocks it holds, and a hash of all that; then each block's
// coefficients followed by their hash.
const char kMagic[8] = {'P', 'L', 'V', 'P', 'C', 'S', '\0', '\1'};
const uint32_t kFormat = 1;

struct Header {
    char magic[8];
    uint32_t format;
    uint32_t planet;
    double pieceDays;
    double blockDays;
    uint32_t points;
    uint32_t terms;
    int64_t firstBlock;
    int64_t blocks;
    uint64_t fit;
    uint64_t check;
};

uint64_t FitHash(int k)
{
    const Fit &fit = FitOf(k);
    uint64_t h = Hash(fit.x.data(), fit.x.size() * sizeof(double));
    return Hash(fit.solve.data(), fit.solve.size() * sizeof(double), h);
}

Header HeaderFor(int k)
{
    Header h;
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.planet = static_cast<uint32_t>(k);
    h.pieceDays = kCut[k].days;
    h.blockDays = kBlockDays;
    h.points = static_cast<uint32_t>(kCut[k].points);
    h.terms = static_cast<uint32_t>(Terms(kCut[k]));
    h.firstBlock = FirstBlock();
    h.blocks = LastBlock() - FirstBlock() + 1;
    h.fit = FitHash(k);
    h.check = Hash(&h, offsetof(Header, check));
    return h;
}

size_t CoefCount(int k)
{
    return static_cast<size_t>(kBlockDays / kCut[k].days) * 3 * static_cast<size_t>(Terms(kCut[k]));
}

// An open file of pieces whose header matches this build.
struct PiecesFile {
    int fd = -1;
    int planet = 0;
    ~PiecesFile()
    {
        if (fd >= 0) ::close(fd);
    }
};

std::shared_ptr<PiecesFile> OpenPieces(const std::string &path)
{
    if (path.empty()) return nullptr;
    auto file = std::make_shared<PiecesFile>();
    file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file->fd < 0) return nullptr;
    Header h;
    if (::pread(file->fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.planet < 1 || h.planet > 8) return nullptr;
    const int k = static_cast<int>(h.planet);
    const Header want = HeaderFor(k);
    if (std::memcmp(&h, &want, sizeof h) != 0) return nullptr;
    const off_t size = ::lseek(file->fd, 0, SEEK_END);
    const size_t blockBytes = CoefCount(k) * sizeof(double) + sizeof(uint64_t);
    if (size != static_cast<off_t>(sizeof h + static_cast<size_t>(h.blocks) * blockBytes)) return nullptr;
    file->planet = k;
    return file;
}

// The file looked for at the first reading.
std::string FoundPiecesFile()
{
    QStringList folders;
    const QString program = ProgramFolder();
    if (!program.isEmpty()) folders << program;
    const QString data = InstalledDataFolderOf(program);
    if (!data.isEmpty()) folders << data;
    folders << QDir::currentPath();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(kPlanetPiecesFileName));
        if (QFileInfo(path).isFile()) return QFile::encodeName(path).toStdString();
    }
    return std::string();
}

std::atomic<long> g_fromFile{0};

// Block `index` of planet k from the file, or null when the file does not
// hold it or it fails its checks.
std::shared_ptr<const PlanetBlock> ReadBlock(const PiecesFile &file, int k, long index)
{
    if (file.planet != k || index < FirstBlock() || index > LastBlock()) return nullptr;
    const size_t count = CoefCount(k);
    const size_t blockBytes = count * sizeof(double) + sizeof(uint64_t);
    auto block = std::make_shared<PlanetBlock>();
    block->first = J2000_JD + static_cast<double>(index) * kBlockDays;
    block->coef.resize(count);
    const off_t at = static_cast<off_t>(sizeof(Header) + static_cast<size_t>(index - FirstBlock()) * blockBytes);
    uint64_t stored = 0;
    if (::pread(file.fd, block->coef.data(), count * sizeof(double), at) !=
        static_cast<ssize_t>(count * sizeof(double)))
        return nullptr;
    if (::pread(file.fd, &stored, sizeof stored, at + static_cast<off_t>(count * sizeof(double))) !=
        static_cast<ssize_t>(sizeof stored))
        return nullptr;
    if (Hash(block->coef.data(), count * sizeof(double)) != stored) return nullptr;
    // One point of the block against the theory: a point inside the first
    // piece, within the pieces' bound.
    const double tt = std::max(PRECISE_FIRST_TT, std::min(PRECISE_LAST_TT, block->first + kCut[k].days * 0.37));
    double fitted[3], theory[3], vel[3];
    Evaluate(k, *block, tt, fitted);
    PlanetTheoryTT(k, tt, theory, vel);
    for (int r = 0; r < 3; ++r)
        if (!(std::fabs(fitted[r] - theory[r]) <= 1e-8)) return nullptr;
    ++g_fromFile;
    return block;
}

// The table every search reads.
struct Table {
    struct Entry {
        std::shared_ptr<const PlanetBlock> block;
        uint64_t used = 0;
    };
    std::mutex mutex;
    std::map<std::pair<int, long>, Entry> blocks;
    size_t bytes = 0;
    uint64_t clock = 0;
    // The file of pieces: looked for at the first block needed.
    bool looked = false;
    std::shared_ptr<PiecesFile> file;
};

Table &TheTable()
{
    static Table table;
    return table;
}

size_t BytesOf(const PlanetBlock &b) { return sizeof(PlanetBlock) + b.coef.capacity() * sizeof(double); }

std::shared_ptr<const PlanetBlock> BlockFor(int k, long index)
{
    Table &table = TheTable();
    const std::pair<int, long> key{k, index};
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.blocks.find(key);
        if (it != table.blocks.end()) {
            it->second.used = ++table.clock;
            return it->second.block;
        }
    }
    std::shared_ptr<PiecesFile> file;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        if (!table.looked) {
            table.looked = true;
            table.file = OpenPieces(FoundPiecesFile());
        }
        file = table.file;
    }
    // Read or built outside the lock: two threads may build the same block,
    // and both get the same numbers.
    std::shared_ptr<const PlanetBlock> built = file ? ReadBlock(*file, k, index) : nullptr;
    if (!built) built = BuildBlock(k, index);
    std::lock_guard<std::mutex> lock(table.mutex);
    auto [it, inserted] = table.blocks.emplace(key, Table::Entry{built, 0});
    it->second.used = ++table.clock;
    if (!inserted) return it->second.block;
    table.bytes += BytesOf(*built);
    while (table.bytes > kKeepBytes && table.blocks.size() > 1) {
        auto oldest = table.blocks.end();
        for (auto j = table.blocks.begin(); j != table.blocks.end(); ++j)
            if (j != it && (oldest == table.blocks.end() || j->second.used < oldest->second.used)) oldest = j;
        if (oldest == table.blocks.end()) break;
        table.bytes -= BytesOf(*oldest->second.block);
        table.blocks.erase(oldest);
    }
    return built;
}

std::atomic<bool> &Used()
{
    static std::atomic<bool> used{true};
    return used;
}

}  // namespace

PlanetTableReader::PlanetTableReader(int k) : k_(k), index_(0) {}

PlanetTableReader::~PlanetTableReader() = default;

bool PlanetTableReader::at(double tt, double pos[3])
{
    if (k_ < 1 || k_ > 8 || !(tt >= PRECISE_FIRST_TT && tt <= PRECISE_LAST_TT)) return false;
    const long index = static_cast<long>(std::floor((tt - J2000_JD) / kBlockDays));
    if (!block_ || index != index_) {
        block_ = BlockFor(k_, index);
        index_ = index;
    }
    Evaluate(k_, *block_, tt, pos);
    return true;
}

size_t PlanetTableBytes()
{
    Table &table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.bytes;
}

void ForgetPlanetTable()
{
    Table &table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.blocks.clear();
    table.bytes = 0;
}

void SetPlanetTableUsed(bool used) { Used().store(used); }

bool PlanetTableUsed() { return Used().load(); }

const char *const kPlanetPiecesFileName = "earth-pieces.bin";

bool WritePlanetPiecesFile(const std::string &path, int k)
{
    if (k < 1 || k > 8) return false;
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const Header h = HeaderFor(k);
    bool ok = std::fwrite(&h, sizeof h, 1, out) == 1;
    for (long index = FirstBlock(); ok && index <= LastBlock(); ++index) {
        const std::shared_ptr<const PlanetBlock> block = BuildBlock(k, index);
        const uint64_t hash = Hash(block->coef.data(), block->coef.size() * sizeof(double));
        ok = std::fwrite(block->coef.data(), sizeof(double), block->coef.size(), out) == block->coef.size() &&
            std::fwrite(&hash, sizeof hash, 1, out) == 1;
    }
    return std::fclose(out) == 0 && ok;
}

void SetPlanetPiecesFile(const std::string &path)
{
    std::shared_ptr<PiecesFile> file = OpenPieces(path);
    Table &table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.blocks.clear();
    table.bytes = 0;
    table.looked = true;
    table.file = file;
}

long PlanetBlocksFromFile() { return g_fromFile.load(); }
