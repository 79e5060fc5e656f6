#pragma once
// The item text dialog: asks for an item's text when adding or editing. Its prompt and the
// text it starts with follow EditMode; OK copies the text (at most 255 characters, without
// blanks or tabs at its start) into CurrentItemText and closes with mrOk, Cancel (or Escape in the
// text box) with mrCancel.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class ItemTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemTextDialog(QWidget* parent = nullptr);
    ~ItemTextDialog() override;

    QLabel* promptLabel = nullptr;
    QLineEdit* textEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void FormShow();
    void FormActivate();
    void btnAcceptEditClick();
    void btnCancelEditClick();
    void reject() override;  // the close box: Cancel
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PutCaretAtStart();
};

extern ItemTextDialog* frmEditItem;

// The program's item text dialog, created over the main window when it does not exist yet.
ItemTextDialog& EditItemDialog();
