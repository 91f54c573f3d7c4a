// Saving a picture as a PNG file: what the picture shows (its image with the
// markers, labels and lines laid over it) at the screen's device resolution,
// under a name the user picks in a file dialog. The dialog has a seam so
// tests can supply the path.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class PictureBox;
class QWidget;

// Asks where to save; returns the chosen path, or an empty text when the
// user cancels. suggested is a full path in the working folder.
using SavePathPrompt = std::function<QString(QWidget *parent, const QString &suggested)>;

// Replaces the file dialog (an empty function puts the dialog back).
void SetSavePathPrompt(SavePathPrompt prompt);

// "plavorix#" and the local date and time of Julian Day jd (year in four
// digits, the other parts in two), ".png": the name the dialog suggests.
QString PictureFileName(double jd);

// What the picture shows inside its border, overlays included, at the
// device pixel ratio of its screen (device pixel ratio set on the result).
QImage PictureSnapshot(PictureBox *picture);

// Asks for a path (suggesting PictureFileName of the simulated instant in
// the working folder) and writes PictureSnapshot there as PNG, the way every
// file of the program is written (WriteFileAtomically): a file already there
// stays as it was unless the new one was written completely, and a named
// pipe, a device or a folder by that name is refused. false when cancelled
// or when the file could not be written; a failed write is reported in an
// error message box with the file and the reason. After a save a note along
// the picture's lower edge says where the file went, for kSavedNoteMs.
bool SavePictureAs(PictureBox *picture);

// The PNG form of image in bytes; false (bytes empty) when it cannot be made.
bool EncodePng(const QImage &image, QByteArray &bytes);

// The text of the error box of a failed save to path.
QString PictureSaveFailureText(const QString &path, const QString &reason);

// Lays the note "保存しました: <path>" over the picture's lower edge; it
// removes itself after kSavedNoteMs (its timer is the child "tmrSavedNote").
// The note is the picture's child named kSavedNoteName.
void ShowSavedNote(PictureBox *picture, const QString &path);
constexpr int kSavedNoteMs = 5000;
inline const char kSavedNoteName[] = "lblPictureSaved";
