// A window whose one square picture grows with the window: the picture
// becomes the largest square the window leaves beyond its designed size,
// the controls right of it move right and those below it move down by as
// much as the picture grew, and the whole design stays centred in the
// window. At the designed size (or smaller) everything stands where it was
// designed.
#pragma once

#include <QRect>
#include <QSize>
#include <utility>
#include <vector>

class PictureBox;
class QWidget;

class SquarePictureLayout {
public:
    // Records the designed places of the window's direct children; the
    // window's present size is its designed size. The window may then be
    // made larger (never smaller than designed).
    void record(QWidget *window, PictureBox *picture);
    // Places everything for the window's present size. True when the
    // picture changed its size (its image is then cleared).
    bool apply();

private:
    QWidget *m_window = nullptr;
    PictureBox *m_picture = nullptr;
    QSize m_designed;
    QRect m_designedPicture;
    std::vector<std::pair<QWidget *, QRect>> m_children;
};
