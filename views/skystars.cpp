#include "views/skystars.h"

#include "ui/controls.h"

#include <QFontMetricsF>
#include <cmath>
#include <map>
#include <tuple>
#include <QLineF>
#include <QPointF>

namespace {

QColor StarColor(bool day) { return day ? QColor(128, 128, 128) : QColor(255, 255, 255); }
QColor LineColor(bool day) { return day ? QColor(190, 190, 210) : QColor(70, 95, 150); }
QColor CompassColor(bool day) { return day ? QColor(200, 90, 0) : QColor(255, 170, 60); }

// Chart coordinates (before the pixel scale) of an equatorial direction;
// z > 0 is below the horizon.
struct ChartPoint {
    double x, y, z;
};

ChartPoint ToChart(const StarChart &c, const Vec3 &d)
{
    return {c.m[0][0] * d.x + c.m[0][1] * d.y + c.m[0][2] * d.z, c.m[1][0] * d.x + c.m[1][1] * d.y + c.m[1][2] * d.z,
            c.m[2][0] * d.x + c.m[2][1] * d.y + c.m[2][2] * d.z};
}

QPointF ToPixel(const StarChart &c, double x, double y) { return {c.cx + c.half_width * x, c.cy - c.half_width * y}; }

// A segment cut at the horizon: the part above it, or false when none is.
bool SegmentAbove(const StarChart &c, const StarSegment &s, QLineF &out)
{
    ChartPoint a = ToChart(c, s.a), b = ToChart(c, s.b);
    if (a.z > 0 && b.z > 0) return false;
    if (a.z > 0 || b.z > 0) {
        // The point of the chord on the horizon plane, pushed back onto the
        // sphere.
        const double t = a.z / (a.z - b.z);
        ChartPoint h{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
        const double len = std::hypot(h.x, h.y);
        if (len > 0) {
            h.x /= len;
            h.y /= len;
        }
        if (a.z > 0)
            a = h;
        else
            b = h;
    }
    out = QLineF(ToPixel(c, a.x, a.y), ToPixel(c, b.x, b.y));
    return true;
}

// A round, soft-edged star dot of radius r (picture pixels) in colour c,
// drawn once and kept: stamping it is far cheaper than an antialiased circle
// per star. Radii are kept in quarter pixels. The dot holds ratio device
// pixels per picture pixel (its device pixel ratio set), so it stays sharp
// on an image kept at device resolution.
const QImage &StarSprite(const QColor &c, double r, double ratio)
{
    static std::map<std::tuple<QRgb, int, int>, QImage> sprites;
    const int quarters = int(std::lround(r * 4));
    QImage &img = sprites[{c.rgb(), quarters, int(std::lround(ratio * 100))}];
    if (img.isNull()) {
        const double rr = quarters / 4.0 * ratio;
        const int size = int(std::ceil(2 * rr)) + 2;
        img = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(size / 2.0, size / 2.0), rr, rr);
        p.end();
        img.setDevicePixelRatio(ratio);
    }
    return img;
}

}  // namespace

std::vector<LabelBox> DrawSkyBackdrop(PictureBox *picture, const StarChart &chart, const StarCatalogue &catalogue,
                                      bool day, bool lines)
{
    // Device pixels per picture pixel: lines stay one device pixel wide and
    // stars are sized in device pixels.
    const double ratio = picture->pixelRatio();
    QPainter &p = picture->painter();
    p.save();

    if (lines && !catalogue.lines.empty()) {
        std::vector<QLineF> segments;
        segments.reserve(catalogue.lines.size());
        QLineF l;
        for (const StarSegment &s : catalogue.lines)
            if (SegmentAbove(chart, s, l)) segments.push_back(l);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(LineColor(day), 1 / ratio));
        p.drawLines(segments.data(), int(segments.size()));
    }

    // Faint stars are single (device) pixels, brighter ones round dots.
    std::vector<QPointF> faint;
    faint.reserve(catalogue.stars.size());
    const QColor ink = StarColor(day);
    for (const CatalogueStar &s : catalogue.stars) {
        const ChartPoint c = ToChart(chart, s.dir);
        if (c.z > 0) continue;
        const QPointF at = ToPixel(chart, c.x, c.y);
        const double r = StarDotRadius(s.mag);
        if (r * ratio < 0.9) {
            faint.push_back(at);
        } else {
            // The dot's centre on the star, its corner on a device pixel.
            const QImage &dot = StarSprite(ink, r, ratio);
            p.drawImage(QPointF(std::round(at.x() * ratio - dot.width() / 2.0) / ratio,
                                std::round(at.y() * ratio - dot.height() / 2.0) / ratio),
                        dot);
        }
    }
    p.setPen(QPen(ink, 0));
    p.drawPoints(faint.data(), int(faint.size()));

    // Compass points just inside the rim, where the chart puts the horizon
    // at azimuths 0, 90, 180 and 270 (north through east).
    std::vector<LabelBox> boxes;
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(CompassColor(day));
    const QFontMetricsF fm(font);
    static const char *const names[4] = {"北", "東", "南", "西"};
    for (int k = 0; k < 4; ++k) {
        const QString text = QString::fromUtf8(names[k]);
        const double w = fm.horizontalAdvance(text), h = fm.height();
        double x = 0, y = 0;
        chart.HorizonPoint(90.0 * k, chart.half_width - 3 - h / 2, x, y);
        const QRectF box(x - w / 2, y - h / 2, w, h);
        p.drawText(box, Qt::AlignCenter, text);
        boxes.push_back({box.left(), box.top(), box.width(), box.height()});
    }
    p.restore();
    return boxes;
}
