// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the main window's four command buttons, each with a greyed version for the
// disabled state. They are drawn, not stored: sharp at any scale factor, with their outlines
// in the palette's button text colour so they stay visible on dark buttons too.
#include <QIcon>

QIcon addParentPicture();  // 18 x 13
QIcon addChildPicture();   // 18 x 13
QIcon deletePicture();     // 16 x 17
QIcon editPicture();       // 16 x 16
