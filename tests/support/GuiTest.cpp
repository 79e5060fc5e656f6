#include "support/GuiTest.h"

#include <unistd.h>

#include <cstdlib>

#include "gui/common/MessageDlg.h"
#include "core/settings/ProgramState.h"
#include "support/OutlineLines.h"

void GuiTest::SetUp() {
    ResetProgramState();
    modal::Reset();
    oldDir_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/parvelin-test-XXXXXX";
    tempDir = mkdtemp(tmpl);
    std::filesystem::current_path(tempDir);
    configHome = tempDir / "config";
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    win = std::make_unique<MainWindow>();
    frmMainOutline = win.get();
}

void GuiTest::TearDown() {
    win.reset();
    std::filesystem::current_path(oldDir_);
    unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::permissions(tempDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(tempDir, ec);
    EXPECT_EQ(modal::Unanswered(), 0) << "a modal window was shown that the test did not answer";
}

void GuiTest::SetOutline(std::initializer_list<const char*> lines) {
    testing_lines::Build(win->Doc(), std::vector<std::string>(lines.begin(), lines.end()));
}

std::vector<std::string> GuiTest::Lines() const {
    return testing_lines::Lines(win->Doc());
}
