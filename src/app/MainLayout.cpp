// Window layout and the view options of the Options menu.
#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/AppHints.h"
#include "app/MainWindow.h"
#include "core/settings/ProgramState.h"
#include "core/settings/WindowLayout.h"
#include "gui/common/MessageDlg.h"

namespace {

QRect ToQRect(const LayoutRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// While the main window stays on top, every other window the program opens (message boxes,
// dialogs) must stay on top as well, or it would open hidden behind the main window.
class TopmostFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && frmMainOutline && frmMainOutline->stayOnTopAction &&
            frmMainOutline->stayOnTopAction->isChecked()) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w != frmMainOutline && w->isWindow() && w->windowHandle() &&
                (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window))
                w->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
        }
        return QObject::eventFilter(watched, e);
    }
};

void FollowTopmost() {
    static QPointer<TopmostFollower> follower;
    if (!follower && qApp) {
        follower = new TopmostFollower(qApp);
        qApp->installEventFilter(follower);
    }
}

}  // namespace

void MainWindow::SetKeepAbove(bool on) {
    if (on) FollowTopmost();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    QWindow* const handle = windowHandle();
    if (!handle) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);  // no native window yet
        return;
    }
    // The widget's own setter would hide the window and show it again (it flickers and may
    // lose its place); the native window changes its keep-above state in place, which the
    // window manager is told of while the window is mapped.
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

std::function<QMargins(const QWidget&)> MainWindow::FrameMarginsHook;

QMargins MainWindow::FrameMargins() const {
    if (FrameMarginsHook) return FrameMarginsHook(*this);
    const QWindow* handle = windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QSize MainWindow::OuterSize() const {
    const QMargins m = FrameMargins();
    return size().grownBy(m);
}

void MainWindow::SetOuterSize(int width, int height) {
    marginsApplied_ = FrameMargins();
    resize(QSize(width, height).shrunkBy(marginsApplied_));
}

void MainWindow::SettleFrame() {
    // Before the window is mapped its frame is unknown and the size was set as if it had
    // none. When the frame appears, the inside shrinks by it: the outer size, and with it the
    // layout, stay as they were. Only once: later frame changes (maximizing, another theme)
    // are the window manager's to make.
    if (frameSettled_) return;
    const QMargins m = FrameMargins();
    if (m.isNull()) return;
    frameSettled_ = true;
    if (m == marginsApplied_ || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize outer = size().grownBy(marginsApplied_);
    marginsApplied_ = m;
    resize(outer.shrunkBy(m));
}

void MainWindow::FormResize() {
    // Outer size: frame and menu bar included; client width: the area below the menu bar.
    const QSize outer = OuterSize();
    const auto layout = LayOutMainWindow(outer.width(), outer.height(), width());
    if (!layout) return;
    outlineView->setGeometry(ToQRect(layout->outline));
    backdrop->setGeometry(ToQRect(layout->backdrop));
    QPushButton* const buttons[] = {addItemButton, addChildButton, editButton, deleteButton};
    for (std::size_t i = 0; i < 4; ++i) {
        buttons[i]->setText(QString::fromLatin1(layout->captions[i].c_str()));
        buttons[i]->setGeometry(ToQRect(layout->buttons[i]));
    }
    addItemButton->setShortcut(QKeySequence());  // Alt+A and Alt+C are the Edit menu's
    addChildButton->setShortcut(QKeySequence());
}

void MainWindow::FormPaint() {
    if (!FirstPaintDone) {
        FirstPaintDone = true;
        // Changing window flags inside a paint is not allowed; it follows at once after it.
        QTimer::singleShot(0, this, [this] { SetKeepAbove(stayOnTopAction->isChecked()); });
    }
}

void MainWindow::FormActivate() {
    confirmDeletionsAction->setChecked(ConfirmDeletions);
    hintsAction->setChecked(ApplicationShowHint());
}

void MainWindow::toggleStayOnTop() {
    // The menu item's own check has already flipped when triggered from the menu.
    SetKeepAbove(stayOnTopAction->isChecked());
}

void MainWindow::toggleHints() {
    SetApplicationShowHint(!ApplicationShowHint());
    hintsAction->setChecked(ApplicationShowHint());
}

void MainWindow::selectFont() {
    const QFont current = outlineView->font();
    // The dialog lists the families and styles that exist: it is offered the font actually
    // shown (a name such as "System" may only be a request) with its style's own name, since
    // without one it picks a style by itself (for a family whose upright style is called
    // "Book", its first: "Oblique"). Sizes go in points, the unit it works in.
    const QFontInfo shown(current);
    QFont offered(shown.family());
    const double points = current.pointSizeF() > 0 ? current.pointSizeF() : shown.pointSizeF();
    offered.setPointSizeF(points);
    offered.setBold(current.bold());
    offered.setItalic(current.italic());
    offered.setStyleName(shown.styleName());
    offered.setUnderline(current.underline());
    offered.setStrikeOut(current.strikeOut());

    QFontDialog dlg(offered, this);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    dlg.setWindowTitle(QStringLiteral("Font"));
    if (ExecModal(dlg) != QDialog::Accepted) return;
    const QFont chosen = dlg.selectedFont();
    QFont f = current;
    f.setPointSizeF(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : points);
    f.setFamily(chosen.family());
    f.setBold(chosen.bold());
    f.setItalic(chosen.italic());
    f.setUnderline(chosen.underline());
    f.setStrikeOut(chosen.strikeOut());
    // Only the font changes: the outline's text colour stays as it is (black).
    outlineView->setFont(f);
}
