#include "app/StartupScreen.h"

QWidget* ShowStartupScreen() { return nullptr; }
void WaitForStartupScreen() {}
