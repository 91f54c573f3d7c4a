// Where windows open on the screen. The geometry is plain rectangles in
// screen pixels (frame rectangles: a window's outer edges, title bar
// included), so it can be worked out and tested without any window; the
// last three functions apply it to real windows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Top-left corner for a secondary window of the given frame size that opens
// beside the main window: in the column to the right of the main window,
// else in the band below it, where the whole window fits on the screen's
// available area without covering the main window or any rectangle in
// occupied (windows already open); in each, from the main window's top
// (or left) edge onward, stacking under (or beside) the occupied windows.
// When there is no such room the window is cascaded from the main window's
// corner by one step per window already open. The result always puts the
// window wholly on the available area (its top-left corner, when the
// window is larger than the area).
QPoint PlaceBeside(const QRect &mainFrame, const QRect &available, const QSize &frame,
                   const std::vector<QRect> &occupied);

// Top-left corner that centres a window of the given frame size over its
// parent's frame, moved wholly onto the available area.
QPoint CentreOver(const QRect &parentFrame, const QSize &frame, const QRect &available);

// A remembered top-left corner moved the least distance that puts a window
// of the given frame size wholly on the available area (to the area's
// top-left corner on an axis where the window is larger than the area).
QPoint FitOnScreen(const QPoint &topLeft, const QSize &frame, const QRect &available);

// The available area of the screen that shows widget (the primary screen
// when it has none).
QRect AvailableAreaOf(const QWidget *widget);

// Moves window beside mainWindow (PlaceBeside) on mainWindow's screen,
// keeping clear of the visible windows in others.
void OpenBeside(QWidget *window, const QWidget *mainWindow, const std::vector<const QWidget *> &others);

// Moves dialog centred over parent (CentreOver) on parent's screen.
void CentreOverParent(QWidget *dialog, const QWidget *parent);

// The main window that secondary windows open beside (none at first: then
// PlaceOnOpen leaves every window where it is).
void SetPlacementAnchor(const QWidget *mainWindow);
const QWidget *PlacementAnchor();

// True when a window whose frame is frame stands wholly on the available
// area of the anchor's screen and clear of the anchor.
bool ClearOfAnchor(const QRect &frame);

// Where a secondary window appears: where it stands, when that is wholly on
// the anchor's screen and clear of the anchor; otherwise beside the anchor
// (OpenBeside), clear of the other windows on screen. Nothing happens while
// the anchor is hidden or minimised.
void PlaceOnOpen(QWidget *window);
