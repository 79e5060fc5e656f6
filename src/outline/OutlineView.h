#pragma once
// The outline on screen: one row per visible item of its TOutline, with the built-in keys
// and mouse handling, and the events the main window's handlers bind to.
#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>

#include "outline/Outline.h"

class QMenu;

class TOutlineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TOutlineView(QWidget* parent = nullptr);

    TOutline& Doc() { return doc_; }
    const TOutline& Doc() const { return doc_; }

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h);
    // The item whose row lies under the point (client coordinates): 0 below the last row,
    // -1 when the document is empty.
    std::int32_t GetItem(int x, int y) const;
    void SetFocus();

    // Events. OnKeyDown runs before the built-in key handling and may change the key code.
    std::function<void()> OnClick;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        OnMouseDown;
    std::function<void(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)>
        OnMouseMove;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
        OnMouseUp;

    // The right-click menu and whether a right click opens it.
    QMenu* PopupMenu = nullptr;
    bool AutoPopup = true;

    // The system beep; tests replace it to count beeps.
    static std::function<void()> BeepHook;
    static void Beep();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateScrollBars();
    void ScrollToSelection();
    void SelectRow(std::int32_t row);
    void ToggleSelected();

    TOutline doc_;
    int itemHeight_ = 25;
    bool clickPending_ = false;  // a left press selected an item; OnClick follows on release
};
