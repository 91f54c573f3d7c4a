// imagegen: draws the pictures shown for a clicked body, 320 × 320 pixels on
// black: 1.jpg … 8.jpg the planets Mercury … Neptune, 9.jpg Pluto and Q.jpg
// a generic small body (an irregular grey rock).
//
// Each globe is rendered pixel by pixel as a sphere seen from far away: the
// pixel's point on the sphere gives latitude, longitude and a 3-D position
// for procedural noise, the surface colour comes from the body's own rule,
// and the light falls from the upper left.
//
// Usage: imagegen <folder>   (runs with QT_QPA_PLATFORM=offscreen)
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int kSize = 320;
constexpr double kCentre = kSize / 2.0;
// The bodies were laid out on a 105-pixel picture; sizes in pixels scale with it.
constexpr double kScale = kSize / 105.0;
const double kPi = 4 * std::atan(1.0);

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Value noise on a 3-D lattice, smoothly interpolated, and its sum over
// octaves; values about 0..1.
double Hash(int x, int y, int z, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u +
                 uint32_t(seed) * 1274126177u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h ^ (h >> 16)) / 4294967295.0;
}

double Noise(double x, double y, double z, int seed)
{
    const int xi = int(std::floor(x)), yi = int(std::floor(y)), zi = int(std::floor(z));
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double fx = s(x - xi), fy = s(y - yi), fz = s(z - zi);
    double v[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) v[a][b][c] = Hash(xi + a, yi + b, zi + c, seed);
    auto lerp = [](double p, double q, double t) { return p + (q - p) * t; };
    return lerp(lerp(lerp(v[0][0][0], v[1][0][0], fx), lerp(v[0][1][0], v[1][1][0], fx), fy),
                lerp(lerp(v[0][0][1], v[1][0][1], fx), lerp(v[0][1][1], v[1][1][1], fx), fy), fz);
}

double Fbm(double x, double y, double z, int seed, int octaves = 4)
{
    double sum = 0, amp = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(x, y, z, seed + o);
        total += amp;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
        amp *= 0.5;
    }
    return sum / total;
}

// A point of the globe: position on the unit sphere (x right, y up, z toward
// the viewer, after the globe's own turn), latitude and longitude in degrees.
struct Surface {
    double x, y, z, lat, lon;
};

using Painter = std::function<Rgb(const Surface &)>;

// Craters: darker floors with a bright rim, at given latitude, longitude and
// angular radius (degrees).
struct Crater {
    double lat, lon, radius;
};

double AngleBetween(const Surface &s, double lat, double lon)
{
    const double d2r = kPi / 180;
    const double c = std::sin(s.lat * d2r) * std::sin(lat * d2r) +
                     std::cos(s.lat * d2r) * std::cos(lat * d2r) * std::cos((s.lon - lon) * d2r);
    return std::acos(std::clamp(c, -1.0, 1.0)) / d2r;
}

Rgb ApplyCraters(Rgb base, const Surface &s, const std::vector<Crater> &craters)
{
    for (const Crater &c : craters) {
        const double d = AngleBetween(s, c.lat, c.lon) / c.radius;
        if (d < 0.8) base = Mix(base, {base.r * 0.7, base.g * 0.7, base.b * 0.7}, 1.0);
        else if (d < 1.05) base = Mix(base, {base.r * 1.25, base.g * 1.25, base.b * 1.25}, 1.0);
    }
    return base;
}

std::vector<Crater> RandomCraters(int count, int seed, double minR, double maxR)
{
    std::vector<Crater> craters;
    for (int i = 0; i < count; ++i) {
        craters.push_back({std::asin(2 * Hash(i, 1, 0, seed) - 1) * 180 / kPi,
                           Hash(i, 2, 0, seed) * 360 - 180,
                           minR + (maxR - minR) * std::pow(Hash(i, 3, 0, seed), 2)});
    }
    return craters;
}

