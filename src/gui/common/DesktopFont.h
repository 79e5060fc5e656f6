// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's font in the program's windows. Windows and controls take the application's
// default font (the desktop's, or what the user set for Qt); windows laid out at fixed places
// for a small font grow, with their controls, when the desktop's font is larger.
#include <QFont>

class QWidget;

// The application's default font, bold where asked for.
QFont desktopFont(bool bold = false);

// How much taller the desktop's font is than a font of designPixels pixels: 1 when it is not
// taller (a small font keeps the designed layout), never less.
double desktopFontGrowth(int designPixels);

// Multiplies the window's size (its fixed size too) and the place and size of every control
// the window placed itself by growth. Controls inside controls that lay out their own parts
// (lists, boxes, scroll areas) are left to them.
void growWithFont(QWidget& window, double growth);
