// What the main window and the finder remember between starts (through the
// store of ui/choices.h): taking the remembered choices into the windows at
// start-up, noting them at quit, and going back to the design.
#pragma once

#include <QString>

class frmTrace;

// Start-up, once the catalogue is read and the start instant taken: the
// rate and reverse, the ticked bodies and the pair, the three user slots
// (by catalogue name), the precise model, the view switches, the tilt and
// the scale, the user's place. A remembered slot whose name is no longer in
// the catalogue stays empty; the text returned says so (empty otherwise).
QString ApplyMainChoices();
// A line for the main window's date line, said once when it first shows
// (an update check that failed quietly, a remembered body no longer in the
// catalogue); a text already noted is not added twice.
void AddStartupNote(const QString &note);
// When the main window first shows: the windows it keeps open (the inner
// planets) and the note that start-up left for the date line.
void ShowRememberedWindows();
// The main window's choices and the place of every window on screen, into
// the store.
void NoteMainChoices(frmTrace *t);
// At quit: notes and writes the store (a file that cannot be written is
// reported once).
void KeepChoicesAtQuit(frmTrace *t);

// The finder's inputs: taken into a finder as it is built; noted whenever
// it is hidden.

// The design again: the settings file removed, the main window's choices as
// designed (with no run going), the user slots emptied.
void BackToDesign(frmTrace *t);
