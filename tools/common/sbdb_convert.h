// Conversion of orbital-element data into the catalogue file ast_com.csv.
//
// Input is either the JSON that the JPL Small-Body Database query API returns
// ({"signature":…, "fields":[…], "count":…, "data":[[…], …]}, values as
// strings, numbers or null) or a ready catalogue file. Output is the
// catalogue text: two header lines, then one line per body of 13 fields
//   1 orbit class (text, not used by the program)   2 name (text)
//   3 epoch, Julian Day                              4 perihelion distance q, AU
//   5 e   6 i, degrees   7 ω, degrees   8 Ω, degrees
//   9 comets: perihelion time as YYYYMMDD.ddddd (UT); 0 for asteroids
//  10 0 (not used)   11 a, AU   12 P, years   13 M at the epoch, degrees
// encoded as Shift_JIS (CP932) with CR LF line ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QMap>

#include <functional>

struct SbdbRecords {
    QStringList lines;    // catalogue lines without line ends
    QStringList skipped;  // bodies left out for missing values (only when allowed)
    // Bodies left out because the element editor would refuse them (open
    // orbits have no semi-major axis or period): the editor's message and
    // how many bodies got it.
    QMap<QString, int> refused;
};

// What was left out, for the converter's output: the number of bodies and
// the reasons with their counts; empty when nothing was.
QString LeftOutSummary(const SbdbRecords &records);

// Converts one SBDB JSON answer into catalogue lines, appended to out.lines.
// Only bodies that the element editor accepts as they are become lines
// (CheckRecordElements); the others are counted in out.refused.
// A missing required field, a null or non-numeric value in a required field,
// a count that does not match the data, or JSON that does not parse give
// false with a Japanese message, and out is left as it was. With
// skipIncomplete, a body whose required values are null is left out and
// named in out.skipped instead.
bool SbdbToRecords(const QByteArray &json, SbdbRecords &out, QString &error, bool skipIncomplete = false);

// The complete catalogue file (headers and lines), CP932, CR LF.
QByteArray CatalogueBytes(const QStringList &lines);

// Turns fetched element data, SBDB JSON or a ready catalogue, into the bytes
// of a catalogue file in the program's own form, CP932 with CR LF, whatever
// the encoding (UTF-8 or CP932) and line ends of a ready catalogue. Bodies
// the element editor would refuse are left out in either case. records
// receives the number of bodies kept, leftOut the LeftOutSummary. False with
// a Japanese message for anything else, for broken data, or when no usable
// body remains.
bool ConvertToCatalogue(const QByteArray &input, QByteArray &catalogue, QString &error, int *records = nullptr,
                        QString *leftOut = nullptr);

// The same for the fetched data in the file at path, without holding them
// in memory: an SBDB answer is read in pieces, a row at a time, a ready
// catalogue a record at a time (UTF-8 encoded as CP932 piece by piece), and
// each catalogue line is handed to put as it is made (the headers first).
// The same bytes, records and leftOut as ConvertToCatalogue gives. False
// with the message (empty when put refused) for anything ConvertToCatalogue
// refuses; what put received is then no catalogue.
bool ConvertFileToCatalogue(const QString &path, const std::function<bool(const QByteArray &)> &put, QString &error,
                            int *records = nullptr, QString *leftOut = nullptr);

// Helpers, exposed for the tests.
// The catalogue name of a body from its SBDB full_name: the designation and
// name without the provisional designation in parentheses ("   134340 Pluto
// (A898 PA)" → "134340 Pluto"); an unnamed body keeps its designation;
// comet designations are kept whole ("1P/Halley", "C/1995 O1 (Hale-Bopp)").
QString CatalogueName(const QString &fullName);
// Julian Day (UT) as the number YYYYMMDD.ddddd of the Gregorian calendar
// date, the fraction of the day in five decimals; empty outside the years
// -9999..9999 (such a perihelion time is refused by the converter).
QString PerihelionDateText(double jd);
