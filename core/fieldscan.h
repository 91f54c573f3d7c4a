// The rules that cut a text file of comma- or line-separated fields into
// fields, over bytes in memory. Every reader of the program's data files
// (FieldReader, the catalogue loader) cuts its fields with these, so they
// agree on where each field begins and ends.
//
// - Between fields, blanks (space, tab), line ends (CR, LF) and end-of-file
//   marks (0x1A) are skipped; a blank line therefore holds no field.
// - A field that starts with a double quote runs to its closing quote (its
//   text, commas kept) and on to the next comma or line end.
// - Any other field runs to the next comma or line end; blanks at its end
//   are not part of it.
// - The field's delimiter is taken with it: one comma, or one line end, CR
//   LF counting as one.
#pragma once

#include <cstddef>
#include <cstring>

namespace FieldScan {

// Bytes [begin, end) of one field's text.
struct Span {
    size_t begin = 0, end = 0;
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// What lies between fields.
inline bool IsSkipped(char c) { return IsBlank(c) || IsLineEnd(c) || c == '\x1a'; }

// Skips what lies between fields from pos; true when nothing else remains.
inline bool AtEnd(const char *d, size_t n, size_t &pos)
{
    while (pos < n && IsSkipped(d[pos])) ++pos;
    return pos >= n;
}

// Takes the delimiter at p, if the data hold one there: a comma, a line end,
// or CR LF as one.
inline void TakeDelimiter(const char *d, size_t n, size_t &p)
{
    if (p >= n) return;
    if (d[p] == '\r' && p + 1 < n && d[p + 1] == '\n') ++p;
    ++p;
}

// The next field from pos: its text in f, pos after its delimiter. False
// (pos at the end) when only what lies between fields remains. A field or
// delimiter cut off by the end of the data ends there; a reader of a file in
// pieces takes a field as complete only when pos stops before the end.
inline bool Next(const char *d, size_t n, size_t &pos, Span &f)
{
    size_t p = pos;
    if (AtEnd(d, n, p)) {
        pos = p;
        return false;
    }
    if (d[p] == '"') {
        f.begin = ++p;
        const void *q = std::memchr(d + p, '"', n - p);
        p = q ? size_t(static_cast<const char *>(q) - d) : n;
        f.end = p;
        if (p < n) ++p;  // the closing quote
        while (p < n && d[p] != ',' && !IsLineEnd(d[p])) ++p;
    } else {
        f.begin = p;
        while (p < n && d[p] != ',' && !IsLineEnd(d[p])) ++p;
        f.end = p;
        while (f.end > f.begin && IsBlank(d[f.end - 1])) --f.end;
    }
    TakeDelimiter(d, n, p);
    pos = p;
    return true;
}

// A quick way past count fields (count >= 1) that fill one line from pos:
// the line has exactly count − 1 commas, no quote, no CR but right before
// its LF, and its last piece holds more than what lies between fields. Then
// the line's comma-separated pieces are the count fields and they end after
// the line's LF; returns that position. Returns 0 for a line of any other
// shape, which Next must then take field by field.
size_t PlainLineEnd(const char *d, size_t n, size_t pos, int count);

// A quick way through a quoted field that a comma follows right after its
// closing quote, at pos (nothing skipped before it): its text in f, whether
// the text holds a byte of 0x80 or above (then it is not ASCII) or a NUL
// byte, and in next where the following field begins, as Next would give.
// False for a field of any other shape, which Next must then take.
bool QuotedThenComma(const char *d, size_t n, size_t pos, Span &f, bool &ascii, bool &nul, size_t &next);

// Takes count fields from pos (the quick way when the line allows it).
// False when the data end first.
inline bool Skip(const char *d, size_t n, size_t &pos, int count)
{
    if (const size_t end = PlainLineEnd(d, n, pos, count)) {
        pos = end;
        return true;
    }
    Span f;
    for (int i = 0; i < count; ++i)
        if (!Next(d, n, pos, f)) return false;
    return true;
}

}  // namespace FieldScan
