// The finder on the command line:
//   plavorix --approaches A,B --from YYYY-MM-DD --to YYYY-MM-DD [--within AU] [--precise]
// writes every approach as CSV (UTF-8, a header line) to standard output.
// Runs without any window; the caller prints what it returns.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether the arguments (the program name first) ask for the finder.
bool IsApproachesCommand(const QStringList &arguments);

// Runs the finder for the arguments. catalogues are the places to read
// ast_com.csv from, the first readable one taken (only when a body is not a
// planet). Returns the exit status: 0 with the CSV in out, or 2 with a
// Japanese message in err and nothing in out. With either status err first
// says when the catalogue read was cut (its whole lines answer), and with 0
// which bodies inexact names were taken for.
int RunApproachesCommand(const QStringList &arguments, const QStringList &catalogues, QByteArray &out, QString &err);

// The lines --help gives for the finder.
QString ApproachesHelpText();
