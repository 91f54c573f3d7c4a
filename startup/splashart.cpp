// The picture of the splash window, painted rather than stored: a starfield,
// the Sun with tilted orbits and their planets, and the program's title.
#include "startup/splashart.h"

#include "ui/controls.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr double kPi = M_PI;

struct Orbit {
    double rx, ry;       // half axes of the drawn ellipse, pixels
    double angle_deg;    // where the planet stands on it (0 = right, counter-clockwise)
    double radius;       // planet radius, pixels
    QColor light, dark;  // lit and shadowed side of the planet
    bool ring;           // a ring like Saturn's
};

// Point of an ellipse centred at c at angle a (degrees, screen y down).
QPointF OnEllipse(const QPointF &c, double rx, double ry, double a)
{
    const double r = a * kPi / 180;
    return {c.x() + rx * std::cos(r), c.y() - ry * std::sin(r)};
}

void DrawStars(QPainter &p, int w, int h)
{
    QRandomGenerator rng(20140321);  // the same sky every start
    for (int i = 0; i < 260; ++i) {
        const double x = rng.bounded(double(w));
        const double y = rng.bounded(double(h));
        const int level = 90 + int(rng.bounded(166));
        const int tint = int(rng.bounded(3));
        QColor c(level, level, level);
        if (tint == 1) c = QColor(level, level, std::min(255, level + 40));
        if (tint == 2) c = QColor(std::min(255, level + 30), level, level - 20 > 0 ? level - 20 : 0);
        const double size = rng.bounded(1.0) < 0.9 ? 0.6 : 1.2;
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(x, y), size, size);
        if (size > 1 && level > 200) {  // a few bright stars with glints
            QColor g = c;
            g.setAlpha(110);
            p.setPen(QPen(g, 0.6));
            p.drawLine(QPointF(x - 3.5, y), QPointF(x + 3.5, y));
            p.drawLine(QPointF(x, y - 3.5), QPointF(x, y + 3.5));
        }
    }
}

void DrawOrbitArc(QPainter &p, const QPointF &c, const Orbit &o, bool front)
{
    // The front half (below the Sun) is drawn after the Sun, the back half
    // before it, so the inner orbit passes behind and in front of it.
    QPainterPath path;
    const double from = front ? 180 : 0;
    path.moveTo(OnEllipse(c, o.rx, o.ry, from));
    for (int s = 1; s <= 90; ++s) path.lineTo(OnEllipse(c, o.rx, o.ry, from + s * 2.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 160, 255, front ? 150 : 90), front ? 1.0 : 0.8));
    p.drawPath(path);
}

void DrawPlanet(QPainter &p, const QPointF &sun, const QPointF &at, const Orbit &o)
{
    // Lit from the Sun's side.
    const QPointF toSun = sun - at;
    const double len = std::hypot(toSun.x(), toSun.y());
    const QPointF hl = at + toSun / (len > 0 ? len : 1) * o.radius * 0.45;
    if (o.ring) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 210, 160, 200), 1.2));
        p.drawEllipse(at, o.radius * 2.1, o.radius * 0.7);
    }
    QRadialGradient g(hl, o.radius * 1.6);
    g.setColorAt(0, o.light);
    g.setColorAt(1, o.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, o.radius, o.radius);
    if (o.ring) {  // the near half of the ring in front of the globe
        QPainterPath front;
        front.arcMoveTo(QRectF(at.x() - o.radius * 2.1, at.y() - o.radius * 0.7, o.radius * 4.2, o.radius * 1.4), 180);
        front.arcTo(QRectF(at.x() - o.radius * 2.1, at.y() - o.radius * 0.7, o.radius * 4.2, o.radius * 1.4), 180, 180);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(240, 220, 170, 230), 1.2));
        p.drawPath(front);
    }
}

void DrawSun(QPainter &p, const QPointF &c)
{
    QRadialGradient glow(c, 46);
    glow.setColorAt(0, QColor(255, 220, 120, 170));
    glow.setColorAt(0.35, QColor(255, 150, 40, 70));
    glow.setColorAt(1, QColor(255, 100, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 46, 46);
    QRadialGradient disc(c - QPointF(3, 3), 16);
    disc.setColorAt(0, QColor(255, 255, 235));
    disc.setColorAt(0.6, QColor(255, 214, 90));
    disc.setColorAt(1, QColor(245, 130, 20));
    p.setBrush(disc);
    p.drawEllipse(c, 13, 13);
}

void DrawTitle(QPainter &p, int w)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(40);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    QPainterPath text;
    text.addText(0, 0, f, QStringLiteral("Plavoria"));
    const QRectF box = text.boundingRect();
    text.translate((w - box.width()) / 2 - box.left(), 44);
    // A soft halo, then the letters in a warm gradient with a thin outline.
    for (int i = 3; i >= 1; --i) {
        p.setPen(QPen(QColor(90, 140, 255, 22), i * 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
    }
    const QRectF at = text.boundingRect();
    QLinearGradient g(at.topLeft(), at.bottomLeft());
    g.setColorAt(0, QColor(255, 250, 225));
    g.setColorAt(0.55, QColor(255, 205, 110));
    g.setColorAt(1, QColor(225, 130, 50));
    p.setPen(QPen(QColor(60, 30, 10, 160), 0.8));
    p.setBrush(g);
    p.drawPath(text);
}

}  // namespace

void DrawSplashPicture(PictureBox *picture)
{
    QImage &image = picture->imageForWriting();
    const int w = image.width();
    const int h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(4, 6, 22));
    sky.setColorAt(1, QColor(10, 14, 44));
    p.fillRect(0, 0, w, h, sky);
    // A faint band of the Milky Way across the picture.
    QLinearGradient band(0, h * 0.15, w, h * 0.9);
    band.setColorAt(0, QColor(80, 90, 160, 0));
    band.setColorAt(0.5, QColor(90, 100, 170, 38));
    band.setColorAt(1, QColor(80, 90, 160, 0));
    p.fillRect(0, 0, w, h, band);
    DrawStars(p, w, h);

    const QPointF sun(w / 2.0, 118);
    const Orbit orbits[] = {
        {52, 13, 215, 2.6, QColor(220, 200, 180), QColor(70, 55, 45), false},
        {92, 23, 320, 3.6, QColor(255, 235, 190), QColor(110, 85, 40), false},
        {138, 34, 60, 3.8, QColor(140, 200, 255), QColor(20, 50, 120), false},
        {182, 45, 160, 3.0, QColor(255, 150, 110), QColor(100, 35, 20), false},
        {232, 58, 292, 5.0, QColor(240, 215, 170), QColor(110, 80, 40), true},
    };
    for (const Orbit &o : orbits) DrawOrbitArc(p, sun, o, false);
    // Planets on the far side go behind the Sun's glow.
    for (const Orbit &o : orbits) {
        const double a = o.angle_deg;
        if (a > 0 && a < 180) DrawPlanet(p, sun, OnEllipse(sun, o.rx, o.ry, a), o);
    }
    DrawSun(p, sun);
    for (const Orbit &o : orbits) DrawOrbitArc(p, sun, o, true);
    for (const Orbit &o : orbits) {
        const double a = o.angle_deg;
        if (!(a > 0 && a < 180)) DrawPlanet(p, sun, OnEllipse(sun, o.rx, o.ry, a), o);
    }
    DrawTitle(p, w);
}
