// Bodies found by the names people type: one ranking of the catalogue's names
// (and, where a planet may be meant, of the planets' and the Sun's) for a
// typed text, shared by the element editor, the finder and the command line.
//
// A name matches a text in one of these ways, best first:
//   Exact      the name is the text, character for character;
//   Folded     the same ignoring case and full-/half-width forms;
//   Part       the text is the number, the designation or the name proper
//              ("433" and "eros" for "433 Eros", "1p" and "halley" for
//              "1P/Halley", "tempel" for "C/1863 V1 (Tempel)");
//   Word       the text is one or more whole words of the name ("tempel"
//              for "9P/Tempel 1");
//   WordStart  the text begins a word ("ves" for "4 Vesta");
//   Inside     anywhere else ("eros" for "947 Monterosa").
// Within one way, a name holding the text with exactly its characters comes
// first, then the shorter name, then the planets before the catalogue, then
// record order. The Japanese names of the dwarf planets (冥王星, ケレス, …)
// find them as their own names do; the planets answer to their Japanese
// and English names.
//
// The catalogue's names are folded once per catalogue (SearchFold) and kept,
// so a text is ranked against a million names within a keystroke.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

// A name as the loose search compares it: compatibility forms brought to
// their plain characters (full-width Latin letters and digits to half-width,
// half-width katakana to full-width) and upper and lower case folded.
QString SearchFold(const QString &text);

// Which bodies a typed name may stand for.
enum class NameScope {
    Catalogue,      // catalogue records only (the element editor)
    Planets,        // the planets and the catalogue (the finder)
    SunAndPlanets,  // the Sun as well (the command line)
};

enum class NameTier : uint8_t { Exact, Folded, Part, Word, WordStart, Inside };

struct NameHit {
    int body = -1;       // BodyId 0..8 for the Sun or a planet, -1 for a catalogue record
    int32_t record = 0;  // catalogue record 1..count when body is -1
    NameTier tier = NameTier::Inside;
    uint64_t key = 0;  // the whole order, smaller first
    // Hits of equal rank match equally well; only their place in the
    // catalogue tells them apart.
    uint32_t rank() const { return uint32_t(key >> 32); }
    // The name as the program shows it (a planet's in Japanese).
    QString name() const;
};

struct RankedNames {
    int64_t count = 0;          // every body the text matches
    std::vector<NameHit> best;  // the best of them (up to the limit asked), best first
};

// Ranks every body of the scope whose name matches typed (taken whole, not
// trimmed) and keeps the best `limit`.
RankedNames RankNames(const QString &typed, NameScope scope, size_t limit = SIZE_MAX);

// What a typed name stands for when one body is needed.
struct NameChoice {
    enum Outcome { Found, Ambiguous, Unknown } outcome = Unknown;
    NameHit hit;             // Found: the body
    QStringList candidates;  // Ambiguous: the equally good names; Unknown: the nearest names
};
// The first-ranked body, found when it is an exact name or ranks alone in
// front; with several of equal rank, up to `most` of them as candidates;
// with none, up to `most` names nearest to the text by spelling.
NameChoice ChooseName(const QString &typed, NameScope scope, int most = 5);

// The names nearest to typed by spelling (fewest letters changed, ignoring
// case and width forms, against a whole name or any of its words), for a
// name that matched nothing; at most `most`, nearest first.
QStringList NearestNames(const QString &typed, NameScope scope, int most = 5);
