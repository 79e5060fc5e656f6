#pragma once
// Hints (tooltips) shown or not, for the whole program at once.

bool ApplicationShowHint();
// Switching off hides a hint that is showing and keeps new ones from appearing.
void SetApplicationShowHint(bool on);
