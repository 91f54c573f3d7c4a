// Text that comes from outside the program (command-line arguments,
// catalogue names, downloaded answers) made safe to show and to save.
#pragma once

#include <QString>

// Whether text holds a control character: C0 (tab, CR and LF included), DEL
// and C1, or one of the marks that turn the direction of the text around
// them (embeddings, overrides and isolates).
bool HoldsControlCharacters(const QString &text);

// text with every such character written out as \xHH (\x1B for ESC, \x00
// for NUL; \u202E for a direction mark), so that it reaches a message box,
// a label or a terminal as visible characters and does nothing there. A
// byte that could not be decoded is already U+FFFD and stays so.
QString ShownText(const QString &text);

// A text cell of a saved CSV file: one that begins with =, +, - or @ is
// given a leading ' so that a spreadsheet takes it as text and never runs it
// as a formula. A number ("-0.5", "+3e2") is no formula and stays as it is.
QString SpreadsheetCell(const QString &text);

// The same for a quoted text cell whose text comes from outside: control
// characters written out first (ShownText), then the formula guard.
QString SavedOutsideText(const QString &text);
