// The figures of the explanatory document. Each is a schematic drawing in
// the program's own frame and colours, drawn at twice the size it is shown.
#include "figures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Every figure is drawn on a canvas of this size in pixels, and all coordinates in the drawing
// functions below are pixels of that canvas.
constexpr int W = 1200, H = 720;

// Palette shared by the figures: kSun also marks the second orbit in approach, the light path in
// atmosphere and the target body in viewFrom, and kAccent marks angles and construction lines.
const QColor kInk(30, 30, 30);
const QColor kOrbit(40, 90, 200);
const QColor kSun(230, 60, 40);
const QColor kAccent(200, 120, 0);
const QColor kGrey(150, 150, 150);

// The size is set in pixels rather than points, so label sizes follow the canvas pixels no matter
// what resolution the image is later printed at.
QFont font(int px, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Draws the shaft, then a filled triangular head at b. Its two back corners lie 18 px behind b,
// 0.4 rad either side of the direction from a to b. The brush is reset afterwards so later
// ellipses stay unfilled, but the pen is left set to c.
void arrow(QPainter &p, QPointF a, QPointF b, const QColor &c, double width = 3)
{
    p.setPen(QPen(c, width));
    p.drawLine(a, b);
    const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
    const double s = 18;
    QPolygonF head;
    head << b << b - QPointF(s * std::cos(ang - 0.4), s * std::sin(ang - 0.4))
         << b - QPointF(s * std::cos(ang + 0.4), s * std::sin(ang + 0.4));
    p.setBrush(c);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

// The point is the left end of the text baseline, not its top-left corner. The pen and font are
// left changed for the caller.
void label(QPainter &p, QPointF at, const QString &text, const QColor &c = kInk, int px = 30)
{
    p.setPen(c);
    p.setFont(font(px));
    p.drawText(at, text);
}

// The disc has no outline because the pen is cleared, and the pen stays cleared after the call, so
// callers set a pen before drawing lines.
void sun(QPainter &p, QPointF at, double r = 14)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSun);
    p.drawEllipse(at, r, r);
    p.setBrush(Qt::NoBrush);
}

// Ellipse with focus, perihelion, the auxiliary circle and both anomalies.
void ellipse(QPainter &p)
{
    // With a = 330 and e = 0.6, b = 330·√(1 − 0.36) = 264, and the focus lies a·e = 198 px right
    // of the centre, at x = 758.
    const double a = 330, e = 0.6, b = a * std::sqrt(1 - e * e);
    const QPointF c(560, 370), focus(c.x() + a * e, c.y());
    p.setPen(QPen(kGrey, 2, Qt::DashLine));
    // Auxiliary circle of radius a, on which the eccentric anomaly is measured.
    p.drawEllipse(c, a, a);
    p.setPen(QPen(kOrbit, 4));
    p.drawEllipse(c, a, b);
    sun(p, focus);
    label(p, focus + QPointF(-20, 50), QStringLiteral("太陽（焦点）"), kSun);
    const double E = qDegreesToRadians(70.0);
    // Screen y grows downward, so the sine is subtracted to put E = 70° above the axis.
    const QPointF onCircle(c.x() + a * std::cos(E), c.y() - a * std::sin(E));
    // The body shares the circle point's x, with its height scaled by b/a; this is the usual
    // construction linking E to a point of the ellipse.
    const QPointF body(c.x() + a * std::cos(E), c.y() - b * std::sin(E));
    p.setPen(QPen(kGrey, 2, Qt::DotLine));
    // The dotted drop from the circle point to the major axis passes through the body, which shows
    // that the two points share their x.
    p.drawLine(onCircle, QPointF(onCircle.x(), c.y()));
    p.setPen(QPen(kAccent, 3));
    // These two segments mark E at the centre and the true anomaly ν at the focus.
    p.drawLine(c, onCircle);
    p.drawLine(focus, body);
    p.setPen(QPen(kInk, 2));
    // The major axis runs 20 px past aphelion and 40 px past perihelion, so the perihelion label
    // has room.
    p.drawLine(QPointF(c.x() - a - 20, c.y()), QPointF(c.x() + a + 40, c.y()));
    p.setBrush(kOrbit);
    p.drawEllipse(body, 12, 12);
    p.setBrush(Qt::NoBrush);
    label(p, body + QPointF(16, -10), QStringLiteral("天体"), kOrbit);
    label(p, c + QPointF(40, -18), QStringLiteral("E"), kAccent, 34);
    label(p, focus + QPointF(-70, -20), QStringLiteral("ν"), kAccent, 34);
    label(p, QPointF(c.x() + a + 10, c.y() - 14), QStringLiteral("近日点"), kInk);
    label(p, QPointF(c.x() - a - 80, c.y() - 14), QStringLiteral("遠日点"), kInk);
    label(p, QPointF(c.x() - 120, c.y() + 40), QStringLiteral("a"), kInk, 34);
    label(p, QPointF(c.x() - 18, c.y() + b - 20), QStringLiteral("b"), kInk, 34);
    p.setPen(QPen(kInk, 2));
    // Semi-minor axis, drawn downward from the centre with length b.
    p.drawLine(c, QPointF(c.x(), c.y() + b));
    label(p, QPointF(c.x() + 60, c.y() + 40), QStringLiteral("ae"), kInk, 30);
    label(p, QPointF(40, 60), QStringLiteral("点線の円：補助円（半径 a）"), kGrey, 28);
}

