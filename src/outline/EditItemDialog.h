#pragma once
// The item text dialog: asks for an item's text when adding or editing.
#include <QDialog>

class TfrmEditItem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditItem(QWidget* parent = nullptr);
};

extern TfrmEditItem* frmEditItem;
