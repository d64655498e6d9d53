// A top-level window of the window system as a real Qt window: it shows the window's surface
// and turns the mouse, the keys, moves and the close request into the window system's input.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <optional>

#include <windows.h>

namespace platform::user::front {

// What the window system last said about a window, copied for the Qt thread.
struct WindowPicture {
    QImage image;  // the surface (frame and caption included)
    RECT rect{};   // screen coordinates of the window system
    DWORD style = 0;
    HWND owner = nullptr;
    QString title;
};

class FrontWindow final : public QWidget {
public:
    FrontWindow(HWND hwnd, const WindowPicture& picture, QWidget* owner);

    HWND Handle() const { return hwnd_; }
    // Takes the window's new picture, place, title and visibility.
    void Update(const WindowPicture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Place(const WindowPicture& picture);
    POINT ScreenPoint(const QMouseEvent& event) const;
    void FeedButton(const QMouseEvent& event, bool down);

    HWND hwnd_;
    QImage image_;
    QPoint origin_;           // the window's top left in the window system's screen coordinates
    bool minimized_ = false;  // as the window system has it
    bool placing_ = false;    // while the front itself places the window
    // While a button is held, the mouse follows the desktop's pointer from where it went down,
    // also when the window moves under it (a caption drag).
    struct Anchor {
        POINT screen;
        QPoint global;
    };
    std::optional<Anchor> anchor_;
};

}  // namespace platform::user::front
