// The controls the windows are built from, on top of Qt's widgets:
//
// - PictureBox: a picture surface with a persistent image (drawings stay
//   until cleared) and a 2-pixel sunken border; pixel coordinates inside the
//   border, origin top-left, y down. On request it keeps its image at the
//   screen's device resolution and offers to save itself as a PNG file.
// - ShapeCtl and LineCtl: circle and line controls laid over a picture. They
//   move without touching the picture's image and let the mouse through.
// - ClickLabel: a label that reports clicks (and can show vertical text).
// - ClickFrame: a frame (group box) that reports clicks outside its children.
//
// Window positions elsewhere are in window units of 1/1440 inch (15 per pixel
// at 96 dots per inch); see TwipsToPx.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <memory>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // outerWidth/outerHeight include the 2-pixel border on each side.
    PictureBox(int outerWidth, int outerHeight, QWidget *parent);
    ~PictureBox() override;

    static constexpr int kBorder = 2;
    // Inner size in the picture's pixel coordinates (logical pixels).
    int innerWidth() const { return m_innerWidth; }
    int innerHeight() const { return m_innerHeight; }
    // Gives the picture a new outer size; the image is cleared to the back
    // colour at the new size.
    void setPictureSize(int outerWidth, int outerHeight);

    // Device resolution. Off by default: the image has one pixel per
    // picture pixel, whatever the screen. On: where the screen has more
    // device pixels than logical ones (device pixel ratio above 1) the image
    // holds every device pixel, with its device pixel ratio set, so lines
    // drawn with Line, Circle and painter() are one device pixel wide and
    // text is sharp; picture coordinates stay logical. At ratio 1 nothing
    // changes. Turning it on clears the image; the ratio is taken again at
    // each Cls(), so a move to another screen takes effect at the next clear.
    // Code that writes the image's pixels directly must scale by
    // pixelRatio() (see PutPicturePixel).
    void setDeviceResolution(bool on);
    bool deviceResolution() const { return m_deviceResolution; }
    // Device pixels per picture pixel of the image (1 unless device
    // resolution is on and the screen's ratio is above 1).
    qreal pixelRatio() const { return m_image.devicePixelRatio(); }

    // A context menu with "画像を保存…" (save the picture, overlays
    // included, as PNG at device resolution; see ui/picturesave.h). Off by
    // default.
    void setSaveMenuEnabled(bool on) { m_saveMenu = on; }
    bool saveMenuEnabled() const { return m_saveMenu; }

    void setBackColor(const QColor &c);
    QColor backColor() const { return m_back; }
    // Colour that fills circles and boxes drawn with Circle (solid fill).
    void setFillColor(const QColor &c) { m_fill = c; }
    QColor fillColor() const { return m_fill; }

    // Clears the image to the back colour.
    void Cls();
    // Circle centred at (x, y) with radius r: outline in border colour,
    // inside filled with the fill colour.
    void Circle(double x, double y, double r, const QColor &border);
    // One pixel; outside the image nothing happens.
    void PSet(double x, double y, const QColor &c);
    // Straight line including both end points.
    void Line(double x1, double y1, double x2, double y2, const QColor &c);
    // Filled box with corners (x1, y1) and (x2, y2).
    void FilledBox(double x1, double y1, double x2, double y2, const QColor &c);
    // Draws an image file at its own size from the top-left corner, or, when
    // it is larger than the box, scaled down to fit it whole; false (and
    // nothing drawn) when it is missing or unreadable.
    bool LoadPicture(const QString &path);

    // The persistent image, for tests and for code that draws many pixels
    // at once. Call update() after writing to it directly. With device
    // resolution on, it may be larger than the inner size by pixelRatio().
    const QImage &image();
    QImage &imageForWriting();
    // The image for writing a few pixels, without a repaint: the writer
    // names what it changed with updatePicture (see PictureDots).
    QImage &imageForDots();
    // Repaints the given picture pixels (picture coordinates).
    void updatePicture(const QRegion &pictureRegion);
    // A painter on the image for many primitives in a row; it is ended
    // before the picture is shown or read.
    QPainter &painter();

signals:
    void clicked();
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;

private:
    void endPainter();
    // Allocates the image for the current ratio (when it changed) and fills it.
    void resetImage();

    int m_innerWidth;
    int m_innerHeight;
    bool m_deviceResolution = false;
    bool m_saveMenu = false;
    QImage m_image;
    QColor m_back = Qt::black;
    QColor m_fill = Qt::black;
    QPainter m_painter;
    bool m_pressed = false;
};

