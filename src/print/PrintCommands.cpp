// Print and Page setup.
#include "app/MainOutline.h"

void TfrmMainOutline::menuPrintClick() {}
void TfrmMainOutline::Pagesetup1Click() {}
