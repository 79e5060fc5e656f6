// New, Open, Save and Save As, and the modified prompt.
#include "app/MainOutline.h"

void TfrmMainOutline::Createanewfile1Click() {}
void TfrmMainOutline::Openexistingnotefile1Click() {}
void TfrmMainOutline::Saveyourwork1Click() {}
void TfrmMainOutline::SaveAs1Click() {}
void TfrmMainOutline::ModifiedPrompt() {}
