// Item commands: add, add child, edit, delete, and collapse or expand all.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "app/MainWindow.h"
#include "core/settings/ProgramState.h"
#include "core/text/ShortText.h"
#include "gui/common/MessageDlg.h"
#include "gui/outline/ItemTextDialog.h"

void MainWindow::addItem() {
    AddItemAtCurrentLevel();
}

void MainWindow::addChildItem() {
    AddChildItem();
}

void MainWindow::AddItemAtCurrentLevel() {
    EditMode = 3;
    if (ExecModal(EditItemDialog()) == mrOk && !CurrentItemText.empty()) {
        FileModified = true;
        const std::int32_t added = Doc().Add(Doc().SelectedItem(), CurrentItemText);
        SelectAddedItem(added);
        OfferChildItem();
    }
    AfterItemCommand();
}

void MainWindow::AddChildItem() {
    EditMode = 2;
    if (ExecModal(EditItemDialog()) == mrOk && !CurrentItemText.empty()) {
        FileModified = true;
        const std::int32_t added = Doc().AddChild(Doc().SelectedItem(), CurrentItemText);
        // Show the new child. In an empty document the new item is itself the selected one.
        Doc().Items(Doc().SelectedItem()).Expand();
        SelectAddedItem(added);
        OfferChildItem();
    }
    AfterItemCommand();
}

void MainWindow::SelectAddedItem(std::int32_t added) {
    // By index, not by text: an earlier item with the same text must not be taken for it.
    // Moving the selection raises OnClick, which captures the item's line.
    Doc().SetSelectedItem(added);
}

void MainWindow::OfferChildItem() {
    const int answer = MessageDlg(
        "\r\n  Would you like to add a child object   \r\n  below the item you just created?",
        MsgDlgType::Confirmation, mbYes | mbNo);
    if (answer == mrYes) AddChildItem();
}

void MainWindow::editItem() {
    if (Doc().SelectedItem() <= 0) return;
    EditMode = 1;
    CurrentItemText = Doc().Items(Doc().SelectedItem()).Text();
    if (ExecModal(EditItemDialog()) == mrOk) {
        FileModified = true;
        Doc().Items(Doc().SelectedItem()).SetText(CurrentItemText);
    }
    outlineView->SetFocus();
    AfterItemCommand();
}

void MainWindow::deleteItem() {
    if (Doc().SelectedItem() <= 0) return;
    CurrentItemText = Doc().Items(Doc().SelectedItem()).Text();
    ConfirmAndDeleteItem();
}

void MainWindow::ConfirmAndDeleteItem() {
    if (ConfirmDeletions) {
        const std::string text = "\r\n    You are about to delete item:     \r\n    " +
                                 StripLeadingTabs(CurrentItemText) + "    " + "\r\n    " +
                                 "and all objects within it!" + "\r\n    " + "\r\n    " +
                                 "Are you sure?";
        if (MessageDlg(text, MsgDlgType::Warning, mbYes | mbCancel) == mrYes) DeleteSelectedItem();
    } else {
        DeleteSelectedItem();
    }
    AfterItemCommand();
}

void MainWindow::DeleteSelectedItem() {
    Doc().Delete(Doc().SelectedItem());
    FileModified = true;
    // When the next sibling moves up into the selected row no OnClick comes; capture the
    // newly selected item here so no later command acts on the deleted item's text.
    const std::int32_t sel = Doc().SelectedItem();
    CurrentItemText = sel > 0 ? Doc().Lines(sel - 1) : std::string();
}

void MainWindow::toggleConfirmDeletions() {
    ConfirmDeletions = !ConfirmDeletions;
    confirmDeletionsAction->setChecked(ConfirmDeletions);
}

void MainWindow::OutlineNotesClick() {
    const std::int32_t sel = Doc().SelectedItem();
    if (sel > 0) CurrentItemText = Doc().Lines(sel - 1);
}

void MainWindow::OutlineNotesKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Insert)
        AddItemAtCurrentLevel();
    else if (key == Qt::Key_Delete)
        deleteItem();
}

void MainWindow::AfterItemCommand() {
    // Park the pointer one third across and one third down the outline.
    const QRect g = outlineView->geometry();
    const QPoint p(g.left() + g.width() / 3, g.top() + g.height() / 3);
    QCursor::setPos(outlineView->parentWidget()->mapToGlobal(p));
    const bool enabled = Doc().ItemCount() > 1;
    sortAction->setEnabled(enabled);
    popupSortAction->setEnabled(enabled);
    outlineView->AutoPopup = enabled;
}

void MainWindow::expandOrCollapseAll() {
    // One update pair: one rebuild and one repaint however many items change. Expansion is
    // not stored in tree files, so the document does not count as modified.
    Outline& doc = Doc();
    doc.BeginUpdate();
    if (ExpandToggle) {
        ExpandToggle = false;
        doc.FullExpand();
    } else {
        ExpandToggle = true;
        doc.FullCollapse();
    }
    doc.EndUpdate();
}
