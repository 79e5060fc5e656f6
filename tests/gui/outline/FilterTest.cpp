// SPDX-License-Identifier: GPL-3.0-or-later
// Filter as you type: the find bar's switch, typing, switching off, closing the bar, the menu
// item, a focused branch and a replaced outline, driven through the main window.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "core/outline/OutlineFilter.h"
#include "gui/outline/FindBar.h"
#include "support/ViewTestSupport.h"

namespace {

using Rows = std::vector<std::string>;

class FilterTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        view->setPopupMenu(nullptr);
        setOutline(
            {"Alpha", "\tbeta one", "\t\tDeep Beta", "\tgamma", "Gamma", "\tbeta two", "Delta"});
        doc().node(find("Gamma")).expand();
        doc().setSelectedItem(find("Delta"));
        app->document().clearHistory();
        app->document().markSaved();
    }
    FindBar& bar() { return *win->findBar; }
    // Types into the find bar and lets the search it scheduled run.
    void typeAndSearch(const QString& text) {
        QTest::keyClicks(bar().textBox(), text);
        bar().searchPending();
    }
};

const Rows kUnfiltered{"Alpha", "Gamma", "beta two", "Delta"};

}  // namespace

TEST_F(FilterTest, TypingFiltersAndSwitchingOffRestores) {
    win->filterAction->trigger();  // opens the bar with the switch on
    ASSERT_TRUE(bar().isVisible());
    ASSERT_TRUE(bar().filtering());
    EXPECT_TRUE(bar().filterSwitch()->isChecked());
    EXPECT_TRUE(win->filterAction->isChecked());
    EXPECT_TRUE(bar().textBox()->hasFocus());
    EXPECT_FALSE(bar().filterSwitch()->accessibleName().isEmpty());

    QTest::keyClicks(bar().textBox(), QStringLiteral("bet"));
    EXPECT_EQ(rows(), kUnfiltered);  // the filter waits for the typing to pause
    bar().searchPending();
    EXPECT_EQ(rows(), (Rows{"Alpha", "beta one", "Deep Beta", "Gamma", "beta two"}));
    EXPECT_EQ(selected(), "beta one");  // the first match from the top: Delta went
    typeAndSearch(QStringLiteral("a t"));
    EXPECT_EQ(rows(), (Rows{"Gamma", "beta two"}));
    EXPECT_EQ(selected(), "beta two");
    typeAndSearch(QStringLiteral("x"));  // nothing matches: the rows stay
    EXPECT_EQ(rows(), (Rows{"Gamma", "beta two"}));
    EXPECT_EQ(bar().note(), QStringLiteral("Not found"));

    // Enter goes from match to match.
    bar().textBox()->clear();
    typeAndSearch(QStringLiteral("beta"));
    EXPECT_EQ(selected(), "beta two");
    QTest::keyClick(bar().textBox(), Qt::Key_Return);
    EXPECT_EQ(selected(), "beta one");

    // Emptied text, the switch off and the bar closed each bring the rows back.
    bar().textBox()->selectAll();
    QTest::keyClick(bar().textBox(), Qt::Key_Backspace);
    bar().searchPending();
    EXPECT_FALSE(app->document().filter().active());
    EXPECT_EQ(rows(), (Rows{"Alpha", "beta one", "gamma", "Gamma", "beta two",
                            "Delta"}));  // as before, with the selected match in sight

    doc().node(find("Alpha")).collapse();
    typeAndSearch(QStringLiteral("delta"));
    EXPECT_EQ(rows(), (Rows{"Delta"}));
    win->filterAction->trigger();  // the menu item switches it off
    EXPECT_FALSE(bar().filterSwitch()->isChecked());
    EXPECT_EQ(rows(), kUnfiltered);

    bar().filterSwitch()->setChecked(true);
    EXPECT_EQ(rows(), (Rows{"Delta"}));  // switched on, the text there applies at once
    QTest::keyClick(bar().textBox(), Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_FALSE(bar().filtering());
    EXPECT_FALSE(win->filterAction->isChecked());
    EXPECT_EQ(rows(), kUnfiltered);
    EXPECT_FALSE(app->document().modified());
    EXPECT_FALSE(app->document().canUndo());
}

// Inside a focused branch the filter shows the matches within it; the branch stays the rows.
TEST_F(FilterTest, FiltersInsideAFocusedBranch) {
    doc().setSelectedItem(find("Gamma"));
    win->focusInAction->trigger();
    ASSERT_EQ(view->focusedItem(), find("Gamma"));
    win->filterAction->trigger();
    typeAndSearch(QStringLiteral("beta"));
    EXPECT_EQ(rows(), (Rows{"Gamma", "beta two"}));
    EXPECT_EQ(selected(), "beta two");
    EXPECT_EQ(view->focusedItem(), find("Gamma"));
    bar().textBox()->clear();
    typeAndSearch(QStringLiteral("alpha"));  // only outside the branch
    EXPECT_EQ(rows(), (Rows{"Gamma"}));
    EXPECT_EQ(bar().note(), QStringLiteral("Not found"));
    EXPECT_EQ(view->focusedItem(), find("Gamma"));
    win->filterAction->trigger();
    EXPECT_EQ(rows(), (Rows{"Gamma", "beta two"}));
}

// An outline replaced while filtered (here loaded anew) is filtered again by the same text.
TEST_F(FilterTest, ReplacedOutlineIsFilteredAgain) {
    win->filterAction->trigger();
    typeAndSearch(QStringLiteral("two"));
    EXPECT_EQ(rows(), (Rows{"Gamma", "beta two"}));
    setOutline({"one", "\ttwo", "three"});
    EXPECT_TRUE(app->document().filter().pending());
    bar().searchPending();
    EXPECT_EQ(rows(), (Rows{"one", "two"}));
    win->filterAction->trigger();
    EXPECT_EQ(rows(), (Rows{"one", "two", "three"}));
}
