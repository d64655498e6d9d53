/*
 * Mirrors one window of the window system as a frameless top-level Qt widget. Update copies the
 * window's surface, position, minimised state and title and places the widget; paintEvent then
 * draws that surface. Mouse and key events go to FeedMouse and FeedKey in the window system's
 * screen coordinates. Close, minimise, restore and moves made by the desktop are posted back to
 * the window rather than applied in Qt. placing_ keeps the front's own placing from being echoed
 * back, and anchor_ keeps pointer positions steady while a button is held.
 */
#include "front_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>

#include <platform_test_controls.h>

namespace platform::user::front {
namespace {

MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            // Any other button maps to None.
            return MouseButton::None;
    }
}

// The virtual key of a Qt key; 0 for a key that only types its text.
UINT VirtualKeyOf(int key) {
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            break;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);  // the same codes as the virtual keys
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    return 0;
}

void FeedKeyEvent(const QKeyEvent& event, bool down) {
    const UINT virtualKey = VirtualKeyOf(event.key());
    const QString text = event.text();
    // Text is fed only on key down, and only when the key yields exactly one UTF-16 unit.
    const WCHAR typed = down && text.size() == 1 ? static_cast<WCHAR>(text.at(0).unicode()) : 0;
    // A key with neither a virtual key nor typed text is dropped.
    if (virtualKey || typed)
        FeedKey(virtualKey, typed, down);
}

}  // namespace

FrontWindow::FrontWindow(HWND hwnd, const WindowPicture& picture, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), hwnd_(hwnd) {
    setProperty("hwnd", QVariant::fromValue(reinterpret_cast<quintptr>(hwnd)));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent draws the surface without Qt erasing the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A pop-up such as a combo box's list leaves the focus where it is.
    if ((picture.style & (WS_POPUP | WS_CAPTION)) == WS_POPUP) {
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
}

void FrontWindow::Update(const WindowPicture& picture) {
    image_ = picture.image;
    origin_ = {picture.rect.left, picture.rect.top};
    minimized_ = (picture.style & WS_MINIMIZE) != 0;
    setWindowTitle(picture.title);
    // While placing_ is set, the moves, shows and state changes that Place causes are not sent
    // back to the window system.
    placing_ = true;
    Place(picture);
    placing_ = false;
    update();
}

void FrontWindow::Place(const WindowPicture& picture) {
    if (!(picture.style & WS_VISIBLE)) {
        hide();
        return;
    }
    if (minimized_) {
        showMinimized();
        return;
    }
    // Fixed to the window system's size, so the desktop cannot resize the widget.
    setFixedSize(picture.rect.right - picture.rect.left, picture.rect.bottom - picture.rect.top);
    move(origin_);
    // showNormal runs only when the widget is hidden or minimised, so a window already shown is
    // not shown again.
    if (isMinimized() || !isVisible())
        showNormal();
}

void FrontWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

POINT FrontWindow::ScreenPoint(const QMouseEvent& event) const {
    // Positions count from the press. Pressed at screen (100, 50) with the pointer at global (300,
    // 200), a move to global (310, 205) gives (110, 55), whatever the widget's origin does
    // meanwhile.
    if (anchor_) {
        const QPoint moved = event.globalPos() - anchor_->global;
        return {anchor_->screen.x + moved.x(), anchor_->screen.y + moved.y()};
    }
    return {origin_.x() + event.pos().x(), origin_.y() + event.pos().y()};
}

void FrontWindow::FeedButton(const QMouseEvent& event, bool down) {
    const POINT screen = ScreenPoint(event);
    FeedMouse(screen, ButtonOf(event.button()), down);
    // The anchor is taken at the first press only and dropped once no button is held, so releasing
    // one of two held buttons keeps it.
    if (down && !anchor_)
        anchor_ = Anchor{screen, event.globalPos()};
    if (event.buttons() == Qt::NoButton)
        anchor_.reset();
}

void FrontWindow::mousePressEvent(QMouseEvent* event) {
    FeedButton(*event, true);
}

// The window system makes double clicks of two presses itself.
void FrontWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    FeedButton(*event, true);
}

void FrontWindow::mouseReleaseEvent(QMouseEvent* event) {
    FeedButton(*event, false);
}

void FrontWindow::mouseMoveEvent(QMouseEvent* event) {
    FeedMouse(ScreenPoint(*event), MouseButton::None, false);
}

void FrontWindow::keyPressEvent(QKeyEvent* event) {
    FeedKeyEvent(*event, true);
}

void FrontWindow::keyReleaseEvent(QKeyEvent* event) {
    FeedKeyEvent(*event, false);
}

// The desktop's close button asks the window, which decides.
void FrontWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the widget open; the window system's handling of SC_CLOSE settles
    // what happens.
    event->ignore();
    PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The desktop minimised or restored the window: the window's own command does it there too.
void FrontWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Skipped while the front places the window itself, and when Qt's state already matches the
    // window system's.
    if (placing_ || event->type() != QEvent::WindowStateChange || isMinimized() == minimized_)
        return;
    PostMessageW(hwnd_, WM_SYSCOMMAND, isMinimized() ? SC_MINIMIZE : SC_RESTORE, 0);
}

// Someone else than the window system moved the window (the desktop): the window system
// places it there too, on the window's thread. While a button is held the window system leads.
void FrontWindow::moveEvent(QMoveEvent* event) {
    // Skipped for the front's own placing, while a button is held, and for a position equal to
    // origin_.
    if (placing_ || anchor_ || event->pos() == origin_)
        return;
    SetWindowPos(hwnd_, nullptr, event->pos().x(), event->pos().y(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

}  // namespace platform::user::front
