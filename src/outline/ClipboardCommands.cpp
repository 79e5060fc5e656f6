// Copy the current item's text to the clipboard; paste clipboard text into the selected item.
#include "app/MainOutline.h"

void TfrmMainOutline::mnuCopyToClipboardClick() {}
void TfrmMainOutline::mnuPasteFromClick() {}
