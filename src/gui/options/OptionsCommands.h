#pragma once
// The Options menu's switches and the outline's font.
class OutlineView;
class Prompter;
struct Settings;

class OptionsCommands {
public:
    OptionsCommands(OutlineView& view, Prompter& prompter, Settings& settings)
        : view_(view), prompter_(prompter), settings_(settings) {}

    void toggleConfirmDeletions();
    void toggleHints();
    void selectFont();

private:
    OutlineView& view_;
    Prompter& prompter_;
    Settings& settings_;
};
