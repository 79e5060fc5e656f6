// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box. It serves twice: as the start-up screen, where its timer closes it after
// 2,500 ms and it offers no OK button, and as the About command's modal box, where the timer
// is stopped and OK closes it.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* nameShadowLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* trademarkLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QPushButton* okButton = nullptr;
    QTimer* closeTimer = nullptr;  // 2,500 ms, running from creation

    // Start-up use (timer running): OK hidden. Command use: OK shown, pointer put on it.
    void formActivate();
    void okClicked();
    // Closes and destroys the box.
    void closeByTimer();

    void reject() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    double growth_ = 1;  // how much larger than designed the desktop's font makes the box
};
