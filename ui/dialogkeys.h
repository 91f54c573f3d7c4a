// Enter and Escape for a window that is a plain widget, the way a dialog
// takes them:
//
// - Return or Enter on a focused command button clicks that button;
// - anywhere else in the window it clicks the window's default button (the
//   button whose setDefault(true) is in force, so a window may move the
//   default at run time), and only while that button is enabled;
// - Escape clicks the cancel button given here, while it is enabled; a
//   window without one ignores Escape;
// - a window whose first control to take the focus is another command
//   button opens with the focus on the default button instead.
//
// A key a control uses for itself (an open drop-down list, a default button
// that has the focus) is handled by that control and never reaches here.
#pragma once

class QPushButton;
class QWidget;

void UseDialogKeys(QWidget *window, QPushButton *cancel = nullptr);
