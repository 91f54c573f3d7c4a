// imagegen: renders the pictures shown for a clicked body, 320 × 320 pixels
// on black, from maps of the bodies' surfaces: 1.jpg … 8.jpg the planets
// Mercury … Neptune, 9.jpg Pluto and Q.jpg a generic small body (an
// irregular rock coloured by the map of the asteroid Gaspra).
//
// Each globe is rendered pixel by pixel as a sphere seen from far away: the
// pixel's point on the sphere gives latitude and longitude, the surface
// colour is read from the body's map there, and the light falls from the
// upper left.
//
// The maps come from Debian's packages xplanet-images (the Earth) and
// openuniverse-common (the others); see tools/make_images.sh. The build
// never runs this tool: the pictures it writes are kept in data/images.
//
// Usage: imagegen <folder> [--root <folder holding usr/share>]
//        (runs with QT_QPA_PLATFORM=offscreen)
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
    uint32_t h =
        uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(z) * 2147483647u + uint32_t(seed) * 1274126177u;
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
                Surface s{sx, gy, gz, std::asin(std::clamp(gy, -1.0, 1.0)) * 180 / kPi, std::atan2(sx, gz) * 180 / kPi};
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

// An equirectangular map of a body's surface: longitude −180°..180° from
// left to right, latitude 90°..−90° from top to bottom.
struct SurfaceMap {
    QImage image;

    // Colour at latitude and longitude (degrees), bilinear between the
    // map's pixels, wrapping around in longitude.
    Rgb at(double lat, double lon) const
    {
        const int w = image.width(), h = image.height();
        const double u = (std::fmod(lon + 180 + 3600, 360.0) / 360.0) * w - 0.5;
        const double v = std::clamp((90 - lat) / 180.0 * h - 0.5, 0.0, h - 1.0);
        const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
        const double fx = u - x0, fy = v - y0;
        auto px = [&](int x, int y) {
            const QRgb c = image.pixel(((x % w) + w) % w, std::clamp(y, 0, h - 1));
            return Rgb{qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0};
        };
        const Rgb top = Mix(px(x0, y0), px(x0 + 1, y0), fx);
        const Rgb bottom = Mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx);
        return Mix(top, bottom, fy);
    }
};

// The globe coloured by its map, the longitude centre_lon facing the viewer.
Painter MapPainter(const SurfaceMap &map, double centre_lon)
{
    return [&map, centre_lon](const Surface &s) { return map.at(s.lat, s.lon + centre_lon); };
}

QImage Globe(const SurfaceMap &map, double radiusPx, double tiltDeg, double centre_lon)
{
    QImage image = Blank();
    RenderGlobe(image, radiusPx, tiltDeg, MapPainter(map, centre_lon));
    return image;
}

// Saturn with its rings: the globe from its map, the B and A rings (1.53 to
// 2.27 Saturn radii) from a radial strip of the rings' brightness, inner edge
// on the left, tinted pale tan.
QImage Saturn(const SurfaceMap &globe, const SurfaceMap &rings)
{
    QImage image = Blank();
    const double radius = 22.5 * kScale, tiltDeg = 22;
    const double tilt = tiltDeg * kPi / 180;
    const double inner = 1.53, outer = 2.27;
    auto ringColour = [&](double d) -> std::pair<bool, Rgb> {
        if (d < inner || d > outer) return {false, {}};
        const Rgb b = rings.at(0, (d - inner) / (outer - inner) * 360 - 180);
        const double light = (b.r + b.g + b.b) / 3;
        if (light < 0.25) return {false, {}};  // the gaps
        return {true, Rgb{light * 0.98, light * 0.90, light * 0.74}};
    };
    // The rings lie in the equator plane: seen tilted, the far half is
    // hidden by the globe and the near half crosses it.
    auto drawRings = [&](bool front) {
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const double sx = (px + 0.5 - kCentre) / radius, sy = -(py + 0.5 - kCentre) / radius;
                // Ring plane through the centre, tilted: y·cos t + z·sin t = 0 in the globe frame.
                const double sz = -sy * std::cos(tilt) / std::sin(tilt);
                const double gz = -sy * std::sin(tilt) + sz * std::cos(tilt);
                const double d = std::sqrt(sx * sx + gz * gz);
                const auto [hit, c] = ringColour(d);
                if (!hit) continue;
                const bool onDisc = sx * sx + sy * sy < 1;
                const bool inFront = !onDisc || sz > std::sqrt(std::max(0.0, 1 - sx * sx - sy * sy));
                if (inFront != front) continue;
                if (!front && onDisc) continue;
                image.setPixelColor(px, py,
                                    QColor(std::clamp(int(c.r * 235), 0, 255), std::clamp(int(c.g * 235), 0, 255),
                                           std::clamp(int(c.b * 235), 0, 255)));
            }
    };
    drawRings(false);
    RenderGlobe(image, radius, tiltDeg, MapPainter(globe, 0));
    drawRings(true);
    return image;
}

