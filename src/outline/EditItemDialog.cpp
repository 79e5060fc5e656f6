/*
 * Defines the global edit-item dialog pointer, null until created, and the dialog's title.
 */
#include "outline/EditItemDialog.h"

TfrmEditItem* frmEditItem = nullptr;

TfrmEditItem::TfrmEditItem(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit Item"));
}
