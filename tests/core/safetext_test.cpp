// Text from outside shown and saved safely: control characters written out,
// spreadsheet formulas kept from running, numbers left alone.
#include <gtest/gtest.h>

#include "core/fieldio.h"
#include "core/safetext.h"

#include <ostream>

// gtest prints a failing QString through this overload, as quoted UTF-8 text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

TEST(SafeText, ControlCharactersAreWrittenOut)
{
    // Each case pairs raw text with how it is shown: ordinary and Japanese text pass unchanged,
    // while C0 controls, DEL, C1 controls and the right-to-left override U+202E become escapes.
    const struct {
        QString in, shown;
    } cases[] = {
        {QStringLiteral("1 Ceres"), QStringLiteral("1 Ceres")},
        {QStringLiteral("ハレー彗星"), QStringLiteral("ハレー彗星")},
        {QStringLiteral("a\x1b[31mred"), QStringLiteral("a\\x1B[31mred")},
        {QStringLiteral("bell\a"), QStringLiteral("bell\\x07")},
        {QString(QChar(0)) + QStringLiteral("nul"), QStringLiteral("\\x00nul")},
        {QStringLiteral("tab\tcr\rlf\n"), QStringLiteral("tab\\x09cr\\x0Dlf\\x0A")},
        {QStringLiteral("del\x7f c1") + QChar(0x9b), QStringLiteral("del\\x7F c1\\x9B")},
        {QStringLiteral("abc") + QChar(0x202e) + QStringLiteral("fdp.exe"), QStringLiteral("abc\\u202Efdp.exe")},
        {QString(QChar(0xfffd)), QString(QChar(0xfffd))},  // an undecodable byte stays visible
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ShownText(c.in), c.shown);
        // Both functions must agree on what counts as a control character: "bell\a" changes to
        // "bell\x07" and so must be reported, while "1 Ceres" is unchanged and must not be.
        EXPECT_EQ(HoldsControlCharacters(c.in), c.in != c.shown);
    }
}

TEST(SafeText, FormulasInSavedCellsDoNotRun)
{
    // A leading =, +, - or @ gets an apostrophe unless the whole text reads as a number, so
    // "-1.234", "+3e2" and "-1,234,567" stay as they are while a lone "-" and "-2+3" do not.
    const struct {
        QString in, saved;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("'=HYPERLINK(\"x\")")},
        {QStringLiteral("+cmd|' /C calc'!A0"), QStringLiteral("'+cmd|' /C calc'!A0")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("-"), QStringLiteral("'-")},
        {QStringLiteral("-1.234"), QStringLiteral("-1.234")},
        {QStringLiteral("+3e2"), QStringLiteral("+3e2")},
        {QStringLiteral("-1,234,567"), QStringLiteral("-1,234,567")},
        {QStringLiteral("1P/Halley"), QStringLiteral("1P/Halley")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QString(), QString()},
        {QStringLiteral("=\x1b"), QStringLiteral("'=\\x1B")},
    };
    for (const auto &c : cases) EXPECT_EQ(SavedOutsideText(c.in), c.saved);
    // The saved CSVs write every item this way.
    FieldWriter w;
    w.writeQuotedLine({QStringLiteral("=1+1"), QStringLiteral("-0.500"), QStringLiteral("x\x1by")});
    // Each field is quoted, the fields are separated by commas and the line ends in CR LF, with
    // both rules applied to every field.
    EXPECT_EQ(w.bytes(), QByteArray("\"'=1+1\",\"-0.500\",\"x\\x1By\"\r\n"));
}
