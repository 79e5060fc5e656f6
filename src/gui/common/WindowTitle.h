#pragma once
// A window's title from the program's bytes; screen readers get it without the leading blank
// some titles carry.
#include <string>

class QWidget;

void SetWindowTitle(QWidget& window, const std::string& title);
