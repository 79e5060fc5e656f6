// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Options menu's switches and the outline's font.
class HintSwitch;
class OutlineView;
class Prompter;
struct Settings;

// Holds only references, so the view, prompter, settings and hint switch it is built with must
// outlive it; each command changes them directly.
class OptionsCommands {
public:
    OptionsCommands(OutlineView& view, Prompter& prompter, Settings& settings, HintSwitch& hints)
        : view_(view), prompter_(prompter), settings_(settings), hints_(hints) {}

    void toggleConfirmDeletions();
    void toggleHints();
    void selectFont();

private:
    OutlineView& view_;
    Prompter& prompter_;
    Settings& settings_;
    HintSwitch& hints_;
};
