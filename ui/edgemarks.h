// Marks along a picture's edge for bodies that lie outside it: a small arrow
// in the body's colour pointing toward the body, with its name. The marks lie
// over the picture and let every click through; the picture itself is not
// drawn on.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <vector>

class PictureBox;

struct EdgeArrow {
    QPointF tip;   // picture pixels
    double angle;  // direction the arrow points, radians (y downward)
    QColor color;
    QString name;
};

class EdgeMarks : public QWidget {
    Q_OBJECT
public:
    // The marks of picture, built on first use (a child covering its area).
    static EdgeMarks *of(PictureBox *picture);
    void setArrows(std::vector<EdgeArrow> arrows);
    const std::vector<EdgeArrow> &arrows() const { return m_arrows; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    explicit EdgeMarks(PictureBox *picture);
    PictureBox *m_picture;
    std::vector<EdgeArrow> m_arrows;
};
