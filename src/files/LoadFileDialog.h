#pragma once
// The open and save file dialog.
#include <QDialog>

class TfrmLoadFile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoadFile(QWidget* parent = nullptr);
};

extern TfrmLoadFile* frmLoadFile;
