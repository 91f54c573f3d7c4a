#include "ui/squarepicture.h"

#include "ui/controls.h"

#include <algorithm>

void SquarePictureLayout::record(QWidget *window, PictureBox *picture)
{
    m_window = window;
    m_picture = picture;
    m_designed = window->size();
    m_designedPicture = picture->geometry();
    m_children.clear();
    for (QObject *o : window->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && w != picture)
            m_children.emplace_back(w, w->geometry());
    window->setMinimumSize(m_designed);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool SquarePictureLayout::apply()
{
    if (!m_window) return false;
    const int grow =
        std::max(0, std::min(m_window->width() - m_designed.width(), m_window->height() - m_designed.height()));
    // The design grown by `grow` both ways, centred in the window.
    const int ox = std::max(0, (m_window->width() - m_designed.width() - grow) / 2);
    const int oy = std::max(0, (m_window->height() - m_designed.height() - grow) / 2);
    const QRect p = m_designedPicture;
    const int side = p.width() + grow;
    const bool resized = m_picture->width() != side;
    if (resized) m_picture->setPictureSize(side, p.height() + grow);
    m_picture->move(p.x() + ox, p.y() + oy);
    for (const auto &[w, r] : m_children) {
        const bool right = r.left() >= p.right();
        const bool below = r.top() >= p.bottom();
        // Beside the picture, a control in its lower half keeps to the
        // bottom; below it, one in its right half keeps to the right.
        int dx = right || (below && r.left() > p.center().x()) ? grow : 0;
        int dy = below || (right && r.top() > p.center().y()) ? grow : 0;
        w->move(r.x() + ox + dx, r.y() + oy + dy);
    }
    return resized;
}
