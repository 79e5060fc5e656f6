// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GuiTest.h"

#include <unistd.h>

#include <cstdlib>

#include "gui/common/MessageBox.h"
#include "support/OutlineLines.h"

// Answers left over from an earlier test are cleared first; mkdtemp fills in the XXXXXX, and the
// config and state variables point into the temporary area so no real user settings are read.
void GuiTest::SetUp() {
    modal::reset();
    oldDir_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/parvelin-test-XXXXXX";
    tempDir = mkdtemp(tmpl);
    std::filesystem::current_path(tempDir);
    configHome = tempDir / "config";
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // Beside the directory, not in it: tests look at what a command left in the directory.
    stateHome = tempDir.string() + "-state";
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    // The program is built last, after the environment variables it reads have been set.
    newProgram();
}

void GuiTest::newProgram() {
    app = std::make_unique<Application>();
    win = &app->window();
}

// `before` runs between building the program and starting it, e.g. to write settings it will read
// on start.
void GuiTest::restart(const std::function<void()>& before) {
    newProgram();
    if (before) before();
    app->start();
}

void GuiTest::TearDown() {
    // win points into app, so it is cleared before app is destroyed.
    win = nullptr;
    app.reset();
    std::filesystem::current_path(oldDir_);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    std::error_code ec;
    // Owner permissions are restored so the removal can enter folders a test made unreadable;
    // errors are ignored.
    std::filesystem::permissions(tempDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(tempDir, ec);
    std::filesystem::remove_all(stateHome, ec);
    EXPECT_EQ(modal::unanswered(), 0) << "a modal window was shown that the test did not answer";
}

void GuiTest::setOutline(std::initializer_list<const char*> lines) {
    // Set up as the document: its modified state stays as it was.
    const bool modified = app->document().modified();
    testing_lines::build(doc(), std::vector<std::string>(lines.begin(), lines.end()));
    if (modified)
        app->document().markUnsaved();
    else
        app->document().markSaved();
}

std::vector<std::string> GuiTest::lines() const {
    return testing_lines::lines(doc());
}

std::vector<std::string> GuiTest::rows() const {
    std::vector<std::string> out;
    for (std::int32_t r = 0; r < win->outlineView->shownRowCount(); ++r)
        out.emplace_back(doc().textOf(win->outlineView->itemAtShownRow(r)));
    return out;
}
