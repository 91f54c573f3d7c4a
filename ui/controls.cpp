/*
 * Provides the drawing surface and the small widgets laid over it. PictureBox keeps a persistent
 * image inside a sunken border kBorder pixels wide, and paints the screen only by copying that
 * image. Drawing reaches the image either through a QPainter opened lazily on it, or straight into
 * its pixels once that painter has been ended. Every direct access ends the painter first, so the
 * two kinds of writing never overlap. ShapeCtl, LineCtl and ClickLabel are child widgets of the
 * box, placed in picture coordinates shifted by kBorder and kept in an int range by pixelInt. The
 * helpers at the end set palette colours, clear a radio option and format array-style names.
 */
#include "ui/controls.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>

#include "ui/picturesave.h"

#include <algorithm>
#include <cmath>

namespace {

// A pixel position as an int, kept in a range a widget can take. Positions far
// outside a picture (a body beyond the view, or absurd elements) are parked
// off-picture instead of overflowing.
int pixelInt(double v, bool roundNearest)
{
    // NaN or an infinity cannot be clamped meaningfully, so it goes straight to the far top-left.
    if (!std::isfinite(v)) return -20000;
    v = std::clamp(v, -20000.0, 20000.0);
    // Positions are floored so that a shape starts at the pixel its left edge lies in; sizes use
    // nearest rounding.
    return static_cast<int>(roundNearest ? std::lround(v) : std::floor(v));
}

}  // namespace

// ---------------------------------------------------------------- PictureBox

void PutPicturePixel(QImage &image, double x, double y, QRgb c) { PicturePixelWriter{image}(x, y, c); }

// The image has device pixel ratio 1 until resetImage runs with device resolution switched on.
PictureBox::PictureBox(int outerWidth, int outerHeight, QWidget *parent)
    : QWidget(parent),
      m_innerWidth(outerWidth - 2 * kBorder),
      m_innerHeight(outerHeight - 2 * kBorder),
      m_image(m_innerWidth, m_innerHeight, QImage::Format_RGB32)
{
    setFixedSize(outerWidth, outerHeight);
    setMouseTracking(true);
    // paintEvent covers every pixel it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Relies on m_back already holding its default colour; setBackColor alone repaints nothing
    // until the next Cls.
    m_image.fill(m_back);
}

PictureBox::~PictureBox() { endPainter(); }

void PictureBox::endPainter()
{
    if (m_painter.isActive()) m_painter.end();
}

QPainter &PictureBox::painter()
{
    if (!m_painter.isActive()) {
        // The painter stays open across drawing calls and is ended only when the image is read,
        // written directly or shown.
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // The whole widget is scheduled for repainting, because painter calls do not report which
    // pixels they touched.
    update();
    return m_painter;
}

const QImage &PictureBox::image()
{
    endPainter();
    return m_image;
}

QImage &PictureBox::imageForWriting()
{
    endPainter();
    update();
    return m_image;
}

// Unlike imageForWriting, this schedules no repaint: PictureDots repaints only the region it
// actually wrote.
QImage &PictureBox::imageForDots()
{
    endPainter();
    return m_image;
}

void PictureBox::updatePicture(const QRegion &pictureRegion) { update(pictureRegion.translated(kBorder, kBorder)); }

PictureDots::PictureDots(PictureBox *picture) : m_picture(picture), m_write(picture->imageForDots()) {}

PictureDots::~PictureDots()
{
    // The collected region is repainted once, when the writer goes out of scope, rather than once
    // per dot.
    if (!m_written.isEmpty()) m_picture->updatePicture(m_written);
}

void PictureDots::operator()(double x, double y, QRgb c)
{
    long dx, dy;
    // Dots that fall outside the image are dropped without being recorded.
    if (!m_write.devicePixel(x, y, dx, dy)) return;
    m_write.set(dx, dy, c);
    m_written += m_write.picturePixels(dx, dy);
}

void PictureBox::setBackColor(const QColor &c) { m_back = c; }

void PictureBox::resetImage()
{
    endPainter();
    // The ratio never drops below 1; for example, a 101-pixel inner width at ratio 1.5 gives an
    // image ceil(151.5) = 152 device pixels wide.
    const qreal ratio = m_deviceResolution ? std::max<qreal>(1, devicePixelRatioF()) : 1;
    const QSize size(static_cast<int>(std::ceil(m_innerWidth * ratio)),
                     static_cast<int>(std::ceil(m_innerHeight * ratio)));
    // The image is reallocated only when its ratio or size changed; otherwise it is just refilled
    // with the back colour.
    if (ratio != m_image.devicePixelRatio() || size != m_image.size()) {
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio);
    }
    m_image.fill(m_back);
    update();
}

