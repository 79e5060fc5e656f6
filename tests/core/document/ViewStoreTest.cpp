// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/ItemMatch.h"
#include "core/document/ViewState.h"
#include "core/document/ViewStore.h"
#include "core/outline/Outline.h"
#include "core/settings/SettingsPath.h"
#include "support/OutlineLines.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using testing_lines::build;
using testing_lines::expandedItems;

const std::vector<std::string> kLines = {"A", "\tA1", "\t\tA1a", "\t\tA1b", "\tA2", "\t\tA2a",
                                         "B", "\tB1", "\t\tB1a", "C",       "D",    "\tD1"};

std::vector<std::int32_t> visible(const Outline& doc) {
    std::vector<std::int32_t> out;
    for (std::int32_t r = 0; r < doc.rowCount(); ++r) out.push_back(doc.itemAtRow(r));
    return out;
}

class ViewStoreTest : public ScratchDirTest {};

// Reopening the same outline brings back its expanded items, selection and first row.
TEST_F(ViewStoreTest, ViewComesBackOnTheSameOutline) {
    Outline doc;
    build(doc, kLines);
    doc.node(1).expand();
    doc.node(2).expand();  // A, A1: a run of two
    doc.node(7).expand();
    doc.node(11).expand();
    doc.setSelectedItem(4);
    const ViewState view = captureView(doc, 2);
    EXPECT_EQ(view.expanded, (std::vector<ViewState::Run>{{1, 2}, {7, 1}, {11, 1}}));
    EXPECT_EQ(view.selected, 4);
    EXPECT_EQ(view.topItem, 3);
    const std::vector<std::int32_t> rows = visible(doc);

    Outline again;
    build(again, kLines);
    EXPECT_EQ(view.fingerprint, outlineFingerprint(again));
    EXPECT_EQ(applyView(again, view), 2);
    EXPECT_EQ(expandedItems(again), (std::vector<std::int32_t>{1, 2, 7, 11}));
    EXPECT_EQ(visible(again), rows);
    EXPECT_EQ(again.selectedItem(), 4);

    // Applying a view to an expanded outline collapses what the view did not have open.
    again.fullExpand();
    applyView(again, view);
    EXPECT_EQ(visible(again), rows);
}