// Renders a globe of the given radius (pixels) with a tilt of its axis
// toward the viewer (degrees) into image; extra (optional) may overwrite a
// pixel before the globe, given its position relative to the centre, and
// returns false to leave it to the globe.
void RenderGlobe(QImage &image, double radius, double tiltDeg, const Painter &paint)
{
    const double tilt = tiltDeg * kPi / 180;
    const double lx = -0.55, ly = 0.45, lz = 0.70;  // light from the upper left, in front
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            // Four samples per pixel smooth the edge of the disc.
            double r = 0, g = 0, b = 0;
            int inside = 0;
            for (int k = 0; k < 4; ++k) {
                const double sx = (px + 0.25 + 0.5 * (k & 1) - kCentre) / radius;
                const double sy = -(py + 0.25 + 0.5 * (k >> 1) - kCentre) / radius;
                const double rr = sx * sx + sy * sy;
                if (rr >= 1) continue;
                const double sz = std::sqrt(1 - rr);
                // Undo the tilt to find the point in the globe's own frame.
                const double gy = sy * std::cos(tilt) + sz * std::sin(tilt);
                const double gz = -sy * std::sin(tilt) + sz * std::cos(tilt);
                Surface s{sx, gy, gz, std::asin(std::clamp(gy, -1.0, 1.0)) * 180 / kPi,
                          std::atan2(sx, gz) * 180 / kPi};
                const Rgb c = paint(s);
                const double light = std::max(0.0, sx * lx + sy * ly + sz * lz);
                const double shade = 0.12 + 0.95 * std::pow(light, 0.8);
                r += c.r * shade;
                g += c.g * shade;
                b += c.b * shade;
                ++inside;
            }
            if (!inside) continue;
            const QColor old = image.pixelColor(px, py);
            const double f = inside / 4.0;
            auto chan = [&](double v, int o) { return std::clamp(int(v / inside * 255 * f + o * (1 - f)), 0, 255); };
            image.setPixelColor(px, py, QColor(chan(r, old.red()), chan(g, old.green()), chan(b, old.blue())));
        }
    }
}

QImage Blank()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QImage Mercury()
{
    QImage image = Blank();
    const auto craters = RandomCraters(70, 11, 2, 14);
    RenderGlobe(image, 46 * kScale, 0, [&](const Surface &s) {
        const double n = Fbm(s.x * 4, s.y * 4, s.z * 4, 3);
        const Rgb base = Mix({0.42, 0.40, 0.38}, {0.70, 0.68, 0.65}, n * 1.3 - 0.1);
        return ApplyCraters(base, s, craters);
    });
    return image;
}

QImage Venus()
{
    QImage image = Blank();
    RenderGlobe(image, 47 * kScale, 0, [](const Surface &s) {
        const double swirl = Fbm(s.x * 2 + s.lat / 25, s.y * 6, s.z * 2, 5);
        return Mix({0.93, 0.86, 0.62}, {0.99, 0.96, 0.82}, swirl * 1.4 - 0.2);
    });
    return image;
}

QImage Earth()
{
    QImage image = Blank();
    RenderGlobe(image, 47 * kScale, 15, [](const Surface &s) {
        const double land = Fbm(s.x * 2.2, s.y * 2.2, s.z * 2.2, 21, 5);
        const double cloud = Fbm(s.x * 3 + 7, s.y * 7, s.z * 3, 41, 5);
        Rgb c = land > 0.53 ? Mix({0.20, 0.50, 0.18}, {0.55, 0.42, 0.22}, (land - 0.53) * 7)
                            : Mix({0.04, 0.16, 0.50}, {0.10, 0.32, 0.72}, land * 1.8);
        if (std::fabs(s.lat) > 72) c = {0.95, 0.96, 0.98};  // ice caps
        return Mix(c, {1, 1, 1}, (cloud - 0.55) * 3.5);
    });
    return image;
}

QImage Mars()
{
    QImage image = Blank();
    const auto craters = RandomCraters(12, 31, 2, 7);
    RenderGlobe(image, 46 * kScale, 20, [&](const Surface &s) {
        const double n = Fbm(s.x * 3, s.y * 3, s.z * 3, 7, 5);
        Rgb c = Mix({0.50, 0.20, 0.10}, {0.85, 0.42, 0.22}, n * 1.7 - 0.3);
        c = ApplyCraters(c, s, craters);
        if (s.lat > 78) c = {0.95, 0.93, 0.92};
        return c;
    });
    return image;
}

