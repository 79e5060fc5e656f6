// SPDX-License-Identifier: GPL-3.0-or-later
// Copying and cutting an item with its subtree, and pasting several lines as new items, each
// one undo step.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "gui/common/MessageBox.h"
#include "support/GuiTest.h"

namespace {

using Rows = std::vector<std::string>;

// Fixture whose SetUp builds A with children B and E, B > C > D, and F at the top. It expands
// everything, then clears history and marks the document saved, so canUndo() and modified() report
// only what each test does. Items are counted from 1 in row order: A is 1, B is 2, F is 6.
class SubtreeClipboardTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        setOutline({"A", "\tB", "\t\tC", "\t\t\tD", "\tE", "F"});
        doc().fullExpand();
        app->document().clearHistory();
        app->document().markSaved();
    }
    QClipboard* clip() { return QGuiApplication::clipboard(); }
    // Raw bytes offered under the text/x-opml format; QMimeData::data gives an empty array when
    // that format is absent.
    QByteArray opml() { return clip()->mimeData()->data(QStringLiteral("text/x-opml")); }
    // Offers plain text only, with no OPML beside it, so paste has to work from the text; the
    // clipboard takes ownership of the QMimeData it is given.
    void putText(const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        clip()->setMimeData(data);
    }
    // Undo takes the step back to before, redo brings after again.
    void expectUndoRedo(const char* label, const Rows& before, const Rows& after) {
        // The label is read while the step is still the one to undo.
        EXPECT_EQ(app->document().undoLabel(), label);
        app->document().undo();
        EXPECT_EQ(lines(), before);
        // False here only because SetUp marked the state saved, so undo must land exactly on that
        // saved point.
        EXPECT_FALSE(app->document().modified());
        app->document().redo();
        EXPECT_EQ(lines(), after);
        EXPECT_TRUE(app->document().modified());
    }
};

// Copying B takes B, C and D but not its sibling E; the text is indented relative to B, so B
// itself has no tab.
TEST_F(SubtreeClipboardTest, CopyPutsTheSubtreeAsTabbedTextAndOpml) {
    doc().node(2).setText("B caf\xe9");  // not UTF-8: offered as the characters shown
    // The text change is made before history and saved state are reset, so the copy alone is
    // checked against canUndo() and modified().
    app->document().clearHistory();
    app->document().markSaved();
    doc().setSelectedItem(2);
    win->copySubtreeAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral(u"B café\n\tC\n\t\tD\n"));
    const QString text = QString::fromUtf8(opml());
    EXPECT_TRUE(text.contains(QStringLiteral(
        u"<outline text=\"B café\">\n    <outline text=\"C\">\n      <outline text=\"D\"/>")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\"E\"")));
    // Only the OPML format is added next to the text, not a generic XML one.
    EXPECT_FALSE(clip()->mimeData()->hasFormat(QStringLiteral("application/xml")));
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
    // No item: the clipboard keeps what it holds.
    setOutline({});
    // With the outline empty nothing is selected, so the earlier copy must survive.
    win->copySubtreeAction->trigger();
    EXPECT_EQ(clip()->text(), QStringLiteral(u"B café\n\tC\n\t\tD\n"));
}

TEST_F(SubtreeClipboardTest, CutCopiesAndDeletesWithoutAskingAsOneStep) {
    // Confirmation is on, so an empty list of shown windows proves cut did not ask.
    app->settings().confirmDeletions = true;
    const Rows before = lines();
    doc().setSelectedItem(2);
    win->cutAction->trigger();
    EXPECT_TRUE(modal::shownWindows().empty());
    // B goes with C and D; E becomes item 2.
    const Rows after{"A", "\tE", "F"};
    EXPECT_EQ(lines(), after);
    EXPECT_EQ(clip()->text(), QStringLiteral("B\n\tC\n\t\tD\n"));
    // The single Cut step must bring back all three rows.
    expectUndoRedo("Cut", before, after);
    // Pasted back after A's child E: the whole branch returns one level down.
    doc().setSelectedItem(2);
    // Item 2 is now E. The clipboard still holds B's branch, which goes in after E at E's level
    // with C and D keeping their depth below B.
    win->pasteLinesAction->trigger();
    EXPECT_EQ(lines(), (Rows{"A", "\tE", "\tB", "\t\tC", "\t\t\tD", "F"}));
    // The first pasted item is selected: B is item 3 after A and E.
    EXPECT_EQ(doc().selectedItem(), 3);
}

TEST_F(SubtreeClipboardTest, PasteLinesInsertsAfterTheSelectedItemAtItsLevel) {
    struct Case {
        const char* name;
        QString text;
    };
    // Four spellings of one outline: tabs, two-space steps with CRLF, markdown bullets with mixed
    // markers, and OPML as text. Each must give the same rows, so levels are read relative to the
    // first line's indent.
    const Case cases[] = {
        {"tabs", QStringLiteral("x\n\ty\n\t\tz\nw\n")},
        {"spaces, CRLF", QStringLiteral("  x\r\n    y\r\n      z\r\n  w\r\n")},
        {"markdown bullets", QStringLiteral("- x\n  * y\n    1. z\n- w\n")},
        // OPML offered only as plain text (as a file copied with xclip is): its items.
        {"OPML as text",
         QStringLiteral("<?xml version=\"1.0\"?>\n<!-- feeds -->\n<opml version=\"2.0\">\n"
                        "<head><title>Feeds</title></head>\n<body>\n<outline text=\"x\">\n"
                        "  <outline text=\"y\"><outline text=\"z\"/></outline>\n</outline>\n"
                        "<outline text=\"w\"/>\n</body>\n</opml>\n")},
    };
    const Rows before = lines();
    // After B's subtree, at B's level; relative levels kept.
    const Rows after{"A", "\tB", "\t\tC", "\t\t\tD", "\tx", "\t\ty", "\t\t\tz", "\tw", "\tE", "F"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reselected each round because the paste moved the selection to x.
        doc().setSelectedItem(2);
        putText(c.text);
        win->pasteLinesAction->trigger();
        EXPECT_EQ(lines(), after);
        // Item 5 is x, counting A, B, C and D before it.
        EXPECT_EQ(doc().selectedItem(), 5);
        expectUndoRedo("Paste", before, after);
        // The redo in expectUndoRedo left the paste applied; this undo restores the start for the
        // next case.
        app->document().undo();
    }
    // None of the four formats raised a message.
    EXPECT_TRUE(modal::shownWindows().empty());
}

