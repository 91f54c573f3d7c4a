// The element catalogue as the element editor uses it: pages of the name
// list, the name search, the texts shown for a record, the checks of the
// eight typed element fields and storing an accepted set into a user slot.
//
// Record numbers run 1..ElementCatalogue.count; list positions 1..page_size
// on page p (0-based) hold records p·page_size + position.
#pragma once

#include "core/namematch.h"
#include "core/state.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t ELEMENT_PAGE_SIZE = 5000;  // names per page of the list

// CatalogueCount (the records actually usable) is declared with the
// catalogue itself, core/state.h.

// ---- Pages ----------------------------------------------------------------
// Names on page p: min(page_size, count − p·page_size), never below 0.
int32_t PageLength(int32_t page, int32_t count, int32_t page_size = ELEMENT_PAGE_SIZE);
// ↑ moves only from a page after the first.
bool CanPageBack(int32_t page);
// ↓ moves only while a later page holds records.
bool CanPageForward(int32_t page, int32_t count, int32_t page_size = ELEMENT_PAGE_SIZE);
// The names of page p in record order.
QStringList PageNames(int32_t page, int32_t page_size = ELEMENT_PAGE_SIZE);
// Record number of a list position on a page (may lie beyond the catalogue).
inline int64_t RecordAt(int32_t page, int32_t position, int32_t page_size = ELEMENT_PAGE_SIZE)
{
    return static_cast<int64_t>(page) * page_size + position;
}

// ---- Search ---------------------------------------------------------------
// A search text is 1..20 characters long (characters, not UTF-16 units).
bool SearchTextValid(const QString &text);
// The first record j in from..count whose name contains text (exact
// characters: case and full-/half-width forms differ); 0 when there is none.
int32_t FindCatalogueName(const QString &text, int32_t from);

// SearchFold (a name as the loose search compares it) comes with the name
// matcher, core/namematch.h.

struct SearchStep {
    enum Outcome { BadText, NotFound, Found } outcome;
    int32_t record = 0;        // the match
    int32_t page = 0;          // page holding it
    int32_t cursor = 0;        // its position on that page, 1..page_size
    int32_t next_from = 1;     // the place in the ranking the next search shows
    bool loose = false;        // found ignoring case and width forms
    int32_t match_number = 0;  // the match's place among all matches, 1..match_count
    int32_t match_count = 0;   // how many names match in the whole catalogue
};
// One click of "search": validates the text, ranks the catalogue's names
// for it (core/namematch.h) and shows match number `from` of the ranking
// (the first when from lies beyond the last); the next click shows the one
// after it, after the last the first again. Not found only when no name in
// the catalogue matches.
SearchStep CatalogueSearchStep(const QString &text, int32_t from, int32_t page_size = ELEMENT_PAGE_SIZE);
// What the editor says about a found match: "name — N件中k件目".
QString SearchStatusText(const QString &name, int32_t match_number, int32_t match_count);

// ---- Showing a record -----------------------------------------------------
// Catalogue column shown in element row 1..8: epoch, a, e, i, P, Ω, ω, M.
constexpr std::array<int, 9> ELEMENT_ROW_COLUMN = {0, 1, 9, 3, 4, 10, 6, 5, 11};

// Perihelion date of a comet from its packed time YYYYMMDD.ddddd (UT), cut
// from the number's text at fixed character positions, returned as the
// local calendar date (UT + 9 h).
void PerihelionDate(double packed, int16_t &year, int16_t &month, int16_t &day);
// lblComment(0) for record r: a comet with its perihelion date, or the
// dwarf planet/asteroid description.
QString RecordDescription(int32_t r);
// Local calendar date "Y/M/D" of a Julian Day (lblComment(1)).
QString EpochDateText(double jd);

// ---- Accepting elements ---------------------------------------------------
struct ElementSet {
    double epoch_jd = 0;  // Julian Day
    double a_au = 0;      // semi-major axis, AU
    double e = 0;         // eccentricity
    double i_deg = 0;     // inclination, degrees
    double period_years = 0;
    double node_deg = 0;  // Ω, degrees
    double peri_deg = 0;  // ω, degrees
    double M_deg = 0;     // mean anomaly at the epoch, degrees

    // The set from the values of fields 1..8 in the editor's order (v[1..8]).
    static ElementSet FromFields(const double v[9])
    {
        return ElementSet{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    }
};
// Checks the texts of fields 1..8 (texts[1..8]) in order and stops at the
// first bad one. Returns its message, or an empty text when every field
// passed (then `out` holds the eight values).
QString CheckElementFields(const std::array<QString, 9> &texts, ElementSet &out);
// Whether the number value of field 1..8 is within that field's bounds as
// CheckElementFields checks them.
bool ElementValueAccepted(int field, double value);
// The answer of the editor's OK right after a catalogue record was chosen:
// values[1..11] are the record's fields 3..13 as the catalogue reader gives
// them; the eight element rows show them as number texts, which are checked
// as above. Empty when the record is accepted.
QString CheckRecordElements(const std::array<double, 12> &values);
// Mean anomaly (degrees) at start_jd of a body with mean anomaly M_deg at
// epoch_jd: advanced by the mean motion and reduced by 360 times the
// quotient truncated toward zero, so the sign is kept (−360 < result < 360).
double StartMeanAnomaly(double M_deg, double period_ratio, double start_jd, double epoch_jd);
// Writes an accepted set into user slot s (9..11): the element columns,
// the derived ones, epoch, name, and the start anomalies for
// SimClock.start_jd (the start mean anomaly goes through M2E_set, which lifts
// a negative value into 0..360 like the planets' start values).
void StoreElementSlot(int16_t s, const ElementSet &v, const QString &name);
