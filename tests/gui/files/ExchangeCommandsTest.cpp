// SPDX-License-Identifier: GPL-3.0-or-later
// Import and Export through the file dialog: each format read after the selected item as one
// undo step and written whole, malformed files refused with their line, dropped details
// counted, and a failed export leaving the old file whole.
#include <QComboBox>
#include <cerrno>

#include "core/files/AtomicFile.h"
#include "core/formats/OutlineFormats.h"
#include "support/FileTestSupport.h"
#include "support/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using filetest::read;
using Rows = std::vector<std::string>;

std::string formatFixture(const char* name) {
    return std::string(PARVELIN_FIXTURES) + "/formats/" + name;
}

class ExchangeCommandsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        setOutline({"X", "\tY", "Z"});
        doc().fullExpand();
        app->document().setFileName((tempDir / "own.tre").string());
        app->document().clearHistory();
        app->document().markSaved();
    }
    // Answers the file dialog with a name typed into its box and, when type is not negative,
    // the file type chosen.
    static void answerDialog(const std::string& name, int type = -1) {
        modal::answer([name, type](QDialog& d) {
            auto& dlg = static_cast<FileDialog&>(d);
            if (type >= 0) dlg.fileTypeBox->setCurrentIndex(type);
            dlg.nameEdit->setText(QString::fromStdString(name));
            return ModalResult::Ok;
        });
    }
    void import(const std::string& path) {
        answerDialog(path);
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
        doc().setSelectedItem(2);  // Y: the items go after it at its level
        import(formatFixture(c.fixture));
        Rows expected{"X", "\tY"};
        for (const std::string& line : kSample) expected.push_back("\t" + line);
        expected.push_back("Z");
        EXPECT_EQ(lines(), expected);
        EXPECT_EQ(doc().selectedItem(), 3);
        EXPECT_EQ(app->document().fileName(), (tempDir / "own.tre").string());
        // The dialog, and for OPML the title that has no place in the outline.
        const bool opml = c.type == 0;
        ASSERT_EQ(modal::shownWindows().size(), opml ? 2u : 1u);
        if (opml) {
            EXPECT_TRUE(modal::shownWindows()[1].text.contains(
                QStringLiteral("The title \"sample\" has no place in the outline.")));
        }
        EXPECT_EQ(app->document().undoLabel(), "Import");
        app->document().undo();
        EXPECT_EQ(lines(), (Rows{"X", "\tY", "Z"}));
        EXPECT_FALSE(app->document().modified());
        app->document().redo();
        EXPECT_EQ(lines(), expected);

        // Into an empty outline the file's items are the outline; exported under the
        // fixture's name (no extension typed: the file type adds it) it is the fixture again.
        setOutline({});
        app->document().setFileName({});  // untitled: the OPML title is the export's name
        import(formatFixture(c.fixture));
        EXPECT_EQ(lines(), kSample);
        fs::create_directory(tempDir / "out");
        const std::string stem = fs::path(c.fixture).stem().string();
        answerDialog((tempDir / "out" / stem).string(), c.type);
        win->exportAction->trigger();
        EXPECT_EQ(read(tempDir / "out" / c.fixture), read(formatFixture(c.fixture)));
        fs::remove_all(tempDir / "out");
        setOutline({"X", "\tY", "Z"});
        doc().fullExpand();
        app->document().setFileName((tempDir / "own.tre").string());
        app->document().clearHistory();
        app->document().markSaved();
        modal::reset();
    }
}

TEST_F(ExchangeCommandsTest, MalformedFileIsNamedWithItsLineAndNothingIsImported) {
    doc().setSelectedItem(1);
    const std::string path = formatFixture("malformed.opml");
    answerDialog(path);
    modal::answerWith(ModalResult::Ok);
    win->importAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 2u);
    const std::string text = modal::shownWindows()[1].text.toStdString();
    EXPECT_NE(text.find(path + ": Line 5: "), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was imported."), std::string::npos) << text;
    EXPECT_EQ(lines(), (Rows{"X", "\tY", "Z"}));
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
}

TEST_F(ExchangeCommandsTest, DroppedNotesAreCountedAndSaid) {
    std::string data = read(formatFixture("notes.opml"));
    const ImportReport expected = readOpml(data, [](int, std::string_view) {});
    ASSERT_GT(expected.dropped, 1);
    setOutline({});
    answerDialog(formatFixture("notes.opml"));
    modal::answerWith(ModalResult::Ok);
    win->importAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 2u);
    const std::string text = modal::shownWindows()[1].text.toStdString();
    EXPECT_NE(text.find(std::to_string(expected.dropped) +
                        " notes and other details had no place in the outline"),
              std::string::npos)
        << text;
    EXPECT_EQ(doc().itemCount(), expected.items);
}

TEST_F(ExchangeCommandsTest, ExportAsksBeforeReplacingAndAFailedWriteKeepsTheOldFile) {
    const fs::path out = tempDir / "list.md";
    filetest::write(out, "old\n");
    answerDialog(out.string());
    modal::answerWith(ModalResult::No);  // keep it: back to the dialog
    modal::answerWith(ModalResult::Cancel);
    win->exportAction->trigger();
    EXPECT_EQ(read(out), "old\n");

    // The disk refuses the new contents: the old file stays whole and the error is said.
    setSaveFaultHook([](SaveStep step) { return step == SaveStep::ContentsWritten ? ENOSPC : 0; });
    answerDialog(out.string());
    modal::answerWith(ModalResult::Yes);
    modal::answerWith(ModalResult::Ok);
    win->exportAction->trigger();
    setSaveFaultHook(nullptr);
    EXPECT_EQ(read(out), "old\n");
    ASSERT_FALSE(modal::shownWindows().empty());
    EXPECT_TRUE(modal::shownWindows().back().text.contains(QStringLiteral("write error")))
        << modal::shownWindows().back().text.toStdString();

    answerDialog(out.string());
    modal::answerWith(ModalResult::Yes);
    win->exportAction->trigger();
    EXPECT_EQ(read(out), "- X\n  - Y\n- Z\n");
    EXPECT_FALSE(app->document().modified());  // exporting is no save and no change
    EXPECT_EQ(app->document().fileName(), (tempDir / "own.tre").string());
}

}  // namespace
