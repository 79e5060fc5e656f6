// SPDX-License-Identifier: GPL-3.0-or-later
// Copying the current item's text to the system clipboard and pasting clipboard text into
// the selected item.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "core/text/ShortText.h"
#include "gui/common/MessageBox.h"
#include "support/GuiTest.h"

namespace {

// Fixture whose outline is A, B under A, "Level three" under B, and D; item 3 ("Level three",
// level 3) is selected, so copy and paste act on it.
class ClipboardTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        setOutline({"A", "\tB", "\t\tLevel three", "D"});
        app->document().outline().fullExpand();
        app->document().outline().setSelectedItem(3);
    }
    // The application's system clipboard; tests set and read it directly.
    QClipboard* clip() { return QGuiApplication::clipboard(); }
    // Reads the stored bytes of the selected item, which is where paste writes.
    std::string selectedText() {
        return app->document().outline().node(app->document().outline().selectedItem()).text();
    }
};

TEST_F(ClipboardTest, CopyPutsTheSelectedItemsText) {
    // Only the text, without the tabs of the item's line.
    win->copyAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral("Level three"));
    // Tabs inside stay; bytes that are not UTF-8 are offered as the characters shown.
    app->document().outline().node(3).setText("caf\xe9\tbar");
    // Marks the document saved so that the check below shows copying leaves it unmodified.
    app->document().markSaved();
    win->popupCopyAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral(u"café\tbar"));
    EXPECT_FALSE(app->document().modified());
    // With no item there is nothing to copy: the clipboard keeps its text.
    setOutline({});
    win->copyAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral(u"café\tbar"));
    EXPECT_TRUE(modal::shownWindows().empty());
}

TEST_F(ClipboardTest, PasteSetsTheSelectedItemsText) {
    // 300 two-byte characters make 600 bytes.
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
    // "cut before the tabs go": the tab plus 300 x is cut to 255 characters, tab and 254 x, and
    // only then is the tab dropped. The non-ASCII case keeps 255 characters, which is 510 bytes,
    // so the limit counts characters and not bytes.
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
        // Reset per case, so modified() reports only this case's paste.
        app->document().markSaved();
        clip()->setText(c.clipboard);
        win->pasteAction->trigger();
        EXPECT_EQ(selectedText(), c.expected);
        EXPECT_TRUE(app->document().modified());
        // Paste replaces the text only: no item is added and item 3 stays at level 3.
        EXPECT_EQ(app->document().outline().itemCount(), 4);
        EXPECT_EQ(app->document().outline().levelOf(3), 3);  // the item keeps its place
        // Cutting at 255 characters never leaves a partial multi-byte sequence.
        EXPECT_TRUE(isValidUtf8(selectedText()));
    }
    EXPECT_TRUE(modal::shownWindows().empty());
}

TEST_F(ClipboardTest, EmptyCopyPastesAnEmptyText) {
    app->document().outline().node(3).setText("");
    // Copying an empty text still replaces the clipboard; pasting it into item 1 clears that item
    // and counts as a change.
    win->copyAction->trigger();
    app->document().outline().setSelectedItem(1);
    win->popupPasteAction->trigger();
    EXPECT_EQ(app->document().outline().textOf(1), "");
    EXPECT_TRUE(app->document().modified());
}

TEST_F(ClipboardTest, PictureOnlyClipboardChangesNothing) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    // A clipboard that holds only an image gives no text, so paste changes nothing and shows no
    // message.
    clip()->setImage(img);
    win->pasteAction->trigger();
    EXPECT_EQ(selectedText(), "Level three");
    EXPECT_FALSE(app->document().modified());
    EXPECT_TRUE(modal::shownWindows().empty());
}

TEST_F(ClipboardTest, PasteIntoAnEmptyOutlineIsReported) {
    setOutline({});
    clip()->setText(QStringLiteral("orphan"));
    // Queues the answer for the error box that an empty outline causes.
    modal::answerWith(ModalResult::Ok);
    win->pasteAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_EQ(modal::shownWindows()[0].text, QStringLiteral("Invalid outline index."));
    EXPECT_EQ(app->document().outline().itemCount(), 0);
    EXPECT_FALSE(app->document().modified());  // nothing was pasted
}

}  // namespace
