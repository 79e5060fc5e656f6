// Moving an item with its subtree by dragging it onto another item.
#include "app/MainWindow.h"
#include "core/settings/ProgramState.h"

void MainWindow::OutlineNotesMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    DragSourceIndex = outlineView->GetItem(x, y);
}

void MainWindow::OutlineNotesMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int, int) {
    if ((buttons & Qt::LeftButton) && !outlineView->Dragging()) outlineView->BeginDrag(false);
}

void MainWindow::OutlineNotesDragOver(QObject* source, int x, int y, DragState state,
                                      bool& accept) {
    accept = false;
    // Leaving the outline changes nothing: the selection stays on the last item passed over.
    if (source != outlineView || state == DragState::dsDragLeave) return;
    // Only an item's row is a target; below the last row nothing is dropped. An empty
    // outline has no selection to move, which the outline reports.
    const std::int32_t target = outlineView->GetItem(x, y);
    if (target == 0) return;
    // The selection follows the pointer and marks the drop target.
    Doc().SetSelectedItem(target);
    accept = true;
}

void MainWindow::OutlineNotesDragDrop(QObject*, int, int) {
    Outline& doc = Doc();
    const std::string text = doc.Items(DragSourceIndex).Text();
    doc.Items(DragSourceIndex).MoveTo(doc.SelectedItem());
    CurrentItemText = text;
    FileModified = true;
    doc.Items(doc.SelectedItem()).FullExpand();
}
