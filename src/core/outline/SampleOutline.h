// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline shown when no tree file is reopened at start: a short tour of the program.
class Outline;

void loadSampleOutline(Outline& outline);
