/*
 * Draws named arrow heads on a transparent child widget that lies over a picture's drawing area.
 * EdgeMarks::of finds or creates that child. setArrows stores the list, refits the widget to the
 * picture's current inner size and shows it only while arrows exist. paintEvent draws each arrow,
 * with its name kept inside the area.
 */
#include "ui/edgemarks.h"

#include "ui/controls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Pixel sizes: the arrow head's length along its direction, half its width across it, and the
// widest name before elision.
constexpr double kArrowLength = 10;
constexpr double kArrowHalfWidth = 5;
constexpr int kNameWidthMax = 140;

}  // namespace

EdgeMarks *EdgeMarks::of(PictureBox *picture)
{
    // Only direct children are searched, so marks belonging to a nested widget are not picked up.
    if (auto *marks = picture->findChild<EdgeMarks *>(QString(), Qt::FindDirectChildrenOnly)) return marks;
    return new EdgeMarks(picture);
}

EdgeMarks::EdgeMarks(PictureBox *picture) : QWidget(picture), m_picture(picture)
{
    setObjectName(QStringLiteral("picEdgeMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    hide();
}

void EdgeMarks::setArrows(std::vector<EdgeArrow> arrows)
{
    // Going from no arrows to no arrows returns early and skips the refit and repaint.
    if (arrows.empty() && m_arrows.empty()) return;
    m_arrows = std::move(arrows);
    // Over the picture's drawing area, whatever size the picture has now.
    setGeometry(PictureBox::kBorder, PictureBox::kBorder, m_picture->innerWidth(), m_picture->innerHeight());
    setVisible(!m_arrows.empty());
    // Raising keeps the marks above sibling widgets created after them.
    raise();
    update();
}

void EdgeMarks::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    // Inset by one pixel so that clamped names stay clear of the edge.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    for (const EdgeArrow &a : m_arrows) {
        const QPointF dir(std::cos(a.angle), std::sin(a.angle));
        // side is dir turned a quarter turn, and base lies kArrowLength behind the tip. For
        // example, angle 0 and tip (100, 50) give dir (1, 0), side (0, 1), base (90, 50) and
        // corners (90, 55) and (90, 45).
        const QPointF side(-dir.y(), dir.x());
        const QPointF base = a.tip - dir * kArrowLength;
        const QPolygonF head{a.tip, base + side * kArrowHalfWidth, base - side * kArrowHalfWidth};
        p.setPen(Qt::NoPen);
        p.setBrush(a.color);
        p.drawPolygon(head);
        // The name behind the arrow, toward the picture's middle, kept
        // within the picture.
        const QString name = fm.elidedText(a.name, Qt::ElideRight, kNameWidthMax);
        const QSizeF size(fm.horizontalAdvance(name) + 2, fm.height());
        // The name's centre steps back from base by half the box size plus 3 pixels along each
        // axis of dir, so the text sits behind the head.
        const QPointF centre = base - QPointF(dir.x() * (size.width() / 2 + 3), dir.y() * (size.height() / 2 + 3));
        QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
        // The max keeps clamp's upper bound no lower than its lower bound when the box is wider
        // (or taller) than the area. In that case the box sits at the left (or top) edge.
        box.moveLeft(std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - box.width())));
        box.moveTop(std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - box.height())));
        p.setPen(a.color);
        p.drawText(box, Qt::AlignCenter, name);
    }
}