// A changed file gets what still fits: expansions of items that exist and have children,
// a selection that exists; the rest is left out and the open goes on.
TEST_F(ViewStoreTest, ChangedOutlineGetsWhatFits) {
    Outline doc;
    build(doc, kLines);
    ViewState view;
    view.itemCount = 99;
    view.expanded = {{1, 1}, {4, 3}, {10, 1}, {12, 40}};  // 6 has no children, 10 and 12 are gone
    view.selected = 50;
    view.topItem = 60;
    Outline changed;
    build(changed, {"A", "\tA1", "\t\tA1a", "B", "\tB1", "\t\tB1a", "\t\tB1b"});
    EXPECT_NE(outlineFingerprint(changed), view.fingerprint);
    EXPECT_EQ(applyView(changed, view), 0);
    EXPECT_EQ(expandedItems(changed), (std::vector<std::int32_t>{1, 4, 5}));
    EXPECT_EQ(visible(changed), (std::vector<std::int32_t>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(changed.selectedItem(), 1);

    Outline empty;
    EXPECT_EQ(applyView(empty, view), 0);
    // A fingerprint tells outlines of the same size apart.
    Outline other;
    build(other, {"A", "\tA1", "\t\tA1a", "B", "\tB1", "\t\tB1a", "\t\tB1c"});
    EXPECT_NE(outlineFingerprint(changed), outlineFingerprint(other));
}

// A reload keeps the view on the unchanged start and end of the outline; what changed in
// between starts collapsed, and a selection there stays on the same item number.
TEST_F(ViewStoreTest, ReloadCarriesTheViewOverWhereItemsMatch) {
    const std::vector<std::string> before = {"A", "\tA1", "\t\tA1a", "B", "\tB1", "C", "\tC1"};
    struct Case {
        const char* what;
        std::vector<std::string> after;
        std::int32_t selected;  // before the reload
        std::vector<std::int32_t> open;
        std::int32_t selectedAfter;
    };
    const Case cases[] = {
        {"unchanged", before, 5, {1, 2, 4, 6}, 5},
        {"line added at the end",
         {"A", "\tA1", "\t\tA1a", "B", "\tB1", "C", "\tC1", "D"},
         7,
         {1, 2, 4, 6},
         7},
        {"line added at the start",
         {"Z", "A", "\tA1", "\t\tA1a", "B", "\tB1", "C", "\tC1"},
         5,
         {2, 3, 5, 7},
         6},
        {"middle item renamed, the selection below it",
         {"A", "\tA1", "\t\tA1a", "X", "\tB1", "C", "\tC1"},
         5,
         {1, 2, 4, 6},  // X opens: the selection stays in sight
         5},
        {"items removed", {"A", "\tA1", "\t\tA1a", "C", "\tC1"}, 7, {1, 2, 4}, 5},
        {"lines changed near both ends: the items between still match",
         {"A0", "\tA1", "\t\tA1a", "B", "\tB1", "C", "\tC2"},
         5,
         {4, 6},
         5},
        {"a line moved: it matches where it went",
         {"C", "\tC1", "A", "\tA1", "\t\tA1a", "B", "\tB1"},
         2,
         {1, 3, 4, 6},
         4},
        {"everything changed", {"P", "\tQ"}, 6, {1}, 2},
        {"emptied", {}, 3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outline previous;
        build(previous, before);
        previous.fullExpand();
        previous.setSelectedItem(c.selected);
        Outline now;
        build(now, c.after);
        carryView(previous, now);
        EXPECT_EQ(expandedItems(now), c.open);
        EXPECT_EQ(now.selectedItem(), c.selectedAfter);
    }
}

// Which earlier item each present one is: unique lines anchor, repeated lines match beside
// an anchor or in the common start and end, changed lines match nothing.
TEST(ItemMatchTest, MatchesByUniqueLinesAndTheirEqualNeighbours) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        std::vector<std::int32_t> presentOf;  // for each earlier item, 0: none
    };
    const Case cases[] = {
        {"repeated lines beside a unique one",
         {"A", "\tx", "B", "\tx", "C", "\tx"},
         {"A0", "\tx", "B", "\tx", "C0", "\tx"},
         {0, 2, 3, 4, 0, 6}},
        {"a line removed and one added far apart",
         {"A", "B", "C", "D", "E"},
         {"B", "C", "D", "E", "F"},
         {0, 1, 2, 3, 4}},
        {"the same line at another level is another line",
         {"A", "\tB", "C"},
         {"A", "B", "C"},
         {1, 0, 3}},
        {"nothing in common", {"A", "B"}, {"C"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outline before, after;
        build(before, c.before);
        build(after, c.after);
        const ItemMatch match(before, after);
        std::vector<std::int32_t> got;
        for (std::int32_t n = 1; n <= before.itemCount(); ++n) got.push_back(match.presentOf(n));
        EXPECT_EQ(got, c.presentOf);
    }
}

TEST_F(ViewStoreTest, StoreKeepsViewsPerFile) {
    ViewStore store(pathOf("parvelin/views"));
    ViewState view;
    view.itemCount = 2000000;
    view.fingerprint = 0xFEDCBA9876543210;
    view.expanded = {{1, 1}, {3, 1000000}, {1999999, 2}};
    view.selected = 1000001;
    view.topItem = 17;
    ViewState got;
    EXPECT_EQ(store.load("/notes/a.tre", got), ViewStore::Load::None);
    ASSERT_TRUE(store.save("/notes/a.tre", view));
    for (const char* folder : {"parvelin", "parvelin/views"})
        EXPECT_EQ(fs::status(pathOf(folder)).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(store.load("/notes/x/../a.tre", got), ViewStore::Load::Found);
    EXPECT_EQ(got, view);
    EXPECT_EQ(store.load("/notes/b.tre", got), ViewStore::Load::None);
    // Runs make a large view small.
    EXPECT_LT(fs::file_size(store.fileFor("/notes/a.tre")), 100u);
}

// A view file that is damaged, cut short or not of this path is ignored and reported.
TEST_F(ViewStoreTest, DamagedViewFileIsIgnored) {
    ViewStore store(pathOf("views"));
    ViewState view;
    view.itemCount = 10;
    view.expanded = {{2, 3}, {8, 1}};
    view.selected = 9;
    const std::string good = ViewStore::encode("/a.tre", view);
    std::string flipped = good;
    flipped[12] ^= 0x01;
    ViewState overRun = view;
    overRun.expanded = {{9, 5}};  // beyond the item count
    ViewState overlap = view;
    overlap.expanded = {{2, 3}, {3, 1}};
    const std::string cases[] = {
        "",
        "PVIEW001",
        good.substr(0, good.size() - 1),
        good.substr(0, good.size() / 2),
        flipped,
        "XVIEW001" + good.substr(8),
        good + "x",
        ViewStore::encode("/other.tre", view),
        // Sound checksums over unsound runs.
        ViewStore::encode("/a.tre", overRun),
        ViewStore::encode("/a.tre", overlap),
        std::string(100, '\xFF'),
    };
    fs::create_directories(pathOf("views"));
    for (const std::string& bytes : cases) {
        std::ofstream(store.fileFor("/a.tre"), std::ios::binary) << bytes;
        ViewState got = view;
        got.selected = 77;
        EXPECT_EQ(store.load("/a.tre", got), ViewStore::Load::Damaged) << bytes.size();
        EXPECT_EQ(got.selected, 77) << "left alone";
    }
    fs::remove(store.fileFor("/a.tre"));
    fs::create_directory(store.fileFor("/a.tre"));
    ViewState got;
    EXPECT_EQ(store.load("/a.tre", got), ViewStore::Load::Damaged);
    // Saving over it fails and says so.
    EXPECT_FALSE(store.save("/a.tre", view));
}

// The last fifty files' views are kept.
TEST_F(ViewStoreTest, OldestViewsGo) {
    ViewStore store(pathOf("views"));
    ViewState view;
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const std::size_t n = ViewStore::kMax + 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string file = "/f" + std::to_string(i) + ".tre";
        ASSERT_TRUE(store.save(file, view));
        fs::last_write_time(store.fileFor(file), past + std::chrono::seconds(i));
    }
    std::size_t count = 0;
    for (const auto& e : fs::directory_iterator(pathOf("views")))
        count += e.path().extension() == ".view";
    EXPECT_EQ(count, ViewStore::kMax);
    ViewState got;
    EXPECT_EQ(store.load("/f0.tre", got), ViewStore::Load::None);
    EXPECT_EQ(store.load("/f1.tre", got), ViewStore::Load::None);
    EXPECT_EQ(store.load("/f2.tre", got), ViewStore::Load::Found);
    EXPECT_EQ(store.load("/f" + std::to_string(n - 1) + ".tre", got), ViewStore::Load::Found);
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// The views name the user's files: the folders are made or tightened to 0700, the files are
// 0600, and a folder that is a link or another user's turns the views off with one message.
TEST_F(ViewStoreTest, ViewsAreTheUsersAlone) {
    const fs::path state = dir_ / "state" / "parvelin";
    fs::create_directories(state / "views");
    fs::permissions(state, fs::perms(0755));
    fs::permissions(state / "views", fs::perms(0777));
    const mode_t oldMask = ::umask(0);
    ViewStore store((state / "views").string());
    EXPECT_TRUE(store.save("/a.tre", ViewState{}));
    ::umask(oldMask);
    EXPECT_EQ(modeOf(state), 0700u);
    EXPECT_EQ(modeOf(state / "views"), 0700u);
    EXPECT_EQ(modeOf(store.fileFor("/a.tre")), 0600u);
    EXPECT_EQ(store.takeProblem().text(), "");

    const bool root = ::geteuid() == 0;
    for (const bool link : {true, false}) {
        if (!link && !root) continue;  // another user's folder needs chown
        SCOPED_TRACE(link ? "a link" : "another user's");
        fs::remove_all(state / "views");
        const fs::path foreign = dir_ / "foreign";
        fs::create_directories(foreign);
        fs::permissions(foreign, fs::perms(0777));
        if (root) {
            ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        }
        if (link)
            fs::create_directory_symlink(foreign, state / "views");
        else
            fs::rename(foreign, state / "views");
        ViewStore refused((state / "views").string());
        ViewState got;
        EXPECT_EQ(refused.load("/a.tre", got), ViewStore::Load::None);
        EXPECT_FALSE(refused.save("/a.tre", ViewState{}));
        EXPECT_TRUE(fs::is_empty(state / "views")) << "nothing is written there";
        EXPECT_EQ(refused.takeProblem().text(),
                  "The folder " + (state / "views").string() +
                      (link ? " is a symbolic link" : " belongs to another user") +
                      ". Parvelin remembers no views of files until it is started again.");
        EXPECT_EQ(refused.takeProblem().text(), "") << "said once";
        fs::remove_all(foreign);
    }
}

TEST_F(ViewStoreTest, StateFolderFollowsTheEnvironment) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string keepState = savedState ? savedState : "",
                      keepHome = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(stateHomeDirectory(), "/var/state/parvelin");
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // ignored: it would follow the folder
    EXPECT_EQ(stateHomeDirectory(), "/home/ann/.local/state/parvelin");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(stateHomeDirectory(), "/home/ann/.local/state/parvelin");
    EXPECT_EQ(ViewStore::defaultFolder(), "/home/ann/.local/state/parvelin/views");
    savedState ? ::setenv("XDG_STATE_HOME", keepState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    savedHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace

namespace {

// A view file laid out by hand as files were written before views remembered a focus: no
// field after the runs of expanded items.
std::string handWrittenView(const std::string& path, std::string_view extra) {
    std::string out = "PVIEW001";
    out += static_cast<char>(path.size());
    out += path;
    out += '\x0C';                          // 12 items
    out += std::string(8, '\0');            // fingerprint 0
    out += '\x03';                          // selected item 3
    out += '\x01';                          // item 1 in the first row
    out += std::string("\x01\x00\x02", 3);  // one run: items 1 and 2 expanded
    out += extra;
    std::uint64_t h = 0xCBF29CE484222325;
    for (const char c : out) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3;
    for (int i = 0; i < 8; ++i) out += static_cast<char>((h >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

TEST_F(ViewStoreTest, FocusIsRememberedAndOlderViewsStillLoad) {
    ViewState old;
    ASSERT_TRUE(ViewStore::decode(handWrittenView("/a.tre", ""), "/a.tre", old));
    EXPECT_EQ(old.selected, 3);
    EXPECT_EQ(old.expanded, (std::vector<ViewState::Run>{{1, 2}}));
    EXPECT_EQ(old.focused, 0);

    ViewState focused;
    ASSERT_TRUE(ViewStore::decode(handWrittenView("/a.tre", "\x02"), "/a.tre", focused));
    EXPECT_EQ(focused.focused, 2);
    ViewState tooFar;  // a focus beyond the items is damage
    EXPECT_FALSE(ViewStore::decode(handWrittenView("/a.tre", "\x0D"), "/a.tre", tooFar));
    EXPECT_FALSE(ViewStore::decode(handWrittenView("/a.tre", "\x02\x02"), "/a.tre", tooFar));

    // Round trip; a view without a focus is written as before.
    focused.fingerprint = 77;
    ViewState back;
    ASSERT_TRUE(ViewStore::decode(ViewStore::encode("/a.tre", focused), "/a.tre", back));
    EXPECT_EQ(back, focused);
    EXPECT_EQ(ViewStore::encode("/a.tre", old), handWrittenView("/a.tre", ""));

    Outline doc;
    build(doc, kLines);
    doc.fullExpand();
    EXPECT_EQ(captureView(doc, 0, 7).focused, 7);
    EXPECT_EQ(captureView(doc, 0, 99).focused, 0);
}
