// Copying the current item's text to the system clipboard and pasting clipboard text into
// the selected item.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "core/text/ShortText.h"
#include "gui/common/MessageDlg.h"
#include "support/GuiTest.h"

namespace {

// Each test starts from four items whose third, "Level three" at level three, is selected, so copy
// and paste act on item 3.
class ClipboardTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetOutline({"A", "\tB", "\t\tLevel three", "D"});
        app->document().outline().FullExpand();
        app->document().outline().SetSelectedItem(3);
    }
    QClipboard* clip() { return QGuiApplication::clipboard(); }
    // Reads the selected item from the outline itself, so the paste checks look at the stored
    // bytes rather than at the clipboard.
    std::string SelectedText() {
        return app->document().outline().Items(app->document().outline().SelectedItem()).Text();
    }
};

TEST_F(ClipboardTest, CopyPutsTheSelectedItemsText) {
    // Only the text, without the tabs of the item's line.
    win->copyAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral("Level three"));
    // Tabs inside stay; bytes that are not UTF-8 are offered as the characters shown.
    app->document().outline().Items(3).SetText("caf\xe9\tbar");
    // Marking the document saved first lets the check below show that copying never counts as a
    // change.
    app->document().markSaved();
    win->popupCopyAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral(u"café\tbar"));
    EXPECT_FALSE(app->document().modified());
    // With no item there is nothing to copy: the clipboard keeps its text.
    SetOutline({});
    win->copyAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral(u"café\tbar"));
    EXPECT_TRUE(modal::ShownWindows().empty());
}

TEST_F(ClipboardTest, PasteSetsTheSelectedItemsText) {
    // Three hundred two-byte characters make 600 bytes, so a cut by bytes and a cut by characters
    // give different results.
    const std::string e300 = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "\xc3\xa9";  // é
        return s;
    }();
    struct Case {
        const char* name;
        QString clipboard;
        std::string expected;
    };
    // The cut happens before leading blanks go: a tab plus 300 x is cut to 255 characters, then
    // the tab goes, leaving 254; the é case keeps 510 bytes, which are 255 whole characters.
    const Case cases[] = {
        {"leading tabs only go", QStringLiteral("\t\tword\tsecond "), "word\tsecond "},
        {"leading blanks go, trailing ones stay", QStringLiteral(" \t padded  "), "padded  "},
        {"cut to 255 characters", QString(300, QLatin1Char('x')), std::string(255, 'x')},
        {"cut before the tabs go", QStringLiteral("\t") + QString(300, QLatin1Char('x')),
         std::string(254, 'x')},
        {"non-ASCII cut whole", QString::fromUtf8(e300.data(), qsizetype(e300.size())),
         e300.substr(0, 510)},
        {"two lines stay one item", QStringLiteral("first\r\nsecond"), "first\r\nsecond"},
        {"text ends at a NUL", QStringLiteral("before") + QChar(0) + QStringLiteral("after"),
         "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a saved document, so the modified check shows that this paste, not
        // an earlier one, changed it.
        app->document().markSaved();
        clip()->setText(c.clipboard);
        win->pasteAction->trigger();
        EXPECT_EQ(SelectedText(), c.expected);
        EXPECT_TRUE(app->document().modified());
        // A paste replaces the selected item's text; it never adds an item or moves the one it
        // changes.
        EXPECT_EQ(app->document().outline().ItemCount(), 4);
        EXPECT_EQ(app->document().outline().LevelOf(3), 3);  // the item keeps its place
        EXPECT_TRUE(IsValidUtf8(SelectedText()));
    }
    EXPECT_TRUE(modal::ShownWindows().empty());
}

TEST_F(ClipboardTest, EmptyCopyPastesAnEmptyText) {
    // An empty item still copies, and pasting that empty text empties item 1 and counts as a
    // change.
    app->document().outline().Items(3).SetText("");
    win->copyAction->trigger();
    app->document().outline().SetSelectedItem(1);
    win->popupPasteAction->trigger();
    EXPECT_EQ(app->document().outline().TextOf(1), "");
    EXPECT_TRUE(app->document().modified());
}

// A clipboard holding only a picture has no text, so pasting leaves the item and the saved state
// as they were.
TEST_F(ClipboardTest, PictureOnlyClipboardChangesNothing) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    clip()->setImage(img);
    win->pasteAction->trigger();
    EXPECT_EQ(SelectedText(), "Level three");
    EXPECT_FALSE(app->document().modified());
    EXPECT_TRUE(modal::ShownWindows().empty());
}

TEST_F(ClipboardTest, PasteIntoAnEmptyOutlineIsReported) {
    SetOutline({});
    clip()->setText(QStringLiteral("orphan"));
    // Queues the OK answer for the error message that pasting with no item shows.
    modal::AnswerWith(mrOk);
    win->pasteAction->trigger();
    ASSERT_EQ(modal::ShownWindows().size(), 1u);
    EXPECT_EQ(modal::ShownWindows()[0].text, QStringLiteral("Invalid outline index."));
    EXPECT_EQ(app->document().outline().ItemCount(), 0);
    EXPECT_FALSE(app->document().modified());  // nothing was pasted
}

}  // namespace
