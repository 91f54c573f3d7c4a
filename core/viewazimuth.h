// The view from one body toward another, looking along the observer's motion.
#pragma once

// viewer, target: heliocentric positions (AU, program frame) at the current
// instant; motion: the viewer's displacement over the coming tick (only its
// direction matters). view_angle_deg: angle between motion and line of sight,
// 0..180, always written. view_azimuth_deg: azimuth of the target around the
// direction of motion, 0 <= value < 360, written only when the viewing angle
// is at most 90.
void viewazimuthset(const double viewer[3], const double target[3], const double motion[3], double &view_angle_deg,
                    double &view_azimuth_deg);
