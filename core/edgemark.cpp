#include "core/edgemark.h"

#include <algorithm>
#include <cmath>

std::optional<EdgeMark> EdgeMarkFor(double w, double h, double cx, double cy, double px, double py, double inset)
{
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
    if (px >= 0 && py >= 0 && px < w && py < h) return std::nullopt;
    const double dx = px - cx, dy = py - cy;
    if (dx == 0 && dy == 0) return std::nullopt;
    // The largest t ≤ 1 that keeps centre + t·(dx, dy) inside the inset
    // rectangle [inset, w − 1 − inset] × [inset, h − 1 − inset].
    double t = 1;
    const double left = inset, right = w - 1 - inset, top = inset, bottom = h - 1 - inset;
    if (dx > 0) t = std::min(t, (right - cx) / dx);
    if (dx < 0) t = std::min(t, (left - cx) / dx);
    if (dy > 0) t = std::min(t, (bottom - cy) / dy);
    if (dy < 0) t = std::min(t, (top - cy) / dy);
    t = std::max(t, 0.0);
    EdgeMark m;
    m.x = cx + t * dx;
    m.y = cy + t * dy;
    m.angle = std::atan2(dy, dx);
    return m;
}
