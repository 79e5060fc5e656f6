// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears for every control of the main window, its menus and dialogs: a
// name as a person would read it, never padded with blanks, and none missing on a control
// the user works with.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include "gui/common/MessageBox.h"
#include "gui/files/FileDialog.h"
#include "gui/help/AboutBox.h"
#include "gui/help/HelpViewer.h"
#include "gui/outline/ItemTextDialog.h"
#include "gui/outline/SortWaitWindow.h"
#include "gui/print/PageSetupDialog.h"
#include "support/GuiTest.h"

namespace {

// The problems found below iface, one line each.
void walk(QAccessibleInterface* iface, QStringList& problems, QSet<QAccessibleInterface*>& seen) {
    if (!iface || seen.contains(iface)) return;
    seen.insert(iface);
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name);
    QObject* object = iface->object();
    const QString where = QStringLiteral("%1 role %2 \"%3\"")
                              .arg(object ? object->objectName() : QString())
                              .arg(int(role), 0, 16)
                              .arg(name);
    if (name != name.trimmed()) problems << QStringLiteral("padded: ") + where;
    const QString description = iface->text(QAccessible::Description);
    if (description != description.trimmed())
        problems << QStringLiteral("padded description: ") + where + description;
    static const QSet<QAccessible::Role> named = {
        QAccessible::PushButton,   QAccessible::CheckBox,    QAccessible::RadioButton,
        QAccessible::MenuItem,     QAccessible::MenuBar,     QAccessible::PopupMenu,
        QAccessible::EditableText, QAccessible::ComboBox,    QAccessible::List,
        QAccessible::Tree,         QAccessible::SpinBox,     QAccessible::Dialog,
        QAccessible::Window,       QAccessible::ProgressBar,
    };
    if (named.contains(role) && name.isEmpty()) problems << QStringLiteral("unnamed: ") + where;
    if (object && object->inherits("OutlineView")) return;  // rows: OutlineAccessibleTest
    for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), problems, seen);
}

std::string problems(QObject* root) {
    QStringList problems;
    QSet<QAccessibleInterface*> seen;
    walk(QAccessible::queryAccessibleInterface(root), problems, seen);
    return problems.join(QLatin1Char('\n')).toStdString();
}

using AccessibleNamesTest = GuiTest;

TEST_F(AccessibleNamesTest, MainWindowMenusAndButtons) {
    app->start();
    for (int width : {300, 450, 618}) {  // each caption set of the buttons
        win->resize(width, 431);
        win->layOut();
        EXPECT_EQ(problems(win), "") << "width " << width;
    }
    EXPECT_EQ(problems(win->popupMenu), "");
    for (QMenu* menu : {win->fileMenu, win->editMenu, win->optionsMenu, win->aboutMenu})
        EXPECT_EQ(problems(menu), "") << menu->title().toStdString();
}

TEST_F(AccessibleNamesTest, Dialogs) {
    ItemTextDialog edit;
    EXPECT_EQ(problems(&edit), "");
    FileDialog files;
    for (FileDialog::Mode mode : {FileDialog::Mode::Save, FileDialog::Mode::Load}) {
        files.setMode(mode);
        files.prepare();
        EXPECT_EQ(problems(&files), "") << "mode " << int(mode);
    }
    PageSetupDialog setup;
    EXPECT_EQ(problems(&setup), "");
    SortWaitWindow wait;
    EXPECT_EQ(problems(&wait), "");
    AboutBox about;
    EXPECT_EQ(problems(&about), "");
    HelpViewer help;
    EXPECT_EQ(problems(&help), "");
    modal::answer([](QDialog& box) {
        EXPECT_EQ(problems(&box), "");
        return ModalResult::Yes;
    });
    messageBox("Save changes?", MessageKind::Confirmation, MessageButton::Yes | MessageButton::No);
}

}  // namespace

namespace {
// The controls that Tab visits, in order, with their place in the dialog.
std::vector<QWidget*> tabChain(QWidget* dialog) {
    std::vector<QWidget*> chain;
    QWidget* w = dialog;
    for (int i = 0; i < 200; ++i) {
        w = w->nextInFocusChain();
        if (w == dialog) break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog) && w->isEnabled() &&
            w->window() == dialog && !w->focusProxy())
            chain.push_back(w);
    }
    return chain;
}
// Tab walks each dialog in the order its controls are laid out: down the left column, then
// the right one, then the buttons along the bottom.
TEST(FocusOrderTest, TabFollowsTheLayoutOfEveryDialog) {
    const auto names = [](QWidget* d) {
        std::string out;
        for (QWidget* w : tabChain(d)) {
            QString name = w->objectName();
            if (name.isEmpty())
                name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
            out.append(out.empty() ? "" : " ").append(name.toStdString());
        }
        return out;
    };
    ItemTextDialog edit;
    EXPECT_EQ(names(&edit), "textEdit okButton cancelButton");
    FileDialog files;
    EXPECT_EQ(names(&files),
              "nameEdit fileList fileTypeBox driveList directoryTree "
              "okButton cancelButton");
    PageSetupDialog setup;
    EXPECT_EQ(names(&setup),
              "leftMarginEdit rightMarginEdit topMarginEdit bottomMarginEdit lineSpacingBox "
              "headerEdit footerEdit okButton cancelButton");
    HelpViewer help;  // the text first, then its buttons ("Back" is off with no history)
    EXPECT_EQ(names(&help), "Help text Contents Close");
}
}  // namespace
