// The picture of the splash window.
#pragma once

class PictureBox;

// Paints the splash picture (a starfield, the Sun with a few tilted orbits
// and their planets, and the title) over the whole inner area of picture.
void DrawSplashPicture(PictureBox *picture);