void PictureBox::setPictureSize(int outerWidth, int outerHeight)
{
    m_innerWidth = outerWidth - 2 * kBorder;
    m_innerHeight = outerHeight - 2 * kBorder;
    setFixedSize(outerWidth, outerHeight);
    resetImage();
}

void PictureBox::setDeviceResolution(bool on)
{
    m_deviceResolution = on;
    resetImage();
}

void PictureBox::Cls() { resetImage(); }

void PictureBox::Circle(double x, double y, double r, const QColor &border)
{
    QPainter &p = painter();
    // A pen width of 0 is Qt's cosmetic one-device-pixel pen, whatever the ratio.
    p.setPen(QPen(border, 0));
    p.setBrush(m_fill);
    p.drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
}

void PictureBox::PSet(double x, double y, const QColor &c)
{
    endPainter();
    // The painter is ended above so this direct pixel write cannot be overtaken by painting still
    // pending.
    PutPicturePixel(m_image, x, y, c.rgb());
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor &c)
{
    QPainter &p = painter();
    p.setPen(QPen(c, 0));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    // The end point is set explicitly as well, so it is coloured whatever the line drawing does
    // with its last pixel.
    p.drawPoint(QPointF(x2, y2));
}

void PictureBox::FilledBox(double x1, double y1, double x2, double y2, const QColor &c)
{
    QPainter &p = painter();
    // Normalised, so the corners may be given in any order.
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    p.fillRect(rect, c);
}

bool PictureBox::LoadPicture(const QString &path)
{
    QImage picture;
    // false on an unreadable or unknown file, with the image unchanged.
    if (!picture.load(path)) return false;
    // A picture larger than the box is shown whole, scaled down to fit it
    // (the body pictures are 320 pixels square, the panel's box 105): drawn
    // at its own size it would show only its top-left corner.
    if (picture.width() > m_innerWidth || picture.height() > m_innerHeight)
        painter().drawImage(
            QRectF(QPointF(0, 0), QSizeF(picture.size()).scaled(m_innerWidth, m_innerHeight, Qt::KeepAspectRatio)),
            picture);
    else
        painter().drawImage(0, 0, picture);
    return true;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    endPainter();
    QPainter p(this);
    // Only what was exposed is painted (the painter is clipped to it), and
    // every pixel of it once: the border lines and the image cover the
    // whole widget, so nothing is filled first.
    const QRegion &exposed = event->region();
    const QRect inner(kBorder, kBorder, m_innerWidth, m_innerHeight);
    // The border is redrawn only when the exposed area reaches outside the inner picture.
    if (!inner.contains(exposed.boundingRect())) {
        // Sunken 2-pixel border: dark grey and black above/left, light below/right.
        const int w = width(), h = height();
        p.setPen(QColor(160, 160, 160));
        p.drawLine(0, 0, w - 2, 0);
        p.drawLine(0, 0, 0, h - 2);
        p.setPen(QColor(64, 64, 64));
        p.drawLine(1, 1, w - 3, 1);
        p.drawLine(1, 1, 1, h - 3);
        p.setPen(Qt::white);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setPen(QColor(227, 227, 227));
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
    }
    // The persistent image is blitted, never redrawn.
    const qreal ratio = m_image.devicePixelRatio();
    for (const QRect &exposedRect : exposed) {
        const QRect target = exposedRect.intersected(inner);
        if (target.isEmpty()) continue;
        if (ratio == 1) {
            // At ratio 1 the image maps one-to-one, shifted by kBorder from widget to image
            // coordinates.
            p.drawImage(target, m_image, target.translated(-kBorder, -kBorder));
        } else {
            // Device pixels of the image onto the device pixels of the screen.
            const QRectF source(QPointF(target.left() - kBorder, target.top() - kBorder) * ratio,
                                QSizeF(target.size()) * ratio);
            // For example, at ratio 2 a 10×10 target at (kBorder, kBorder) reads the 20×20 device
            // pixels at the image's origin.
            p.drawImage(QRectF(target), m_image, source);
        }
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) m_pressed = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs both press and release with the left button, and the release must land inside
    // the widget; a drag that ends outside emits nothing.
    if (event->button() == Qt::LeftButton && m_pressed && rect().contains(event->position().toPoint())) emit clicked();
    m_pressed = false;
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Picture coordinates, so these are negative over the top and left border.
    emit mouseMoved(p.x() - kBorder, p.y() - kBorder);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    // Without the save menu the event goes to the default handling.
    if (!m_saveMenu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("画像を保存…"));
    if (menu.exec(event->globalPos()) == save) SavePictureAs(this);
}

