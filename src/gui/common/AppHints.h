#pragma once
// The program-wide hints switch: while it is off no tooltip of the program shows.
// Hints are on at program start.
bool applicationShowHint();
void setApplicationShowHint(bool on);
