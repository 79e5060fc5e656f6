#include <QAbstractButton>
#include <QMessageBox>

#include "app/MessageDlg.h"
#include "app/ProgramState.h"
#include "support/GuiTest.h"

using StartupTest = GuiTest;

TEST_F(StartupTest, FirstStartShowsTheSampleOutline) {
    win->FormCreate();
    const TOutline& doc = win->Doc();
    EXPECT_EQ(doc.ItemCount(), 29);
    EXPECT_EQ(doc.RowCount(), 3);  // all collapsed
    EXPECT_EQ(doc.SelectedItem(), 1);
    int deepest = 0;
    for (std::int32_t n = 1; n <= doc.ItemCount(); ++n) deepest = std::max(deepest, doc.LevelOf(n));
    EXPECT_EQ(deepest, 4);
    EXPECT_EQ(win->windowTitle(), QStringLiteral(" Parvelin"));
    EXPECT_EQ(CurrentItemText, std::string(doc.TextOf(1)));
    EXPECT_FALSE(FileModified);
}

TEST_F(StartupTest, ErrorsAreReportedAsMessageWithFullStop) {
    modal::AnswerWith(mrOk);
    RunGuarded([] { throw EOutlineError("Invalid outline index"); });
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].title, QStringLiteral("Parvelin"));
    EXPECT_EQ(modal::ShownWindows()[0].text, QStringLiteral("Invalid outline index."));
}

TEST_F(StartupTest, MessageBoxKindsAndButtonOrder) {
    modal::Answer([](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        QStringList captions;
        for (QAbstractButton* b : box.buttons()) captions << b->text();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Warning"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(captions.size(), 2);
        EXPECT_TRUE(captions.contains(QStringLiteral("&Yes")));
        EXPECT_TRUE(captions.contains(QStringLiteral("&Cancel")));
        return mrYes;
    });
    EXPECT_EQ(MessageDlg("Sure?", MsgDlgType::Warning, mbYes | mbCancel), mrYes);
    modal::AnswerWith(mrNo);
    EXPECT_EQ(MessageDlg("Save?", MsgDlgType::Confirmation, mbYes | mbNo), mrNo);
    EXPECT_EQ(modal::ShownWindows()[1].title, QStringLiteral("Confirm"));
}