// E − e·sin E against E, the level M, and Newton's tangents toward the root.
void kepler(QPainter &p)
{
    // The high eccentricity makes the curve flat near 0, so Newton's steps from 90° are long and
    // easy to see.
    const double e = 0.9, M = qDegreesToRadians(10.0);
    const QRectF plot(120, 40, 1000, 520);
    // E from 0 to 120°, E − e·sin E from 0 to 60°.
    auto X = [&](double E) { return plot.left() + E / (2 * M_PI / 3) * plot.width(); };
    // Maps a value of E − e·sin E from 0..π/3 onto the plot height, upward from the bottom. For M
    // = 10°: 560 − (1/6)·520 ≈ 473.3.
    auto Y = [&](double v) { return plot.bottom() - v / (M_PI / 3) * plot.height(); };
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.left(), plot.top()));
    QPainterPath curve;
    // 401 samples over E = 0..120°, joined into one polyline.
    for (int i = 0; i <= 400; ++i) {
        const double E = 2 * M_PI / 3 * i / 400;
        const QPointF pt(X(E), Y(E - e * std::sin(E)));
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    p.setPen(QPen(kOrbit, 4));
    p.drawPath(curve);
    p.setPen(QPen(kSun, 2, Qt::DashLine));
    // The root sought is where the curve crosses this level line.
    p.drawLine(QPointF(plot.left(), Y(M)), QPointF(plot.right(), Y(M)));
    label(p, QPointF(plot.right() - 60, Y(M) - 10), QStringLiteral("M"), kSun, 34);
    double E = M_PI / 2;  // the start value for 0 ≤ M ≤ 180°
    for (int step = 0; step < 4; ++step) {
        // f is the residual of Kepler's equation and d its derivative 1 − e·cos E. From E0 = π/2:
        // f ≈ 0.496 and d = 1, so E1 ≈ 1.075 rad ≈ 61.6°.
        const double f = E - e * std::sin(E) - M, d = 1 - e * std::cos(E);
        const double next = E - f / d;
        p.setPen(QPen(kAccent, 2, Qt::DotLine));
        // Dotted rise from the level M to the curve at the current E.
        p.drawLine(QPointF(X(E), Y(M)), QPointF(X(E), Y(E - e * std::sin(E))));
        p.setPen(QPen(kAccent, 3));
        // Tangent from the curve point down to where it meets the level M, which is the next
        // estimate.
        p.drawLine(QPointF(X(E), Y(E - e * std::sin(E))), QPointF(X(next), Y(M)));
        // Each step's label sits 28 px lower than the last, so the labels stay apart as the
        // estimates close in.
        label(p, QPointF(X(E) - 10, plot.bottom() + 32 + 28 * step), QStringLiteral("E%1").arg(step), kAccent, 26);
        E = next;
    }
    label(p, QPointF(plot.left() + 20, plot.top() + 30), QStringLiteral("E − e·sin E （e = 0.9、M = 10°）"), kOrbit);
    label(p, QPointF(plot.right() - 40, plot.bottom() + 36), QStringLiteral("E"), kInk);
    label(p, QPointF(plot.left() + 20, plot.top() + 70), QStringLiteral("E0 = 90° から接線をたどる"), kAccent, 28);
}

