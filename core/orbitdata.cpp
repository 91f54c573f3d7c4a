/*
 * Turns a body's position and orbit size into the figures of the active-body panel and the saved
 * orbit table: distance from the Sun, speed, file name, date item, row label and picture path. The
 * functions keep no state; the speed reads the Sun's mass from BodyTable.
 */
#include "core/orbitdata.h"

#include "core/calendar.h"
#include "core/numfmt.h"
#include "core/state.h"

#include <cmath>

double SunDistanceKm(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z) * AU_KM; }

double OrbitalSpeedKmS(double r_km, double a_au)
{
    // Vis-viva v² = GM(2/r − 1/a) with both distances in km; dividing by 1e9 turns GM from m³/s²
    // into km³/s². At r = a this is √(GM/r).
    return std::sqrt(GRAV_CONST * BodyTable.mass_kg[0] / 1e9 * (2 / r_km - 1 / (a_au * AU_KM)));
}

QString OrbitDataFileName(const int16_t date[4], const int16_t time[4])
{
    const QString two = QStringLiteral("00");
    // Index 0 of each array is not read; the year is zero-filled to four digits, every other field
    // to two.
    return QStringLiteral("plavorix#") + format_number(date[1], QStringLiteral("0000")) + format_number(date[2], two) +
        format_number(date[3], two) + format_number(time[1], two) + format_number(time[2], two) +
        format_number(time[3], two) + QStringLiteral(".csv");
}

QString OrbitDataDateItem(const int16_t date[4], const int16_t time[4])
{
    return QStringLiteral("日時  ") + DateTimeText(date, time);
}

QString UserRowLabel(const QString &name)
{
    // Fifteen characters; a surrogate pair counts as one and is never split.
    qsizetype units = 0;
    int chars = 0;
    while (units < name.size() && chars < 15) {
        // A high surrogate in the last unit counts alone; a 20-character name keeps its first 15.
        units += (name.at(units).isHighSurrogate() && units + 1 < name.size()) ? 2 : 1;
        ++chars;
    }
    return name.left(units);
}

QString BodyPictureFile(int body, const QString &user_name)
{
    // Planets below FIRST_USER_SLOT use their own number as the file name.
    if (body >= FIRST_USER_SLOT)
        return user_name == QLatin1String("134340 Pluto") ? QStringLiteral("images/9.jpg")
                                                          : QStringLiteral("images/Q.jpg");
    return QStringLiteral("images/") + integer_text(body) + QStringLiteral(".jpg");
}

ActiveFigures ActiveBodyFigures(double sx, double sy, double sz, double a_au)
{
    const double r_km = SunDistanceKm(sx, sy, sz);
    ActiveFigures f;
    // Dividing by AU_KM returns to AU, so both radius texts show one distance.
    f.radius_au = QStringLiteral("動径： ") + format_number(r_km / AU_KM, QStringLiteral("##0.000 AU"));
    f.radius_km = QStringLiteral("       ") + format_number(r_km, QStringLiteral("#,###,###,##0 km"));
    f.speed = QStringLiteral("速度： ") + format_number(OrbitalSpeedKmS(r_km, a_au), QStringLiteral("##0.0 km/s"));
    return f;
}
