// Figures of the orbit data table and the active-body panel: distance from
// the Sun and orbital speed, and the names and lines of the saved table.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Distance from the Sun in km of a position (x, y, z) in AU, heliocentric
// or in the view frame (a rotation of it, so the length is the same).
double SunDistanceKm(double x, double y, double z);
// Orbital speed in km/s at r_km from the Sun on an orbit of semi-major axis
// a_au (AU), by the vis-viva relation with the Sun's mass (BodyTable.mass_kg[0])
// and GRAV_CONST turned into km³/s².
double OrbitalSpeedKmS(double r_km, double a_au);

// The saved table's file name for a simulated instant: "plavorix#" +
// yyyyMMddhhmmss + ".csv" (date[1..3], time[1..3] as SimClock keeps them).
QString OrbitDataFileName(const int16_t date[4], const int16_t time[4]);
// First item of the saved table: "日時  " + Y/M/D h:m:s without zero fill.
QString OrbitDataDateItem(const int16_t date[4], const int16_t time[4]);
// A user slot's row label: the first 15 characters of its name.
QString UserRowLabel(const QString &name);

// A body's picture file (the active-body panel, the picture window),
// relative to the working folder: images/<n>.jpg for a planet, images/9.jpg
// for a slot named exactly "134340 Pluto", images/Q.jpg for any other slot.
QString BodyPictureFile(int body, const QString &user_name);

struct ActiveFigures {
    QString radius_au;  // lblActive1
    QString radius_km;  // lblActive3
    QString speed;      // lblActive2
};
// The panel's three texts for a view-frame position (AU) of a body with
// semi-major axis a_au.
ActiveFigures ActiveBodyFigures(double sx, double sy, double sz, double a_au);
