/*
 * Defines the file dialog and its global pointer, which starts null.
 */
#include "files/LoadFileDialog.h"

TfrmLoadFile* frmLoadFile = nullptr;

TfrmLoadFile::TfrmLoadFile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Load Tree File"));
}