QImage Jupiter()
{
    QImage image = Blank();
    RenderGlobe(image, 48 * kScale, 0, [](const Surface &s) {
        const double wobble = (Fbm(s.x * 5, s.y * 2, s.z * 5, 13) - 0.5) * 10;
        const double lat = s.lat + wobble;
        const double band = 0.5 + 0.5 * std::sin(lat * 0.32);
        Rgb c = Mix({0.62, 0.45, 0.32}, {0.96, 0.90, 0.80}, band);
        // The Great Red Spot, an oval south of the equator.
        const double dx = (s.lon - 25) / 16, dy = (s.lat + 22) / 7;
        const double spot = dx * dx + dy * dy;
        if (spot < 1) c = Mix({0.80, 0.30, 0.18}, c, spot * spot);
        return c;
    });
    return image;
}

QImage Saturn()
{
    QImage image = Blank();
    const double radius = 22.5 * kScale, tiltDeg = 22;
    const double tilt = tiltDeg * kPi / 180;
    // The rings lie in the equator plane: seen tilted, the far half is
    // hidden by the globe and the near half crosses it.
    auto ringColour = [](double d) -> std::pair<bool, Rgb> {
        if (d < 1.25 || d > 2.25) return {false, {}};
        if (d > 1.93 && d < 2.0) return {false, {}};  // the dark division
        const double t = (d - 1.25) / 1.0;
        return {true, Mix({0.55, 0.48, 0.38}, {0.93, 0.86, 0.70}, 0.5 + 0.5 * std::sin(t * 18))};
    };
    auto drawRings = [&](bool front) {
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const double sx = (px + 0.5 - kCentre) / radius, sy = -(py + 0.5 - kCentre) / radius;
                // Ring plane through the centre, tilted: y·cos t + z·sin t = 0 in the globe frame.
                const double sz = -sy * std::cos(tilt) / std::sin(tilt);
                const double gy = sy * std::cos(tilt) + sz * std::sin(tilt);
                const double gz = -sy * std::sin(tilt) + sz * std::cos(tilt);
                (void)gy;
                const double d = std::sqrt(sx * sx + gz * gz);
                const auto [hit, c] = ringColour(d);
                if (!hit) continue;
                const bool onDisc = sx * sx + sy * sy < 1;
                const bool inFront = !onDisc || sz > std::sqrt(std::max(0.0, 1 - sx * sx - sy * sy));
                if (inFront != front) continue;
                if (!front && onDisc) continue;
                image.setPixelColor(px, py, QColor(int(c.r * 230), int(c.g * 230), int(c.b * 230)));
            }
    };
    drawRings(false);
    RenderGlobe(image, radius, tiltDeg, [](const Surface &s) {
        const double band = 0.5 + 0.5 * std::sin(s.lat * 0.25 + (Fbm(s.x * 4, s.y, s.z * 4, 17) - 0.5) * 2);
        return Mix({0.78, 0.66, 0.42}, {0.95, 0.88, 0.66}, band);
    });
    drawRings(true);
    return image;
}

QImage Uranus()
{
    QImage image = Blank();
    RenderGlobe(image, 44 * kScale, 60, [](const Surface &s) {
        const double n = Fbm(s.x * 2, s.y * 5, s.z * 2, 23);
        return Mix({0.52, 0.82, 0.86}, {0.70, 0.93, 0.95}, n + std::fabs(s.lat) / 200);
    });
    return image;
}

QImage Neptune()
{
    QImage image = Blank();
    RenderGlobe(image, 44 * kScale, 0, [](const Surface &s) {
        const double band = 0.5 + 0.5 * std::sin(s.lat * 0.2 + Fbm(s.x * 3, s.y * 3, s.z * 3, 29));
        Rgb c = Mix({0.12, 0.25, 0.75}, {0.28, 0.45, 0.92}, band);
        const double dx = (s.lon + 20) / 14, dy = (s.lat + 20) / 7;  // the dark spot
        if (dx * dx + dy * dy < 1) c = Mix({0.05, 0.10, 0.40}, c, dx * dx + dy * dy);
        const double wisp = (s.lon - 10) / 10, wy = (s.lat + 32) / 2.5;
        if (wisp * wisp + wy * wy < 1) c = Mix({0.92, 0.95, 1.0}, c, wisp * wisp + wy * wy);
        return c;
    });
    return image;
}