// ------------------------------------------------------------------ ShapeCtl

ShapeCtl::ShapeCtl(PictureBox *picture) : QWidget(picture)
{
    // Shapes let mouse events through to the picture underneath and start hidden, with the default
    // bounds applied.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    place();
}

void ShapeCtl::place()
{
    // Width and height are at least 1, so a shape never collapses to an empty widget.
    setGeometry(pixelInt(m_left, false) + PictureBox::kBorder, pixelInt(m_top, false) + PictureBox::kBorder,
                std::max(1, pixelInt(m_w, true)), std::max(1, pixelInt(m_h, true)));
}

void ShapeCtl::setBounds(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_w = width;
    m_h = height;
    place();
}

void ShapeCtl::moveTo(double left, double top)
{
    m_left = left;
    m_top = top;
    place();
}

void ShapeCtl::setBorderColor(const QColor &c)
{
    m_border = c;
    update();
}

void ShapeCtl::setFillColor(const QColor &c)
{
    m_fillColor = c;
    update();
}

void ShapeCtl::setFillSolid(bool solid)
{
    m_solid = solid;
    update();
}

void ShapeCtl::setBorderWidth(int w)
{
    // Widths below 1 are raised to 1.
    m_borderWidth = std::max(1, w);
    update();
}

void ShapeCtl::setSquare(bool square)
{
    m_square = square;
    update();
}

void ShapeCtl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Antialiasing is used only above 8 pixels, so small markers keep crisp edges.
    p.setRenderHint(QPainter::Antialiasing, width() > 8);
    const double half = m_borderWidth / 2.0;
    // The rectangle is inset by half the pen width so the stroke stays inside the widget; width 1
    // on an 11×11 shape gives (0.5, 0.5, 10, 10).
    QRectF r(half, half, width() - m_borderWidth, height() - m_borderWidth);
    // Shapes of 2 pixels or less are just filled, with the fill colour when solid and the border
    // colour otherwise.
    if (width() <= 2 || height() <= 2) {
        p.fillRect(rect(), m_solid ? m_fillColor : m_border);
        return;
    }
    p.setPen(QPen(m_border, m_borderWidth));
    p.setBrush(m_solid ? QBrush(m_fillColor) : Qt::NoBrush);
    if (m_square) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // Drawn aliased and one pixel short, so the right and bottom edges stay inside the widget.
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    } else {
        p.drawEllipse(r);
    }
}

// ------------------------------------------------------------------- LineCtl

