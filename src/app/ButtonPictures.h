#pragma once
// The pictures of the main window's four command buttons, drawn in the 16 standard colours,
// each with a greyed version for the disabled state.
#include <QIcon>

QIcon AddParentPicture();  // 18 x 13
QIcon AddChildPicture();   // 18 x 13
QIcon DeletePicture();     // 16 x 17
QIcon EditPicture();       // 16 x 16
