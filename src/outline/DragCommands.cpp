// Moving an item with its subtree by dragging it onto another item.
#include "app/MainOutline.h"

void TfrmMainOutline::OutlineNotesMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TfrmMainOutline::OutlineNotesMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
