#pragma once
// The start-up screen: the About box shown without its OK button while the main window is
// built; it closes itself 2,500 ms after it appeared.
class QWidget;

// Shows the start-up screen and returns it (nullptr when there is none).
QWidget* ShowStartupScreen();
// Handles events until the start-up screen has gone.
void WaitForStartupScreen();
