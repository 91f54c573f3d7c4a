#include "core/namematch.h"

#include "core/run.h"
#include "core/state.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

QString SearchFold(const QString &text) { return text.normalized(QString::NormalizationForm_KC).toCaseFolded(); }

namespace {

const char *const kEnglish[9] = {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};

// The dwarf planets by their Japanese names: the word their catalogue
// names carry.
struct Alias {
    const char16_t *japanese;
    const char *word;
};
const Alias kDwarfPlanets[] = {
    {u"冥王星", "pluto"}, {u"ケレス", "ceres"},    {u"セレス", "ceres"},
    {u"エリス", "eris"},  {u"ハウメア", "haumea"}, {u"マケマケ", "makemake"},
};

// ---- The catalogue's names, folded -------------------------------------------

// Every name folded as SearchFold does, each followed by a NUL byte, built
// once for the names held (CatalogueNames::serial) and kept.
struct FoldedNames {
    uint64_t serial = 0;
    int32_t count = -1;
    std::string block;
    std::vector<uint32_t> begin;  // [r]: start of name r, [count + 1]: end of the block
    std::string_view name(int32_t r) const
    {
        return std::string_view(block.data() + begin[size_t(r)], begin[size_t(r) + 1] - begin[size_t(r)] - 1);
    }
};

const FoldedNames &Folded()
{
    static FoldedNames f;
    const int32_t count = CatalogueCount();
    if (f.serial == ElementCatalogue.name.serial() && f.count == count) return f;
    f.serial = ElementCatalogue.name.serial();
    f.count = count;
    f.block.clear();
    f.begin.assign(1, 0);
    f.begin.reserve(size_t(count) + 2);
    if (count > 0) {
        const QByteArrayView last = ElementCatalogue.name.bytes(size_t(count));
        f.block.reserve(size_t(last.data() + last.size() - ElementCatalogue.name.bytes(1).data()) + 16);
    }
    for (int32_t r = 1; r <= count; ++r) {
        const QByteArrayView bytes = ElementCatalogue.name.bytes(size_t(r));
        f.begin.push_back(uint32_t(f.block.size()));
        bool ascii = true;
        for (char c : bytes) ascii = ascii && !(c & 0x80);
        if (ascii) {
            // Plain ASCII folds to its lower case.
            for (char c : bytes) f.block.push_back(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
        } else {
            const QByteArray folded = SearchFold(QString::fromUtf8(bytes)).toUtf8();
            f.block.append(folded.constData(), size_t(folded.size()));
        }
        f.block.push_back('\0');
    }
    f.begin.push_back(uint32_t(f.block.size()));
    return f;
}

// ---- Characters in UTF-8 ------------------------------------------------------

char32_t DecodeAt(std::string_view s, size_t at)
{
    const auto b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t c = b & (0x3F >> more);
    for (size_t k = at + 1; more > 0 && k < s.size(); --more, ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return c;
}

// The character that ends just before byte `end`.
char32_t DecodeBefore(std::string_view s, size_t end)
{
    size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return DecodeAt(s, at);
}

bool WordChar(char32_t c)
{
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return QChar::isLetterOrNumber(c);
}

bool Digits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A provisional designation "2014 QF433": a year, then one or two letters
// and a number. Its year is no number of a body.
bool Provisional(std::string_view s)
{
    if (s.size() < 6 || !Digits(s.substr(0, 4)) || s[4] != ' ') return false;
    std::string_view rest = s.substr(5);
    size_t letters = 0;
    while (letters < rest.size() && rest[letters] >= 'a' && rest[letters] <= 'z') ++letters;
    return letters >= 1 && letters <= 2 && (letters == rest.size() || Digits(rest.substr(letters)));
}

// Whether text is one of the parts a folded name is made of: the number
// and the name proper of "433 eros", the designation and the name of
// "1p/halley", what stands before and inside the brackets of
// "c/1863 v1 (tempel)" (each part again split the same way).
bool IsPart(std::string_view name, std::string_view text, bool whole = true)
{
    name = Trimmed(name);
    if (name.empty()) return false;
    if (!whole && name == text) return true;
    if (name.back() == ')') {
        const size_t open = name.rfind('(');
        if (open != std::string_view::npos && open > 0)
            return IsPart(name.substr(0, open), text, false) ||
                IsPart(name.substr(open + 1, name.size() - open - 2), text, false);
    }
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos && slash > 0)
        return IsPart(name.substr(0, slash), text, false) || IsPart(name.substr(slash + 1), text, false);
    const size_t space = name.find(' ');
    if (space != std::string_view::npos && Digits(name.substr(0, space)) && !Provisional(name))
        return IsPart(name.substr(0, space), text, false) || IsPart(name.substr(space + 1), text, false);
    return false;
}

// ---- Ranking one name ------------------------------------------------------------

struct Typed {
    QByteArray exact;   // the text as typed, UTF-8
    QByteArray folded;  // folded as the names are
};

constexpr uint64_t kNoMatch = ~uint64_t(0);

uint64_t Key(NameTier tier, bool inexact, size_t length, bool catalogue, uint32_t index)
{
    return (uint64_t(tier) << 60) | (uint64_t(inexact) << 59) |
        (uint64_t(std::min<size_t>(length, (1u << 27) - 1)) << 32) | (uint64_t(catalogue) << 31) | (index & 0x7FFFFFFF);
}

// How name (as written, and folded) matches the text; kNoMatch when not.
uint64_t RankOne(std::string_view name, std::string_view folded, const Typed &t, bool catalogue, uint32_t index)
{
    const std::string_view exact(t.exact.constData(), size_t(t.exact.size()));
    const std::string_view needle(t.folded.constData(), size_t(t.folded.size()));
    if (name == exact) return Key(NameTier::Exact, false, name.size(), catalogue, index);
    // A name of plain ASCII folds byte for byte: where the folded name holds
    // the text, the name as written holds it exactly or not at all.
    const bool sameLayout = name.size() == folded.size() && exact.size() == needle.size() &&
        std::all_of(name.begin(), name.end(), [](char c) { return !(c & 0x80); });
    bool exactInside = false;
    NameTier best = NameTier::Inside;
    bool found = false;
    for (size_t at = folded.find(needle); at != std::string_view::npos; at = folded.find(needle, at + 1)) {
        found = true;
        if (sameLayout && !exactInside) exactInside = name.compare(at, exact.size(), exact) == 0;
        const size_t end = at + needle.size();
        const bool starts = at == 0 || !WordChar(DecodeBefore(folded, at));
        const bool ends = end == folded.size() || !WordChar(DecodeAt(folded, end));
        const NameTier tier = starts && ends ? NameTier::Word : starts ? NameTier::WordStart : NameTier::Inside;
        best = std::min(best, tier);
        if (best == NameTier::Word && (exactInside || !sameLayout)) break;
    }
    if (!found) return kNoMatch;
    if (!sameLayout) exactInside = name.find(exact) != std::string_view::npos;
    const bool inexact = !exactInside;
    if (folded == needle) return Key(NameTier::Folded, inexact, name.size(), catalogue, index);
    if (best == NameTier::Word && IsPart(folded, needle)) best = NameTier::Part;
    return Key(best, inexact, name.size(), catalogue, index);
}

size_t FindBytes(const char *base, size_t size, size_t at, std::string_view needle)
{
    const void *hit = memmem(base + at, size - at, needle.data(), needle.size());
    return hit ? size_t(static_cast<const char *>(hit) - base) : std::string_view::npos;
}

Typed MakeTyped(const QString &text) { return Typed{text.toUtf8(), SearchFold(text).toUtf8()}; }

// Every catalogue record whose folded name holds needle, with the key of
// its match (`as` and `only` rank an alias: only hits as good as `only`
// are kept, given the tier `as`).
void RankCatalogue(const Typed &t, std::vector<uint64_t> &keys, NameTier only = NameTier::Inside,
                   NameTier as = NameTier::Inside, bool alias = false)
{
    const FoldedNames &f = Folded();
    if (f.count <= 0 || t.folded.isEmpty() || t.folded.contains('\0')) return;
    const char *base = f.block.data();
    const size_t size = f.block.size();
    const std::string_view needle(t.folded.constData(), size_t(t.folded.size()));
    size_t at = 0;
    int32_t r = 1;
    while (at < size) {
        // A text of one or two bytes is held by most names: found by its
        // first byte (memchr), which restarts cheaply from name to name.
        const size_t found =
            t.folded.size() <= 2 ? std::string_view(base, size).find(needle, at) : FindBytes(base, size, at, needle);
        if (found == std::string_view::npos) break;
        const uint32_t offset = uint32_t(found);
        // The name holding the hit: the hits come in record order, and
        // where they are sparse a binary search skips the names between.
        if (f.begin[size_t(r) + 1] <= offset) {
            if (f.begin[size_t(r) + 2] > offset)
                ++r;
            else
                r = int32_t(std::upper_bound(f.begin.begin() + r, f.begin.begin() + f.count + 1, offset) -
                            f.begin.begin()) -
                    1;
        }
        const QByteArrayView bytes = ElementCatalogue.name.bytes(size_t(r));
        const uint64_t key =
            RankOne(std::string_view(bytes.data(), size_t(bytes.size())), f.name(r), t, true, uint32_t(r));
        if (!alias) {
            keys.push_back(key);
        } else if (NameTier(key >> 60) <= only) {
            // An alias is never an exact match of the name as written.
            keys.push_back(Key(as, true, size_t(bytes.size()), true, uint32_t(r)));
        }
        at = f.begin[size_t(r) + 1];
    }
}

QString SunName() { return QStringLiteral("太陽"); }

NameHit HitOf(uint64_t key)
{
    NameHit h;
    h.key = key;
    h.tier = NameTier(key >> 60);
    const uint32_t index = uint32_t(key & 0x7FFFFFFF);
    if (key & (uint64_t(1) << 31)) {
        h.record = int32_t(index);
    } else {
        h.body = int(index);
    }
    return h;
}

int FirstBody(NameScope scope) { return scope == NameScope::SunAndPlanets ? 0 : scope == NameScope::Planets ? 1 : 9; }

QStringList BodyNames(int k) { return {k == 0 ? SunName() : RunModel::bodyName(k), QString::fromLatin1(kEnglish[k])}; }

// ---- Spelling distance ------------------------------------------------------------

std::u32string Chars(std::string_view s)
{
    std::u32string out;
    for (size_t at = 0; at < s.size();) {
        out.push_back(DecodeAt(s, at));
        const auto b = static_cast<unsigned char>(s[at]);
        at += b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    }
    return out;
}

// Characters to change, insert or delete to make a into b; any number above
// limit is answered as limit + 1.
int Distance(const std::u32string &a, const std::u32string &b, int limit)
{
    const int n = int(a.size()), m = int(b.size());
    if (std::abs(n - m) > limit) return limit + 1;
    std::vector<int> row(size_t(m) + 1), next(size_t(m) + 1);
    for (int j = 0; j <= m; ++j) row[size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        next[0] = i;
        int least = next[0];
        for (int j = 1; j <= m; ++j) {
            const int change = row[size_t(j - 1)] + (a[size_t(i - 1)] == b[size_t(j - 1)] ? 0 : 1);
            next[size_t(j)] = std::min({change, row[size_t(j)] + 1, next[size_t(j - 1)] + 1});
            least = std::min(least, next[size_t(j)]);
        }
        if (least > limit) return limit + 1;
        row.swap(next);
    }
    return std::min(row[size_t(m)], limit + 1);
}

// The least distance of text to the folded name or to any of its words.
int NameDistance(const std::u32string &text, std::string_view folded, int limit)
{
    const std::u32string chars = Chars(folded);
    int best = Distance(text, chars, limit);
    std::u32string word;
    for (size_t k = 0; k <= chars.size() && best > 0; ++k) {
        if (k < chars.size() && WordChar(chars[k])) {
            word.push_back(chars[k]);
            continue;
        }
        if (!word.empty() && word.size() != chars.size()) best = std::min(best, Distance(text, word, limit));
        word.clear();
    }
    return best;
}

}  // namespace

QString NameHit::name() const
{
    if (body == 0) return SunName();
    if (body >= 1 && body <= 8) return RunModel::bodyName(body);
    return ElementCatalogue.name[size_t(record)];
}

RankedNames RankNames(const QString &typed, NameScope scope, size_t limit)
{
    RankedNames out;
    const Typed t = MakeTyped(typed);
    if (t.folded.isEmpty()) return out;
    static std::vector<uint64_t> keys;  // kept to spare a million-entry allocation per keystroke
    keys.clear();
    RankCatalogue(t, keys);

    // The dwarf planets by their Japanese names: the whole name finds them
    // as their own word does, the start of one as the start of a word.
    for (const Alias &a : kDwarfPlanets) {
        const QString japanese = SearchFold(QString::fromUtf16(a.japanese));
        const bool whole = japanese == QString::fromUtf8(t.folded);
        if (!whole && !japanese.startsWith(QString::fromUtf8(t.folded))) continue;
        const size_t before = keys.size();
        RankCatalogue(MakeTyped(QString::fromLatin1(a.word)), keys, NameTier::Part,
                      whole ? NameTier::Part : NameTier::WordStart, true);
        // A record found by the text itself as well keeps its better key.
        for (size_t k = before; k < keys.size(); ++k) {
            const uint32_t low = uint32_t(keys[k]);
            for (size_t j = 0; j < before; ++j)
                if (uint32_t(keys[j]) == low) {
                    keys[j] = std::min(keys[j], keys[k]);
                    keys[k] = kNoMatch;
                }
        }
    }

    for (int k = FirstBody(scope); k <= 8; ++k) {
        uint64_t best = kNoMatch;
        for (const QString &name : BodyNames(k)) {
            const QByteArray written = name.toUtf8(), folded = SearchFold(name).toUtf8();
            best =
                std::min(best,
                         RankOne(std::string_view(written.constData(), size_t(written.size())),
                                 std::string_view(folded.constData(), size_t(folded.size())), t, false, uint32_t(k)));
        }
        keys.push_back(best);
    }

    keys.erase(std::remove(keys.begin(), keys.end(), kNoMatch), keys.end());
    out.count = int64_t(keys.size());
    const size_t kept = std::min(limit, keys.size());
    if (kept < keys.size())
        std::partial_sort(keys.begin(), keys.begin() + std::ptrdiff_t(kept), keys.end());
    else
        std::sort(keys.begin(), keys.end());
    out.best.reserve(kept);
    for (size_t k = 0; k < kept; ++k) out.best.push_back(HitOf(keys[k]));
    return out;
}

NameChoice ChooseName(const QString &typed, NameScope scope, int most)
{
    NameChoice c;
    const RankedNames ranked = RankNames(typed, scope, size_t(std::max(most, 1)) + 1);
    if (ranked.best.empty()) {
        c.outcome = NameChoice::Unknown;
        c.candidates = NearestNames(typed, scope, most);
        return c;
    }
    const NameHit &first = ranked.best.front();
    size_t equal = 1;
    while (equal < ranked.best.size() && ranked.best[equal].rank() == first.rank()) ++equal;
    // The same exact name twice is the first of them, as it always was.
    if (first.tier == NameTier::Exact || equal == 1) {
        c.outcome = NameChoice::Found;
        c.hit = first;
        return c;
    }
    c.outcome = NameChoice::Ambiguous;
    for (size_t k = 0; k < equal && int(k) < most; ++k) c.candidates << ranked.best[k].name();
    return c;
}

QStringList NearestNames(const QString &typed, NameScope scope, int most)
{
    const QByteArray folded8 = SearchFold(typed.trimmed()).toUtf8();
    const std::u32string text = Chars(std::string_view(folded8.constData(), size_t(folded8.size())));
    if (text.empty() || most <= 0) return {};
    // Names further than about a third of the text are no likely typing slip.
    const int limit = std::max(1, int(text.size()) / 3);
    struct Near {
        int distance;
        uint64_t key;
        bool operator<(const Near &o) const { return distance != o.distance ? distance < o.distance : key < o.key; }
    };
    std::vector<Near> nearest;
    auto consider = [&](int distance, uint64_t key) {
        if (distance > limit) return;
        nearest.push_back({distance, key});
        std::sort(nearest.begin(), nearest.end());
        if (int(nearest.size()) > most) nearest.pop_back();
    };
    for (int k = FirstBody(scope); k <= 8; ++k) {
        int best = limit + 1;
        for (const QString &name : BodyNames(k)) {
            const QByteArray f = SearchFold(name).toUtf8();
            best = std::min(best, NameDistance(text, std::string_view(f.constData(), size_t(f.size())), limit));
        }
        consider(best, Key(NameTier::Inside, true, size_t(BodyNames(k).front().size()), false, uint32_t(k)));
    }
    const FoldedNames &f = Folded();
    for (int32_t r = 1; r <= f.count; ++r) {
        const std::string_view name = f.name(r);
        consider(NameDistance(text, name, limit), Key(NameTier::Inside, true, name.size(), true, uint32_t(r)));
    }
    QStringList out;
    for (const Near &n : nearest) out << HitOf(n.key).name();
    return out;
}