TEST_F(SubtreeClipboardTest, OpmlIsPreferredToTheTextBesideIt) {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("plain\n"));
    data->setData(QStringLiteral("text/x-opml"),
                  "<opml version=\"2.0\"><body><outline text=\"o1\" _note=\"n\">"
                  "<outline text=\"o2\"/></outline></body></opml>");
    clip()->setMimeData(data);
    // F is item 6, so o1 lands at the top level after F; the _note attribute adds no row.
    doc().setSelectedItem(6);
    win->pasteLinesAction->trigger();
    EXPECT_EQ(lines(), (Rows{"A", "\tB", "\t\tC", "\t\t\tD", "\tE", "F", "o1", "\to2"}));
    // Malformed OPML gives way to the text.
    app->document().undo();
    data = new QMimeData;
    data->setText(QStringLiteral("plain\n"));
    // The outline element is never closed, so the OPML fails to parse and the plain text beside it
    // is pasted instead, with no message.
    data->setData(QStringLiteral("text/x-opml"), "<opml><body><outline text=\"o1\"");
    clip()->setMimeData(data);
    win->pasteLinesAction->trigger();
    EXPECT_EQ(lines(), (Rows{"A", "\tB", "\t\tC", "\t\t\tD", "\tE", "F", "plain"}));
}

TEST_F(SubtreeClipboardTest, CopyAndPasteRoundTripIntoAnEmptyOutline) {
    // A tab inside an item's text must come back as text, not as a deeper level.
    doc().node(4).setText("D\twith tab");
    // Item 1 is A, so the copy holds A, B, C, D and E but not F.
    doc().setSelectedItem(1);
    win->copySubtreeAction->trigger();
    const Rows copied = lines();
    setOutline({});
    // Into an empty outline there is no selected item; the pasted rows start at the top and the
    // first one becomes item 1.
    win->pasteLinesAction->trigger();
    EXPECT_EQ(lines(), (Rows{"A", "\tB", "\t\tC", "\t\t\tD\twith tab", "\tE"}));
    EXPECT_EQ(doc().selectedItem(), 1);
    // Only text: the same outline again.
    setOutline({});
    // Text alone, without the OPML, must rebuild the same rows, including the tab inside D's text.
    putText(clip()->text());
    win->pasteLinesAction->trigger();
    EXPECT_EQ(lines(), (Rows{"A", "\tB", "\t\tC", "\t\t\tD\twith tab", "\tE"}));
}

// OPML offered as text that is malformed is reported with its line; nothing is pasted (not
// its lines of XML either).
TEST_F(SubtreeClipboardTest, MalformedOpmlTextPastesNothing) {
    putText(QStringLiteral("<opml version=\"2.0\">\n<body>\n<outline text=\"a\">\n</body></opml>"));
    doc().setSelectedItem(2);
    // Answers the error report.
    modal::answerWith(ModalResult::Ok);
    win->pasteLinesAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_TRUE(modal::shownWindows()[0].text.contains(QStringLiteral("Line 4")));
    // No partial insert and no undo step.
    EXPECT_EQ(doc().itemCount(), 6);
    EXPECT_FALSE(app->document().canUndo());
}

TEST_F(SubtreeClipboardTest, PasteTooDeepInsertsNothing) {
    std::string deep;
    // kMaxLevel lines, line i indented by i tabs, so the last line sits kMaxLevel - 1 levels below
    // the first.
    for (int i = 0; i < Outline::kMaxLevel; ++i) deep += std::string(std::size_t(i), '\t') + "x\n";
    putText(QString::fromStdString(deep));
    doc().setSelectedItem(2);  // level 2: the last line would go one deeper than allowed
    modal::answerWith(ModalResult::Ok);
    win->pasteLinesAction->trigger();
    ASSERT_EQ(modal::shownWindows().size(), 1u);
    EXPECT_TRUE(modal::shownWindows()[0].text.contains(QStringLiteral("depth")));
    // The whole paste is refused, not cut short at the limit.
    EXPECT_EQ(doc().itemCount(), 6);
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
}

// The plain Paste command replaces the selected item's text (C here) instead of inserting rows; D
// stays under it, and the change is still one Paste step.
TEST_F(SubtreeClipboardTest, PlainPasteIsOneUndoStep) {
    putText(QStringLiteral("new text"));
    doc().setSelectedItem(3);
    const Rows before = lines();
    win->pasteAction->trigger();
    const Rows after{"A", "\tB", "\t\tnew text", "\t\t\tD", "\tE", "F"};
    EXPECT_EQ(lines(), after);
    expectUndoRedo("Paste", before, after);
}

}  // namespace
