// The About command and Help.
#include "app/MainOutline.h"

void TfrmMainOutline::AboutCorvasta1Click() {}
void TfrmMainOutline::Help1Click() {}
