// The desktop front over Qt: every top-level window of the window system is also a real Qt
// window. Qt runs on one thread, the host application's when it has a QApplication, else a
// thread of the front's own; window threads hand it what changed through Qt's queued calls,
// and its windows hand input back to the window threads' queues.
#include <QApplication>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <windows.h>

#include "front_window.h"
#include "tray_icons.h"
#include "user/window.h"
#include "user/window_events.h"

namespace platform::user::front {
namespace {

// Copies `area` of a 32-bit surface (0x00RRGGBB pixels) into the picture, opaque.
void CopyPixels(const SURFOBJ& surface, QImage& image, const QRect& area) {
    const QRect rows =
        area & image.rect() & QRect(0, 0, surface.sizlBitmap.cx, surface.sizlBitmap.cy);
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(
            static_cast<const BYTE*>(surface.pvScan0) + y * surface.lDelta);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = rows.left(); x <= rows.right(); ++x)
            to[x] = 0xFF000000u | from[x];
    }
}

// Brings the picture up to the surface: the whole of it after a change of size, else `area`.
void CopySurface(const SURFOBJ& surface, QImage& image, const QRect& area) {
    const QSize size(surface.sizlBitmap.cx, surface.sizlBitmap.cy);
    if (image.size() == size) {
        CopyPixels(surface, image, area);
        return;
    }
    image = QImage(size, QImage::Format_RGB32);
    CopyPixels(surface, image, image.rect());
}

bool ShownOnDesktop(const Window& window) {
    return !window.IsChild() && !window.messageOnly;
}

class QtFront final : public WindowObserver {
public:
    explicit QtFront(QApplication* application) : application_(application) {}

    void Changed(HWND hwnd) override {
        const auto window = PeekWindowObject(hwnd);
        if (!window)
            return;
        std::lock_guard windowLock(WindowLock());
        if (!ShownOnDesktop(*window) || !window->surface)
            return;
        std::lock_guard lock(mutex_);
        WindowPicture& picture = pictures_[hwnd];
        picture.rect = window->rect;
        picture.style = window->style;
        picture.owner = window->owner;
        picture.title =
            QString::fromUtf16(window->text.data(), static_cast<int>(window->text.size()));
        CopySurface(window->surface->surface->object, picture.image, QRect());
        Schedule(hwnd);
    }

    void Painted(HWND root, const RECT& area) override {
        const auto window = PeekWindowObject(root);
        if (!window)
            return;
        std::lock_guard windowLock(WindowLock());
        std::lock_guard lock(mutex_);
        const auto picture = pictures_.find(root);
        if (picture == pictures_.end() || !window->surface)
            return;
        CopySurface(window->surface->surface->object, picture->second.image,
                    QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)));
        Schedule(root);
    }

    void Destroyed(HWND hwnd) override {
        {
            std::lock_guard lock(mutex_);
            if (pictures_.erase(hwnd) == 0)
                return;
            scheduled_.erase(hwnd);
        }
        if (!application_)
            return;
        QMetaObject::invokeMethod(
            application_,
            [this, hwnd] {
                const auto widget = widgets_.find(hwnd);
                if (widget == widgets_.end())
                    return;
                delete widget->second;
                widgets_.erase(widget);
            },
            Qt::QueuedConnection);
    }

    // Closes the front's windows, on the Qt thread.
    void CloseAll() {
        for (auto& [hwnd, widget] : widgets_)
            delete widget;
        widgets_.clear();
    }