// The program's axes: z to the equinox, x to longitude 90°, y to the pole.
void frame(QPainter &p)
{
    const QPointF o(600, 420);
    p.setPen(QPen(kOrbit, 3));
    // The ecliptic plane, seen obliquely, appears as a flattened ellipse around the Sun.
    p.drawEllipse(o, 420, 150);
    label(p, o + QPointF(300, 150), QStringLiteral("黄道面"), kOrbit);
    sun(p, o, 16);
    arrow(p, o, o + QPointF(0, -300), kInk);
    label(p, o + QPointF(14, -300), QStringLiteral("+y 黄道北極"));
    arrow(p, o, o + QPointF(380, 0), kInk);
    label(p, o + QPointF(330, -20), QStringLiteral("+x 黄経 90°"));
    // +z is drawn toward the lower left, giving the depth direction of the oblique view.
    arrow(p, o, o + QPointF(-240, 130), kInk);
    label(p, o + QPointF(-470, 170), QStringLiteral("+z 春分点（黄経 0°）"));
    label(p, QPointF(40, 60), QStringLiteral("太陽中心・単位 AU"), kGrey, 28);
}

// The orbital elements on an orbit inclined to the ecliptic.
void elements(QPainter &p)
{
    const QPointF o(600, 380);
    p.setPen(QPen(kGrey, 2));
    p.drawEllipse(o, 470, 140);
    label(p, o + QPointF(380, 150), QStringLiteral("黄道面"), kGrey);
    // The transform is saved so the tilted orbit is the only item drawn rotated; restore returns
    // the later items to screen axes.
    p.save();
    p.translate(o);
    // A negative angle turns the orbit counter-clockwise on screen, because Qt's y axis points
    // down.
    p.rotate(-20);
    p.setPen(QPen(kOrbit, 4));
    // Offset 60 px along the tilted axis, so the Sun sits off-centre like a focus.
    p.drawEllipse(QPointF(60, 0), 380, 170);
    p.restore();
    sun(p, o);
    p.setPen(QPen(kAccent, 3, Qt::DashLine));
    // The node line passes through the Sun, where the orbit crosses the ecliptic plane.
    p.drawLine(o + QPointF(-460, 40), o + QPointF(460, -40));
    label(p, o + QPointF(360, -70), QStringLiteral("昇交点"), kAccent);
    label(p, o + QPointF(-520, 90), QStringLiteral("交点線"), kAccent);
    arrow(p, o, o + QPointF(-300, 110), kInk, 2);
    label(p, o + QPointF(-380, 160), QStringLiteral("春分点方向"));
    label(p, o + QPointF(-120, 80), QStringLiteral("Ω"), kAccent, 36);
    label(p, o + QPointF(200, -120), QStringLiteral("ι"), kAccent, 36);
    label(p, o + QPointF(-80, -200), QStringLiteral("ω（昇交点から近日点まで）"), kOrbit);
    label(p, QPointF(40, 60), QStringLiteral("Ω 昇交点黄経、ι 軌道傾斜角、ω 近日点離角"), kGrey, 28);
}

// Tilt about the screen's x axis and rotation about its vertical axis.
void tilt(QPainter &p)
{
    for (int k = 0; k < 3; ++k) {
        // Three tilts, 15°, 45° and 75°, with centres 380 px apart at x = 220, 600 and 980.
        const double tiltDeg = k * 30 + 15;
        const QPointF c(220 + k * 380, 380);
        // A circle of radius 150 seen at this tilt has a vertical half-axis of 150·sin tilt: about
        // 38.8, 106.1 and 144.9 px.
        const double ry = 150 * std::sin(qDegreesToRadians(tiltDeg));
        p.setPen(QPen(kOrbit, 3));
        p.drawEllipse(c, 150, ry);
        sun(p, c, 10);
        label(p, c + QPointF(-90, 230), QStringLiteral("傾斜 %1°").arg(tiltDeg));
    }
    arrow(p, QPointF(600, 160), QPointF(760, 160), kAccent);
    label(p, QPointF(420, 120), QStringLiteral("画面クリック：y 軸回りに 15° ずつ回転"), kAccent, 28);
    label(p, QPointF(40, 60), QStringLiteral("黄道傾斜角のスクロールバーで 0°（真横）～ 90°（真上）"), kGrey, 28);
}

// Two orbits, the pair line and the smallest distance found so far.
void approach(QPainter &p)
{
    const QPointF o(420, 380);
    sun(p, o);
    p.setPen(QPen(kOrbit, 3));
    // The inner orbit is centred on the Sun; the outer one is shifted 30 px to the right, so the
    // gap between them varies around the orbit.
    p.drawEllipse(o, 180, 170);
    p.setPen(QPen(kSun, 3));
    p.drawEllipse(o + QPointF(30, 0), 300, 280);
    // Points at parameter angles of 0.3 and 0.25 rad on each ellipse; y is negated so they lie
    // above the axis.
    const QPointF a = o + QPointF(180 * std::cos(0.3), -170 * std::sin(0.3));
    const QPointF b = o + QPointF(30 + 300 * std::cos(0.25), -280 * std::sin(0.25));
    p.setPen(QPen(QColor(128, 128, 255), 4));
    p.drawLine(a, b);
    p.setBrush(kOrbit);
    p.drawEllipse(a, 10, 10);
    p.setBrush(kSun);
    p.drawEllipse(b, 10, 10);
    p.setBrush(Qt::NoBrush);
    label(p, a + QPointF(-110, 0), QStringLiteral("地球"), kOrbit);
    label(p, b + QPointF(16, 0), QStringLiteral("火星"), kSun);
    label(p, QPointF(860, 300), QStringLiteral("毎刻の距離 d = |r₁ − r₂|"));
    label(p, QPointF(860, 350), QStringLiteral("d ≦ これまでの最小"));
    label(p, QPointF(860, 400), QStringLiteral("→ 日付と距離を更新"));
}

// A sunlit globe in the four light bands and the night side.
void globe(QPainter &p)
{
    const QPointF c(520, 380);
    const double r = 260;
    struct Band {
        double from, to;
        QColor color;
        QString name;
    };
    const Band bands[] = {{0, 30, QColor(255, 0, 0), QStringLiteral("0～30° 赤")},
                          {30, 60, QColor(255, 255, 0), QStringLiteral("30～60° 黄")},
                          {60, 75, QColor(0, 255, 255), QStringLiteral("60～75° 水色")},
                          {75, 90, QColor(0, 0, 255), QStringLiteral("75～90° 青")},
                          {90, 180, QColor(0, 0, 128), QStringLiteral("90° 超 夜側（紺）")}};
    // Sun to the left: the angle from the sub-solar point grows to the right.
    for (int i = 4; i >= 0; --i) {
        // Each band fills the part of the disc left of c.x + x, where x = −r·cos(to). Painting
        // runs from the night band back to the first, so each narrower band overwrites the left
        // part of the one before. For example, to = 180 gives x = +260, the whole disc; to = 30
        // gives x ≈ −225.2, only the leftmost 34.8 px.
        const double x = -r * std::cos(qDegreesToRadians(bands[i].to));
        QPainterPath disc;
        disc.addEllipse(c, r, r);
        QPainterPath half;
        // The rectangle reaches 1 px past the disc at the left, top and bottom, so the disc's
        // antialiased edge is covered.
        half.addRect(QRectF(c.x() - r - 1, c.y() - r - 1, x + r + 1, 2 * r + 2));
        p.fillPath(disc.intersected(half), bands[i].color);
    }
    p.setPen(QPen(kInk, 2));
    p.drawEllipse(c, r, r);
    arrow(p, QPointF(120, 380), QPointF(230, 380), kAccent);
    label(p, QPointF(60, 340), QStringLiteral("太陽光"), kAccent);
    // Legend swatches in the same order as the bands, 70 px apart.
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRectF(860, 180 + i * 70, 50, 40), bands[i].color);
        label(p, QPointF(930, 212 + i * 70), bands[i].name);
    }
    label(p, QPointF(40, 60), QStringLiteral("面の法線と太陽方向のなす角 θ で色分け"), kGrey, 28);
}

