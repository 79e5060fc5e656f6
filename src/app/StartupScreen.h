// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up screen: the About box shown without its OK button while the main window is
// built; it closes itself 2,500 ms after it appeared.
#include <QPointer>

class AboutBox;

// Shows the start-up screen and returns it.
QPointer<AboutBox> showStartupScreen();
// Handles events until the start-up screen has gone.
void waitForStartupScreen(const QPointer<AboutBox>& screen);