// A circle (or square) control over a picture. Left/top/width/height are in
// the picture's pixel coordinates (inside its border).
class ShapeCtl : public QWidget {
    Q_OBJECT
public:
    explicit ShapeCtl(PictureBox *picture);
    void setBounds(double left, double top, double width, double height);
    void moveTo(double left, double top);
    double left() const { return m_left; }
    double top() const { return m_top; }
    double shapeWidth() const { return m_w; }
    double shapeHeight() const { return m_h; }
    void setBorderColor(const QColor &c);
    void setFillColor(const QColor &c);
    void setFillSolid(bool solid);
    void setBorderWidth(int w);
    // Square (rectangle) instead of circle.
    void setSquare(bool square);
    bool square() const { return m_square; }
    QColor borderColor() const { return m_border; }
    QColor fillColor() const { return m_fillColor; }
    bool fillSolid() const { return m_solid; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void place();
    double m_left = 0, m_top = 0, m_w = 1, m_h = 1;
    QColor m_border = Qt::white, m_fillColor = Qt::white;
    bool m_solid = true;
    bool m_square = false;
    int m_borderWidth = 1;
};

// A straight-line control over a picture, end points in picture pixels.
class LineCtl : public QWidget {
    Q_OBJECT
public:
    explicit LineCtl(PictureBox *picture);
    void setLine(double x1, double y1, double x2, double y2);
    void setColor(const QColor &c);
    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    QColor m_color = Qt::red;
};

// A label that reports clicks and double clicks. In vertical mode the
// caption is drawn one character below the other.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent);
    void setVertical(bool v);
    // Places the label in picture pixel coordinates when it lies on a picture.
    void moveOnPicture(double left, double top);
    // Where moveOnPicture(left, top) puts the label's top-left corner, in
    // picture pixels.
    static QPoint pictureSpot(double left, double top);
    void setForeColor(const QColor &c);
    void setBackColor(const QColor &c);  // invalid colour: transparent

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void paintEvent(QPaintEvent *) override;
    QSize sizeHint() const override;

private:
    bool m_vertical = false;
};

// A frame that reports clicks on itself (not on its children).
class ClickFrame : public QGroupBox {
    Q_OBJECT
public:
    ClickFrame(const QString &title, QWidget *parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
};

// ---- Small helpers ---------------------------------------------------------

// Sets the one image pixel that shows picture point (x, y) (logical
// coordinates, rounded to the nearest pixel as PSet does) to c, honouring the
// image's device pixel ratio: at ratio 1 the pixel (round x, round y), at
// ratio r the device pixel nearest (x·r + (r − 1)/2, y·r + (r − 1)/2), that
// is one device pixel inside that picture pixel. Outside the image nothing
// happens.
void PutPicturePixel(QImage &image, double x, double y, QRgb c);

// PutPicturePixel for many points of one image: the image's layout and ratio
// are read once, so drawing thousands of dots a frame costs no more than
// writing them.
class PicturePixelWriter {
public:
    explicit PicturePixelWriter(QImage &image)
        : m_bits(reinterpret_cast<QRgb *>(image.bits())),
          m_stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
          m_width(image.width()),
          m_height(image.height()),
          m_ratio(image.devicePixelRatio()),
          m_offset((m_ratio - 1) / 2)
    {}
    void operator()(double x, double y, QRgb c) const
    {
        long dx, dy;
        if (devicePixel(x, y, dx, dy)) set(dx, dy, c);
    }
    // Sets image pixel (dx, dy), which devicePixel gave.
    void set(long dx, long dy, QRgb c) const { m_bits[dy * m_stride + dx] = c; }
    // The image pixel that shows picture point (x, y); false when the point
    // lies outside the image.
    bool devicePixel(double x, double y, long &dx, long &dy) const
    {
        const double fx = x * m_ratio + m_offset, fy = y * m_ratio + m_offset;
        // Exactly the points that round into the image (NaN included: not).
        if (!(fx > -0.5 && fx < m_width - 0.5 && fy > -0.5 && fy < m_height - 0.5)) return false;
        dx = std::lround(fx);
        dy = std::lround(fy);
        return true;
    }
    // The picture pixels that image pixel (dx, dy) lies in (one, unless the
    // ratio is not a whole number).
    QRect picturePixels(long dx, long dy) const
    {
        if (m_ratio == 1) return QRect(int(dx), int(dy), 1, 1);
        return QRectF(dx / m_ratio, dy / m_ratio, 1 / m_ratio, 1 / m_ratio).toAlignedRect();
    }

private:
    QRgb *m_bits;
    qsizetype m_stride;
    double m_width, m_height;
    double m_ratio, m_offset;
};

// Dots on a picture for one frame: PicturePixelWriter on the picture's
// image, and when it goes out of scope the picture repaints exactly the
// picture pixels it wrote, not the whole picture.
class PictureDots {
public:
    explicit PictureDots(PictureBox *picture);
    ~PictureDots();
    PictureDots(const PictureDots &) = delete;
    PictureDots &operator=(const PictureDots &) = delete;
    void operator()(double x, double y, QRgb c);

private:
    PictureBox *m_picture;
    PicturePixelWriter m_write;
    QRegion m_written;
};

// Window units (1/1440 inch) to pixels at 96 dpi and back.
inline int TwipsToPx(double twips) { return static_cast<int>(twips / 15.0 + (twips >= 0 ? 0.5 : -0.5)); }
inline double PxToTwips(int px) { return px * 15.0; }

// Sets a widget's text colour.
void SetForeColor(QWidget *w, const QColor &c);
// Sets a widget's background colour (and makes it paint it).
void SetBackColor(QWidget *w, const QColor &c);
// Clears an option button even when it belongs to an exclusive group.
void ClearOption(QRadioButton *option);
// Object name of a control-array element: "chkPlanets(2)".
QString ArrayName(const char *name, int index);