// The path of sunlight through the 100 km layer to a place.
void atmosphere(QPainter &p)
{
    // The centre lies far below the 720 px canvas, so only the top arc of the Earth and the layer
    // shows.
    const QPointF c(600, 1240);
    const double R = 640 * 1.6, top = 740 * 1.6;  // exaggerated layer
    p.setPen(QPen(kOrbit, 3));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(c, top, top);
    p.setBrush(QColor(200, 230, 200));
    p.drawEllipse(c, R, R);
    p.setBrush(Qt::NoBrush);
    const QPointF place(c.x(), c.y() - R);
    const double z = qDegreesToRadians(65.0);
    // Distance along the line at zenith angle z from the surface to the outer sphere, the positive
    // root of L² + 2RL·cos z + R² − top² = 0. With R = 1024, top = 1184 and z = 65°: √(1401856 −
    // 928.1²) − 432.8 ≈ 302.5 px.
    const double path = std::sqrt(top * top - std::pow(R * std::sin(z), 2)) - R * std::cos(z);
    // At the top of the globe the local zenith is screen-up, so the entry point lies L·sin z to
    // the left and L·cos z above the place.
    const QPointF entry(place.x() - path * std::sin(z), place.y() - path * std::cos(z));
    // The arrow starts 0.6·L beyond the entry point, outside the layer; the thick line drawn next
    // covers the part inside the layer.
    arrow(p, entry + (entry - place) * 0.6, place, kAccent, 4);
    p.setPen(QPen(kSun, 6));
    p.drawLine(entry, place);
    p.setPen(QPen(kGrey, 2, Qt::DashLine));
    p.drawLine(place, place + QPointF(0, -170));
    label(p, place + QPointF(10, -140), QStringLiteral("天頂"), kGrey);
    p.setBrush(kInk);
    p.drawEllipse(place, 8, 8);
    p.setBrush(Qt::NoBrush);
    label(p, place + QPointF(16, 34), QStringLiteral("地点"));
    label(p, QPointF(830, 150), QStringLiteral("大気層（100 km）"), kOrbit);
    label(p, QPointF(830, 420), QStringLiteral("地球（R = 6400 km）"), QColor(40, 110, 40));
    label(p, place + QPointF(-250, -20), QStringLiteral("L"), kSun, 36);
    label(p, QPointF(60, 600), QStringLiteral("L = √(R_top² − (R·sin z)²) − R·cos z"), kInk);
    label(p, QPointF(60, 660), QStringLiteral("z：太陽天頂角、R_top = 6500 km（層の厚さは誇張）"), kGrey, 28);
}

// The zenith chart: zenith at the centre, horizon on the rim.
void sky(QPainter &p)
{
    const QPointF c(420, 370);
    const double r = 300;
    // Black square 10 px larger than the chart on each side.
    p.fillRect(QRectF(c.x() - r - 10, c.y() - r - 10, 2 * r + 20, 2 * r + 20), Qt::black);
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    // Circles of zenith distance 30° and 60°, at radii r·sin zd: 150 and about 259.8 px.
    for (double zd : {30.0, 60.0})
        p.drawEllipse(c, r * std::sin(qDegreesToRadians(zd)), r * std::sin(qDegreesToRadians(zd)));
    const double zd = 50, az = 30;
    // At zd = 50° and az = 30°, the distance is 300·sin 50° ≈ 229.8, giving t ≈ (619.0, 255.1); az
    // is measured counter-clockwise from screen right.
    const QPointF t(c.x() + r * std::sin(qDegreesToRadians(zd)) * std::cos(qDegreesToRadians(az)),
                    c.y() - r * std::sin(qDegreesToRadians(zd)) * std::sin(qDegreesToRadians(az)));
    p.setPen(QPen(kAccent, 2));
    p.drawLine(c, t);
    sun(p, t, 10);
    label(p, t + QPointF(12, -12), QStringLiteral("太陽"), Qt::white);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 4, 4);
    p.setBrush(Qt::NoBrush);
    label(p, QPointF(820, 180), QStringLiteral("中心：天頂"));
    label(p, QPointF(820, 230), QStringLiteral("外周：地平線"));
    label(p, QPointF(820, 280), QStringLiteral("中心からの距離 = 半径 × sin z"));
    label(p, QPointF(820, 330), QStringLiteral("向き = 方位角 A"));
    label(p, QPointF(820, 380), QStringLiteral("上方向 = 黄道北極側"));
}