private:
    // Has the Qt thread show the window's state once, however often it changes meanwhile.
    // Under mutex_.
    void Schedule(HWND hwnd) {
        if (!application_ || !scheduled_.insert(hwnd).second)
            return;
        QMetaObject::invokeMethod(
            application_, [this, hwnd] { Show(hwnd); }, Qt::QueuedConnection);
    }

    // On the Qt thread.
    void Show(HWND hwnd) {
        WindowPicture picture;
        {
            std::lock_guard lock(mutex_);
            scheduled_.erase(hwnd);
            const auto found = pictures_.find(hwnd);
            if (found == pictures_.end())
                return;
            picture = found->second;
        }
        QPointer<FrontWindow>& widget = widgets_[hwnd];
        if (!widget) {
            if (!(picture.style & WS_VISIBLE)) {
                widgets_.erase(hwnd);
                return;
            }
            const auto owner = widgets_.find(picture.owner);
            widget = new FrontWindow(hwnd, picture,
                                     owner == widgets_.end() ? nullptr : owner->second.data());
        }
        widget->Update(picture);
    }

    QPointer<QApplication> application_;
    std::mutex mutex_;
    std::map<HWND, WindowPicture> pictures_;         // guarded by mutex_
    std::set<HWND> scheduled_;                       // guarded by mutex_
    std::map<HWND, QPointer<FrontWindow>> widgets_;  // Qt thread only
};

// Without a host application, the front runs Qt on a thread of its own until the process ends.
class OwnQtThread {
public:
    QApplication* Start() {
        std::promise<QApplication*> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, ready = std::move(ready)]() mutable { Run(ready); });
        QApplication* application = started.get();
        if (!application)
            thread_.join();
        return application;
    }

    // Ends the thread's event loop and waits until Qt has closed, before the process's
    // static objects go; a Qt thread stuck on a window thread that is ending does not hold
    // the exit for longer than a few seconds.
    void Stop(QtFront& front) {
        QMetaObject::invokeMethod(
            application_,
            [&front] {
                front.CloseAll();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        if (finished_.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            thread_.join();  // its thread data goes before Qt's static objects
        else
            thread_.detach();
    }

private:
    // A display that cannot be reached leaves Qt on the offscreen platform instead of ending
    // the process; the front then does not start.
    void Run(std::promise<QApplication*>& ready) {
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        const std::string wanted = chosen && *chosen ? chosen : "xcb";
        platforms_ = wanted + ";offscreen";
        argv_ = {name_, option_, platforms_.data(), nullptr};
        int argc = 3;
        {
            QApplication application(argc, argv_.data());
            if (QGuiApplication::platformName().toStdString() !=
                wanted.substr(0, wanted.find_first_of(":;"))) {
                ready.set_value(nullptr);
            } else {
                application.setQuitOnLastWindowClosed(false);
                application_ = &application;
                ready.set_value(&application);
                application.exec();
            }
        }
        finished_.set_value();
    }

    char name_[9] = "platform";
    char option_[10] = "-platform";
    std::string platforms_;
    std::array<char*, 4> argv_{};

    std::thread thread_;
    QApplication* application_ = nullptr;
    std::promise<void> finished_;
};

OwnQtThread ownThread;
QtFront* running = nullptr;

}  // namespace
}  // namespace platform::user::front

using namespace platform::user::front;

namespace {

// The notification area's icons follow on the desktop's tray, those already there included.
void StartTray(QApplication* application) {
    static auto* tray = new TrayIcons(application);
    platform::shell::SetNotifyIconObserver(
        [](platform::shell::NotifyIconChange change, const platform::shell::NotifyIconState& icon) {
            tray->Change(change, icon);
        });
    for (const platform::shell::NotifyIconState& icon : platform::shell::NotifyIcons())
        tray->Change(platform::shell::NotifyIconChange::Added, icon);
}

}  // namespace

// The front's entry: starts it on the host's QApplication or a Qt thread of its own, once.
extern "C" __attribute__((visibility("default"))) platform::user::WindowObserver*
PlatformStartQtFront() {
    if (running)
        return running;
    if (auto* host = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        running = new QtFront(host);
        StartTray(host);
        return running;
    }
    if (QCoreApplication::instance())
        return nullptr;  // a host without widgets: the front cannot show windows there
    QApplication* own = ownThread.Start();
    if (!own)
        return nullptr;
    running = new QtFront(own);
    StartTray(own);
    std::atexit([] {
        platform::shell::SetNotifyIconObserver(nullptr);
        platform::user::SetWindowObserver(nullptr);
        ownThread.Stop(*running);
    });
    return running;
}