QImage Pluto()
{
    QImage image = Blank();
    const auto craters = RandomCraters(10, 53, 2, 6);
    RenderGlobe(image, 45 * kScale, 0, [&](const Surface &s) {
        const double n = Fbm(s.x * 3, s.y * 3, s.z * 3, 37, 5);
        Rgb c = Mix({0.55, 0.42, 0.30}, {0.86, 0.76, 0.62}, n * 1.5 - 0.2);
        // The dark reddish region west of the heart, with a ragged edge.
        const double dx = (s.lon + 52) / 30, dy = (s.lat + 8) / 16;
        const double dark = dx * dx + dy * dy + (Fbm(s.x * 6, s.y * 6, s.z * 6, 43) - 0.5) * 0.8;
        if (dark < 1) c = Mix({0.36, 0.20, 0.14}, c, dark * dark);
        c = ApplyCraters(c, s, craters);
        // The pale heart: (u² + v² − 1)³ − u²·v³ < 0, about 35° across, facing us.
        const double u = (s.lon + 8) / 22, v = (s.lat - 8) / 22 + 0.1;
        const double h = std::pow(u * u + v * v - 1, 3) - u * u * v * v * v;
        if (h < 0) c = Mix({0.97, 0.94, 0.88}, c, 0.1);
        return c;
    });
    return image;
}

// A generic small body: a lumpy ellipsoid, grey, with craters.
QImage Asteroid()
{
    QImage image = Blank();
    const double a = 46 * kScale, b = 27 * kScale, turn = 0.5;  // semi-axes (pixels) and the long axis's angle
    const auto craters = RandomCraters(25, 71, 4, 16);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            const double x = px + 0.5 - kCentre, y = -(py + 0.5 - kCentre);
            const double u = (x * std::cos(turn) + y * std::sin(turn)) / a;
            const double v = (-x * std::sin(turn) + y * std::cos(turn)) / b;
            const double angle = std::atan2(v, u);
            const double bump = 1 + 0.12 * std::sin(3 * angle + 1) + 0.08 * std::sin(5 * angle) +
                                0.10 * (Noise(std::cos(angle) * 3, std::sin(angle) * 3, 0, 91) - 0.5);
            const double rr = (u * u + v * v) / (bump * bump);
            if (rr >= 1) continue;
            const double w = std::sqrt(1 - rr);
            // Normal of the ellipsoid, roughened by noise.
            double nx = u / a, ny = v / b, nz = w / (20 * kScale);
            const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len;
            ny /= len;
            nz /= len;
            const double mx = nx * std::cos(turn) - ny * std::sin(turn);
            const double my = nx * std::sin(turn) + ny * std::cos(turn);
            const double rough = (Fbm(u * 5, v * 5, w * 5, 61) - 0.5) * 0.6;
            const double light = std::max(0.0, -0.6 * mx + 0.5 * my + 0.62 * nz + rough);
            Surface s{u, v, w, std::asin(std::clamp(v, -1.0, 1.0)) * 180 / kPi, std::atan2(u, w) * 180 / kPi};
            Rgb c = Mix({0.35, 0.34, 0.33}, {0.62, 0.61, 0.59}, Fbm(u * 6, v * 6, w * 6, 67) * 1.4 - 0.2);
            c = ApplyCraters(c, s, craters);
            const double shade = 0.10 + 0.95 * light;
            image.setPixelColor(px, py, QColor(std::clamp(int(c.r * shade * 255), 0, 255),
                                               std::clamp(int(c.g * shade * 255), 0, 255),
                                               std::clamp(int(c.b * shade * 255), 0, 255)));
        }
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagegen <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char *, QImage (*)()> pictures[] = {
        {"1.jpg", Mercury}, {"2.jpg", Venus},  {"3.jpg", Earth},   {"4.jpg", Mars},
        {"5.jpg", Jupiter}, {"6.jpg", Saturn}, {"7.jpg", Uranus},  {"8.jpg", Neptune},
        {"9.jpg", Pluto},   {"Q.jpg", Asteroid},
    };
    for (const auto &[name, draw] : pictures) {
        const QString path = folder.filePath(QLatin1String(name));
        if (!draw().save(path, "JPG", 92)) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
