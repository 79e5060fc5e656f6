// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bar above the outline that tells what another program did to the document's file:
// reloaded (until the next command), changed while the outline has unsaved changes (Reload or
// Keep mine), or removed or renamed (until the next command).
#include <QFrame>

class QLabel;
class QPushButton;

class DiskChangeBar : public QFrame {
    Q_OBJECT
public:
    enum class Shows { Nothing, Reloaded, Changed, Removed };

    explicit DiskChangeBar(QWidget* parent = nullptr);

    void showReloaded();
    // fileName: the document's file, in the display form.
    void showChanged(const QString& fileName);
    void showRemoved(const QString& fileName);
    // Hides the bar (also while it asks).
    void dismiss();
    // Hides a report; a question stays until it is answered.
    void commandStarted();

    Shows shows() const { return shows_; }
    QString text() const;
    QPushButton* reloadButton() const { return reload_; }
    QPushButton* keepButton() const { return keep_; }

signals:
    void reloadChosen();
    void keepChosen();
    // The bar was shown, hidden or given another text: the window lays out again.
    void visibilityChanged();

private:
    void showAs(Shows shows, const QString& text);

    Shows shows_ = Shows::Nothing;
    QLabel* label_;
    QPushButton* reload_;
    QPushButton* keep_;
};