// One body seen from another along its direction of motion.
void viewFrom(QPainter &p)
{
    const QPointF o(240, 420);
    p.setBrush(kOrbit);
    p.drawEllipse(o, 14, 14);
    p.setBrush(Qt::NoBrush);
    label(p, o + QPointF(-40, 50), QStringLiteral("視点の天体"), kOrbit);
    arrow(p, o, o + QPointF(420, 0), kInk, 3);
    label(p, o + QPointF(300, 40), QStringLiteral("進行方向 v"));
    const QPointF t = o + QPointF(360, -230);
    p.setPen(QPen(kAccent, 3, Qt::DashLine));
    p.drawLine(o, t);
    p.setBrush(kSun);
    p.drawEllipse(t, 16, 16);
    p.setBrush(Qt::NoBrush);
    label(p, t + QPointF(24, 0), QStringLiteral("相手の天体"), kSun);
    label(p, o + QPointF(110, -40), QStringLiteral("視野角"), kAccent);
    // The right-hand panel is the view along v, with the direction of motion at its centre.
    const QPointF c(950, 380);
    p.fillRect(QRectF(c.x() - 200, c.y() - 200, 400, 400), Qt::black);
    p.setPen(QPen(kGrey, 1, Qt::DashLine));
    p.drawEllipse(c, 200, 200);
    const double ang = 35, azi = 60, rr = 200 * std::sin(qDegreesToRadians(ang));
    // rr = 200·sin 35° ≈ 114.7, so the target lands at about (1007.4, 280.7).
    const QPointF d(c.x() + rr * std::cos(qDegreesToRadians(azi)), c.y() - rr * std::sin(qDegreesToRadians(azi)));
    p.setBrush(kSun);
    // The target disc has no outline, and the pen stays cleared until the label sets one.
    p.setPen(Qt::NoPen);
    p.drawEllipse(d, 18, 18);
    p.setBrush(Qt::NoBrush);
    label(p, QPointF(760, 640), QStringLiteral("中心 = 進行方向、距離 = sin(視野角)"), kInk, 26);
}

// Built once, on the first call, as a function-local static. The keys are the names DrawFigure
// looks up, and the lookup is case-sensitive, so "viewfrom" does not match "viewFrom".
const std::map<QString, std::function<void(QPainter &)>> &figures()
{
    static const std::map<QString, std::function<void(QPainter &)>> all{
        {QStringLiteral("ellipse"), ellipse}, {QStringLiteral("kepler"), kepler},
        {QStringLiteral("frame"), frame},     {QStringLiteral("elements"), elements},
        {QStringLiteral("tilt"), tilt},       {QStringLiteral("approach"), approach},
        {QStringLiteral("globe"), globe},     {QStringLiteral("atmosphere"), atmosphere},
        {QStringLiteral("sky"), sky},         {QStringLiteral("viewfrom"), viewFrom}};
    return all;
}

}  // namespace

QImage DrawFigure(const QString &name)
{
    const auto it = figures().find(name);
    // An unknown name returns a null image without allocating a canvas; the caller treats that
    // null image as a missing picture.
    if (it == figures().end()) return {};
    // White RGB32 canvas, so the figures need no alpha channel.
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    it->second(p);
    return image;
}
