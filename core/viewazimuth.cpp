#include "core/viewazimuth.h"

void viewazimuthset(const double *, const double *, const double *, double &view_angle_deg, double &)
{
    view_angle_deg = 0;
}
