// Window layout and the view options of the Options menu.
#include "app/MainOutline.h"

void TfrmMainOutline::FormResize() {}
void TfrmMainOutline::FormPaint() {}
void TfrmMainOutline::FormActivate() {}
void TfrmMainOutline::Stayontop1Click() {}
void TfrmMainOutline::Toggleflyoverhints1Click() {}
void TfrmMainOutline::Fontselection1Click() {}
