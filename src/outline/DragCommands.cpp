// Moving an item with its subtree by dragging it onto another item.
#include "app/MainOutline.h"
#include "app/ProgramState.h"

void TfrmMainOutline::OutlineNotesMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    DragSourceIndex = OutlineNotes->GetItem(x, y);
}

void TfrmMainOutline::OutlineNotesMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int,
                                            int) {
    if ((buttons & Qt::LeftButton) && !OutlineNotes->Dragging()) OutlineNotes->BeginDrag(false);
}

void TfrmMainOutline::OutlineNotesDragOver(QObject* source, int x, int y, TDragState,
                                           bool& accept) {
    accept = source == OutlineNotes;
    // The selection follows the pointer and marks the drop target.
    if (accept) Doc().SetSelectedItem(OutlineNotes->GetItem(x, y));
}

void TfrmMainOutline::OutlineNotesDragDrop(QObject*, int, int) {
    TOutline& doc = Doc();
    const std::string text = doc.Items(DragSourceIndex).Text();
    doc.Items(DragSourceIndex).MoveTo(doc.SelectedItem());
    CurrentItemText = text;
    FileModified = true;
    doc.Items(doc.SelectedItem()).FullExpand();
}
