// Reading the settings file at start and writing it at close.
#include "app/MainOutline.h"

void TfrmMainOutline::ReadSettingsBeforeLoad() {}
void TfrmMainOutline::ReadSettingsAfterLoad() {}
void TfrmMainOutline::WriteSettings() {}