// A generic small body: a lumpy ellipsoid coloured by an asteroid's map.
QImage Asteroid(const SurfaceMap &map)
{
    QImage image = Blank();
    const double a = 46 * kScale, b = 27 * kScale, turn = 0.5;  // semi-axes (pixels) and the long axis's angle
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
            const Rgb c = map.at(s.lat, s.lon);
            const double shade = 0.10 + 0.95 * light;
            image.setPixelColor(
                px, py,
                QColor(std::clamp(int(c.r * shade * 255), 0, 255), std::clamp(int(c.g * shade * 255), 0, 255),
                       std::clamp(int(c.b * shade * 255), 0, 255)));
        }
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString root = QStringLiteral("/");
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[1] == QLatin1String("--root")) {
        root = args[2];
        args = args.mid(0, 1);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: imagegen <folder> [--root <folder holding usr/share>]\n");
        return 2;
    }
    const QDir folder(args[0]);

    // The maps, as Debian's packages install them.
    struct Source {
        const char *key;
        const char *path;
        const char *package;
    };
    const Source sources[] = {
        {"mercury", "usr/share/openuniverse/textures/mercury.jpg", "openuniverse-common"},
        {"venus", "usr/share/openuniverse/textures/venus.jpg", "openuniverse-common"},
        {"earth", "usr/share/xplanet/images/earth.jpg", "xplanet-images"},
        {"mars", "usr/share/openuniverse/textures/mars.jpg", "openuniverse-common"},
        {"jupiter", "usr/share/openuniverse/textures/jupiter.jpg", "openuniverse-common"},
        {"saturn", "usr/share/openuniverse/textures/saturn.jpg", "openuniverse-common"},
        {"rings", "usr/share/openuniverse/textures/rings.jpg", "openuniverse-common"},
        {"uranus", "usr/share/openuniverse/textures/uranus.jpg", "openuniverse-common"},
        {"neptune", "usr/share/openuniverse/textures/neptune.jpg", "openuniverse-common"},
        {"pluto", "usr/share/openuniverse/textures/pluto.jpg", "openuniverse-common"},
        {"gaspra", "usr/share/openuniverse/textures/gaspra.jpg", "openuniverse-common"},
    };
    std::map<std::string, SurfaceMap> maps;
    for (const Source &src : sources) {
        const QString path = QDir(root).filePath(QLatin1String(src.path));
        QImage image(path);
        if (image.isNull()) {
            std::fprintf(stderr, "imagegen: cannot read the map %s (apt-get install %s)\n", qPrintable(path),
                         src.package);
            return 1;
        }
        maps[src.key].image = image.convertToFormat(QImage::Format_RGB32);
    }

    // Radius in pixels, tilt of the axis toward the viewer (degrees) and the
    // longitude turned to the viewer; the Earth shows Japan.
    const std::pair<const char *, std::function<QImage()>> pictures[] = {
        {"1.jpg", [&] { return Globe(maps["mercury"], 46 * kScale, 0, 0); }},
        {"2.jpg", [&] { return Globe(maps["venus"], 47 * kScale, 0, 0); }},
        {"3.jpg", [&] { return Globe(maps["earth"], 47 * kScale, 15, 135); }},
        {"4.jpg", [&] { return Globe(maps["mars"], 46 * kScale, 20, -60); }},
        {"5.jpg", [&] { return Globe(maps["jupiter"], 48 * kScale, 0, 0); }},
        {"6.jpg", [&] { return Saturn(maps["saturn"], maps["rings"]); }},
        {"7.jpg", [&] { return Globe(maps["uranus"], 44 * kScale, 60, 0); }},
        {"8.jpg", [&] { return Globe(maps["neptune"], 44 * kScale, 0, 0); }},
        {"9.jpg", [&] { return Globe(maps["pluto"], 45 * kScale, 0, 0); }},
        {"Q.jpg", [&] { return Asteroid(maps["gaspra"]); }},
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
