#include "ui/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// One step of the cascade, pixels right and down.
constexpr int kCascadeStep = 30;

bool FitsFree(const QRect &r, const QRect &available, const QRect &mainFrame, const std::vector<QRect> &occupied)
{
    if (!available.contains(r)) return false;
    if (r.intersects(mainFrame)) return false;
    return std::none_of(occupied.begin(), occupied.end(), [&](const QRect &o) { return r.intersects(o); });
}

int ClampAxis(int v, int size, int lo, int extent)
{
    if (size >= extent) return lo;
    return std::clamp(v, lo, lo + extent - size);
}

QRect Transposed(const QRect &r) { return {r.y(), r.x(), r.height(), r.width()}; }

// A free place for a window of the given frame size in the column right of
// the main window: from its top edge down, below each window already there,
// flush with the bottom of the area, and finally from the area's top (the
// lowest free place always starts at the area's top or below a window).
std::optional<QPoint> InColumnRightOf(const QRect &mainFrame, const QRect &available, const QSize &frame,
                                      const std::vector<QRect> &occupied)
{
    const int rightX = mainFrame.right() + 1;
    std::vector<int> tops{mainFrame.top()};
    for (const QRect &o : occupied)
        if (o.right() >= rightX) tops.push_back(o.bottom() + 1);
    tops.push_back(available.bottom() + 1 - frame.height());
    std::sort(tops.begin(), tops.end());
    for (int top : tops) {
        const QRect r(QPoint(rightX, std::max(top, available.top())), frame);
        if (FitsFree(r, available, mainFrame, occupied)) return r.topLeft();
    }
    // Room left only above the main window's top edge: from the area's top.
    const QRect r(QPoint(rightX, available.top()), frame);
    if (FitsFree(r, available, mainFrame, occupied)) return r.topLeft();
    return std::nullopt;
}

}  // namespace

QPoint FitOnScreen(const QPoint &topLeft, const QSize &frame, const QRect &available)
{
    return {ClampAxis(topLeft.x(), frame.width(), available.left(), available.width()),
            ClampAxis(topLeft.y(), frame.height(), available.top(), available.height())};
}

QPoint CentreOver(const QRect &parentFrame, const QSize &frame, const QRect &available)
{
    const QPoint centred(parentFrame.left() + (parentFrame.width() - frame.width()) / 2,
                         parentFrame.top() + (parentFrame.height() - frame.height()) / 2);
    return FitOnScreen(centred, frame, available);
}

QPoint PlaceBeside(const QRect &mainFrame, const QRect &available, const QSize &frame,
                   const std::vector<QRect> &occupied)
{
    if (const auto right = InColumnRightOf(mainFrame, available, frame, occupied)) return *right;

    // Below it: the same search with the axes swapped, from the main
    // window's left edge rightward.
    std::vector<QRect> swapped;
    for (const QRect &o : occupied) swapped.push_back(Transposed(o));
    if (const auto below = InColumnRightOf(Transposed(mainFrame), Transposed(available), frame.transposed(), swapped))
        return {below->y(), below->x()};

    // No room: cascaded over the main window, one step per window open.
    const int steps = static_cast<int>(occupied.size()) + 1;
    return FitOnScreen(mainFrame.topLeft() + QPoint(steps * kCascadeStep, steps * kCascadeStep), frame, available);
}

QRect AvailableAreaOf(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void OpenBeside(QWidget *window, const QWidget *mainWindow, const std::vector<const QWidget *> &others)
{
    std::vector<QRect> occupied;
    for (const QWidget *w : others)
        if (w && w != window && w->isVisible()) occupied.push_back(w->frameGeometry());
    window->move(PlaceBeside(mainWindow->frameGeometry(), AvailableAreaOf(mainWindow), window->frameGeometry().size(),
                             occupied));
}

void CentreOverParent(QWidget *dialog, const QWidget *parent)
{
    dialog->move(CentreOver(parent->frameGeometry(), dialog->frameGeometry().size(), AvailableAreaOf(parent)));
}

namespace {

QPointer<const QWidget> g_anchor;

bool Showing(const QWidget *w) { return w && w->isVisible() && !w->isMinimized(); }

}  // namespace

void SetPlacementAnchor(const QWidget *mainWindow) { g_anchor = mainWindow; }

const QWidget *PlacementAnchor() { return g_anchor.data(); }

bool ClearOfAnchor(const QRect &frame)
{
    if (!g_anchor) return true;
    return AvailableAreaOf(g_anchor).contains(frame) && !frame.intersects(g_anchor->frameGeometry());
}

void PlaceOnOpen(QWidget *window)
{
    if (!Showing(g_anchor.data()) || window == g_anchor.data()) return;
    if (ClearOfAnchor(window->frameGeometry())) return;
    std::vector<const QWidget *> others;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (w == g_anchor.data() || w == window || !Showing(w)) continue;
        if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) continue;
        others.push_back(w);
    }
    OpenBeside(window, g_anchor.data(), others);
}