LineCtl::LineCtl(PictureBox *picture) : QWidget(picture)
{
    // Starts hidden and lets mouse events through, as ShapeCtl does.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void LineCtl::setLine(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // Keep the widget inside a sane range: a far-away end point is clipped by
    // the picture anyway.
    auto clampc = [](double v) { return std::clamp(v, -4000.0, 4000.0); };
    const int left = static_cast<int>(std::floor(std::min(clampc(x1), clampc(x2))));
    const int top = static_cast<int>(std::floor(std::min(clampc(y1), clampc(y2))));
    const int right = static_cast<int>(std::ceil(std::max(clampc(x1), clampc(x2))));
    const int bottom = static_cast<int>(std::ceil(std::max(clampc(y1), clampc(y2))));
    // The widget covers the line's clamped bounding box plus one pixel; for example,
    // (10,20)–(30,5) gives a 21×16 widget at picture (10,5).
    setGeometry(left + PictureBox::kBorder, top + PictureBox::kBorder, right - left + 1, bottom - top + 1);
    update();
}

void LineCtl::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void LineCtl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_color, 0));
    const QPointF origin(x() - PictureBox::kBorder, y() - PictureBox::kBorder);
    // The unclamped ends are drawn relative to the widget, so whatever lies beyond it is clipped
    // away.
    p.drawLine(QPointF(m_x1, m_y1) - origin, QPointF(m_x2, m_y2) - origin);
}

// ---------------------------------------------------------------- ClickLabel

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void ClickLabel::setVertical(bool v)
{
    m_vertical = v;
    // updateGeometry is needed because sizeHint changes between the two layouts.
    updateGeometry();
    update();
}

void ClickLabel::moveOnPicture(double left, double top)
{
    move(pictureSpot(left, top) + QPoint(PictureBox::kBorder, PictureBox::kBorder));
}

// Labels round to the nearest pixel, unlike shapes, whose positions are floored.
QPoint ClickLabel::pictureSpot(double left, double top) { return QPoint(pixelInt(left, true), pixelInt(top, true)); }

void ClickLabel::setForeColor(const QColor &c) { SetForeColor(this, c); }

void ClickLabel::setBackColor(const QColor &c)
{
    // An invalid colour makes the label transparent, so the picture behind it shows through.
    if (!c.isValid()) {
        setAutoFillBackground(false);
        return;
    }
    SetBackColor(this, c);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    if (!m_vertical) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    if (autoFillBackground()) p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    // One character under another; a text longer than the label ends with
    // "…" in the last place that fits (the caller offers the whole text as
    // tool tip).
    const QString t = text();
    const int step = std::max(1, fm.height());
    // A partly visible last place counts: a height of 62 with a step of 15 gives (60 + 14) / 15 =
    // 4 places.
    const qsizetype fits = std::max(1, (height() - 2 + step - 1) / step);  // places that show
    const bool cut = t.size() > fits;
    int y = fm.ascent() + 2;
    for (qsizetype i = 0; i < t.size(); ++i) {
        QString ch(t.at(i));
        // With 6 characters in 4 places, characters 0 to 2 are drawn, then "…", and the loop
        // stops.
        if (cut && i == fits - 1) ch = QStringLiteral("…");
        if (cut && i >= fits) break;
        const int w = fm.horizontalAdvance(ch);
        p.drawText((width() - w) / 2, y, ch);
        y += fm.height();
    }
}

QSize ClickLabel::sizeHint() const
{
    if (!m_vertical) return QLabel::sizeHint();
    const QFontMetrics fm(font());
    // One fixed character's advance plus 4 for the width, and one line per character plus 4 for
    // the height, matching the drawing above.
    return QSize(fm.horizontalAdvance(QChar(0x6C34)) + 4, fm.height() * static_cast<int>(text().size()) + 4);
}

// ---------------------------------------------------------------- ClickFrame

ClickFrame::ClickFrame(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

void ClickFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handling runs first; a disabled frame emits nothing.
    QGroupBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
}

// ------------------------------------------------------------------- helpers

void SetForeColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    // Text and ButtonText are set as well, so edits and buttons follow the colour, not only
    // labels.
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

void SetBackColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
    // Without auto-fill the Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

void ClearOption(QRadioButton *option)
{
    if (!option->isChecked()) return;
    const bool exclusive = option->autoExclusive();
    // An auto-exclusive button that is checked refuses to be unchecked, so exclusivity is switched
    // off for the change and then restored.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

// For example, ArrayName("Text", 3) gives "Text(3)".
QString ArrayName(const char *name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }
