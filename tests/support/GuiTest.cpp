#include "support/GuiTest.h"

#include <unistd.h>

#include "app/MessageDlg.h"
#include "app/ProgramState.h"

void GuiTest::SetUp() {
    ResetProgramState();
    modal::Reset();
    oldDir_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/parvelin-test-XXXXXX";
    tempDir = mkdtemp(tmpl);
    std::filesystem::current_path(tempDir);
    win = std::make_unique<TfrmMainOutline>();
    frmMainOutline = win.get();
}

void GuiTest::TearDown() {
    win.reset();
    std::filesystem::current_path(oldDir_);
    std::error_code ec;
    std::filesystem::permissions(tempDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(tempDir, ec);
    EXPECT_EQ(modal::Unanswered(), 0) << "a modal window was shown that the test did not answer";
}

void GuiTest::SetOutline(std::initializer_list<const char*> lines) {
    TOutline& doc = win->Doc();
    doc.Clear();
    for (const char* l : lines) {
        int level = 1;
        while (*l == '\t') ++l, ++level;
        doc.AppendLoaded(level, l);
    }
    doc.EndLoad();
}

std::vector<std::string> GuiTest::Lines() const {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < win->Doc().ItemCount(); ++i) out.push_back(win->Doc().Lines(i));
    return out;
}
