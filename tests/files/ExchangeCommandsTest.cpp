// Import and Export through the file dialog: each format read after the selected item as one
// undo step and written whole, malformed files refused with their line, dropped details
// counted, and a failed export leaving the old file whole.
#include <QComboBox>
#include <cerrno>

#include "core/files/AtomicFile.h"
#include "core/formats/OutlineFormats.h"
#include "files/FileTestSupport.h"
#include "support/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using filetest::Read;
using Rows = std::vector<std::string>;

std::string FormatFixture(const char* name) {
    return std::string(PARVELIN_FIXTURES) + "/formats/" + name;
}

class ExchangeCommandsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetOutline({"X", "\tY", "Z"});
        doc().FullExpand();
        app->document().setFileName((tempDir / "own.tre").string());
        app->document().clearHistory();
        app->document().markSaved();
    }
    // Answers the file dialog with a name typed into its box and, when type is not negative,
    // the file type chosen.
    static void AnswerDialog(const std::string& name, int type = -1) {
        modal::Answer([name, type](QDialog& d) {
            auto& dlg = static_cast<FileDialog&>(d);
            if (type >= 0) dlg.fileTypeBox->setCurrentIndex(type);
            dlg.nameEdit->setText(QString::fromStdString(name));
            return mrOk;
        });
    }
    void Import(const std::string& path) {
        AnswerDialog(path);
        win->importAction->trigger();
    }
};

const Rows kSample{"Top & <one>", "\tchild \"q\"", "\t\tgrand\tchild", "\tsecond", "Top two"};

TEST_F(ExchangeCommandsTest, EachFormatImportsAfterTheSelectedItemAndExportsBack) {
    struct Case {
        const char* fixture;
        int type;  // the export file type: OPML, Markdown, indented text
    };
    for (const Case& c : {Case{"sample.opml", 0}, Case{"sample.md", 1}, Case{"sample.txt", 2}}) {
        SCOPED_TRACE(c.fixture);
        doc().SetSelectedItem(2);  // Y: the items go after it at its level
        Import(FormatFixture(c.fixture));
        Rows expected{"X", "\tY"};
        for (const std::string& line : kSample) expected.push_back("\t" + line);
        expected.push_back("Z");
        EXPECT_EQ(Lines(), expected);
        EXPECT_EQ(doc().SelectedItem(), 3);
        EXPECT_EQ(app->document().fileName(), (tempDir / "own.tre").string());
        EXPECT_TRUE(modal::ShownWindows().size() == 1u);  // the dialog, no message
        EXPECT_EQ(app->document().undoLabel(), "Import");
        app->document().undo();
        EXPECT_EQ(Lines(), (Rows{"X", "\tY", "Z"}));
        EXPECT_FALSE(app->document().modified());
        app->document().redo();
        EXPECT_EQ(Lines(), expected);

        // Into an empty outline the file's items are the outline; exported under the
        // fixture's name (no extension typed: the file type adds it) it is the fixture again.
        SetOutline({});
        app->document().setFileName({});  // untitled: the OPML title is the export's name
        Import(FormatFixture(c.fixture));
        EXPECT_EQ(Lines(), kSample);
        fs::create_directory(tempDir / "out");
        const std::string stem = fs::path(c.fixture).stem().string();
        AnswerDialog((tempDir / "out" / stem).string(), c.type);
        win->exportAction->trigger();
        EXPECT_EQ(Read(tempDir / "out" / c.fixture), Read(FormatFixture(c.fixture)));
        fs::remove_all(tempDir / "out");
        SetOutline({"X", "\tY", "Z"});
        doc().FullExpand();
        app->document().setFileName((tempDir / "own.tre").string());
        app->document().clearHistory();
        app->document().markSaved();
        modal::Reset();
    }
}

TEST_F(ExchangeCommandsTest, MalformedFileIsNamedWithItsLineAndNothingIsImported) {
    doc().SetSelectedItem(1);
    const std::string path = FormatFixture("malformed.opml");
    AnswerDialog(path);
    modal::AnswerWith(mrOk);
    win->importAction->trigger();
    ASSERT_EQ(modal::ShownWindows().size(), 2u);
    const std::string text = modal::ShownWindows()[1].text.toStdString();
    EXPECT_NE(text.find(path + ": Line 5: "), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was imported."), std::string::npos) << text;
    EXPECT_EQ(Lines(), (Rows{"X", "\tY", "Z"}));
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
}

TEST_F(ExchangeCommandsTest, DroppedNotesAreCountedAndSaid) {
    std::string data = Read(FormatFixture("notes.opml"));
    const ImportReport expected = ReadOpml(data, [](int, std::string_view) {});
    ASSERT_GT(expected.dropped, 1);
    SetOutline({});
    AnswerDialog(FormatFixture("notes.opml"));
    modal::AnswerWith(mrOk);
    win->importAction->trigger();
    ASSERT_EQ(modal::ShownWindows().size(), 2u);
    const std::string text = modal::ShownWindows()[1].text.toStdString();
    EXPECT_NE(text.find(std::to_string(expected.dropped) +
                        " notes and other details had no place in the outline"),
              std::string::npos)
        << text;
    EXPECT_EQ(doc().ItemCount(), expected.items);
}

TEST_F(ExchangeCommandsTest, ExportAsksBeforeReplacingAndAFailedWriteKeepsTheOldFile) {
    const fs::path out = tempDir / "list.md";
    filetest::Write(out, "old\n");
    AnswerDialog(out.string());
    modal::AnswerWith(mrNo);  // keep it: back to the dialog
    modal::AnswerWith(mrCancel);
    win->exportAction->trigger();
    EXPECT_EQ(Read(out), "old\n");

    // The disk refuses the new contents: the old file stays whole and the error is said.
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::ContentsWritten ? ENOSPC : 0; });
    AnswerDialog(out.string());
    modal::AnswerWith(mrYes);
    modal::AnswerWith(mrOk);
    win->exportAction->trigger();
    SetSaveFaultHook(nullptr);
    EXPECT_EQ(Read(out), "old\n");
    ASSERT_FALSE(modal::ShownWindows().empty());
    EXPECT_TRUE(modal::ShownWindows().back().text.contains(QStringLiteral("write error")))
        << modal::ShownWindows().back().text.toStdString();

    AnswerDialog(out.string());
    modal::AnswerWith(mrYes);
    win->exportAction->trigger();
    EXPECT_EQ(Read(out), "- X\n  - Y\n- Z\n");
    EXPECT_FALSE(app->document().modified());  // exporting is no save and no change
    EXPECT_EQ(app->document().fileName(), (tempDir / "own.tre").string());
}

}  // namespace
