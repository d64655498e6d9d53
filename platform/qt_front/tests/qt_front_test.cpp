// The desktop front under Qt's offscreen platform: the picture Qt shows is the window's own,
// and what a person does in Qt reaches the window system as its input, on the window's thread.
#include <shellapi.h>

#include <QApplication>
#include <QImage>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "dialog_template_writer.h"
#include "temp_root.h"
#include "window_driver.h"

namespace {

using namespace testing_support;

constexpr int kEditId = 101;
constexpr int kCheckId = 102;

struct Command {
    int id;
    int code;
    DWORD thread;
};

// What the dialog's procedure saw.
struct DialogLog {
    std::vector<Command> commands;
    std::vector<POINT> moves;  // WM_MOVE: the client area's top left
};

DialogLog& Log() {
    static DialogLog log;
    return log;
}

INT_PTR CALLBACK LoggingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            Log().commands.push_back({LOWORD(wParam), HIWORD(wParam), GetCurrentThreadId()});
            return TRUE;
        case WM_MOVE:
            Log().moves.push_back({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return FALSE;
        default:
            return FALSE;
    }
}

bool Received(int id, int code) {
    for (const Command& command : Log().commands) {
        if (command.id == id && command.code == code)
            return true;
    }
    return false;
}

HWND ShowDialog() {
    DialogSpec spec(u"Front test");
    spec.units = {0, 0, 200, 60};
    spec.controls = {
        {u"Edit",
         u"",
         kEditId,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
         {10, 10, 110, 24}},
        {u"Button",
         u"Overlay",
         kCheckId,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
         {10, 32, 110, 44}},
        {u"Button",
         u"OK",
         IDOK,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
         {140, 10, 190, 24}},
        {u"Button",
         u"Cancel",
         IDCANCEL,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
         {140, 30, 190, 44}},
    };
    static std::vector<DWORD> bytes;
    bytes = WriteDialogTemplate(spec);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, AsTemplate(bytes), nullptr, LoggingDialogProc, 0);
    ShowWindow(dialog, SW_SHOW);
    DispatchPending();
    return dialog;
}

// The point of a control's centre in the coordinates of its dialog's front window (the whole
// window, frame included).
QPoint CentreInWindow(HWND dialog, int id) {
    RECT window;
    GetWindowRect(dialog, &window);
    const RECT control = RectOf(FindControl(dialog, id));
    return {(control.left + control.right) / 2 - window.left,
            (control.top + control.bottom) / 2 - window.top};
}

QWidget* FrontWidgetOf(HWND hwnd) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->property("hwnd").value<quintptr>() == reinterpret_cast<quintptr>(hwnd))
            return widget;
    }
    return nullptr;
}

// The window as the window system saves it, read back by Qt.
QImage WindowPng(HWND dialog, const char* name) {
    const auto file = TestRoot() / name;
    EXPECT_TRUE(platform::user::SaveWindowAsPng(dialog, file));
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// Both pictures stay in the test's root (KEEP_TEST_ROOT) for a person to compare.
void ExpectSamePicture(const QImage& shown, const QImage& saved) {
    ASSERT_FALSE(saved.isNull());
    shown.save(QString::fromStdString((TestRoot() / "shown.png").string()));
    EXPECT_EQ(shown.size(), saved.size());
    EXPECT_TRUE(shown == saved) << "the front shows another picture than the window's PNG; "
                                << "both are in " << TestRoot();
}

// Qt on its offscreen platform, with its runtime folder in the test's root.
void UseOffscreenQt() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", TestRoot().c_str(), 1);
}

void UseOffscreenFront() {
    UseOffscreenQt();
    setenv("PLATFORM_FRONT", "qt", 1);
}

// The host application has its QApplication on the test's thread, which also owns the
// windows: the front shows them on it.
class QtFrontOnHostApplication : public ::testing::Test {
protected:
    void SetUp() override {
        UseOffscreenFront();
        application_ = std::make_unique<QApplication>(argc_, argv_);
        dialog_ = ShowDialog();
        Settle();
        widget_ = FrontWidgetOf(dialog_);
        ASSERT_NE(widget_, nullptr);
    }

    void TearDown() override {
        DestroyWindow(dialog_);
        Settle();
    }

    // Until both sides have handled what the other gave them.
    static void Settle() {
        for (int round = 0; round < 3; ++round) {
            DispatchPending();
            QCoreApplication::processEvents();
        }
    }

    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
    HWND dialog_ = nullptr;
    QWidget* widget_ = nullptr;
};

TEST_F(QtFrontOnHostApplication, ShowsTheWindowAtItsPlaceWithItsTitleAndPicture) {
    EXPECT_TRUE(platform::user::ShowsOnDesktop());
    EXPECT_TRUE(widget_->isVisible());
    RECT rect;
    GetWindowRect(dialog_, &rect);
    EXPECT_EQ(widget_->geometry(),
              QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    EXPECT_EQ(widget_->windowTitle(), QString("Front test"));
    ExpectSamePicture(widget_->grab().toImage().convertToFormat(QImage::Format_RGB32),
                      WindowPng(dialog_, "dialog.png"));
}

// The notification area's icon on the desktop's tray, tested at the tray icons the front
// makes (Qt's offscreen platform has no tray to show them in).
std::vector<std::pair<WPARAM, LPARAM>> trayCallbacks;

LRESULT CALLBACK TrayOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 2) {
        trayCallbacks.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(QtFrontOnHostApplication, NotifyIconsShowInTheTrayAndTheirClicksCallBack) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = TrayOwnerProc;
    windowClass.lpszClassName = u"TrayOwner";
    RegisterClassExW(&windowClass);
    const HWND owner = CreateWindowExW(0, u"TrayOwner", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                       nullptr, nullptr);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = 3;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_USER + 2;
    data.hIcon = LoadIconW(nullptr, IDI_WARNING);
    std::u16string(u"Card printer status").copy(data.szTip, 127);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    Settle();

    auto trayIcons = application_->findChildren<QSystemTrayIcon*>();
    ASSERT_EQ(trayIcons.size(), 1);
    QSystemTrayIcon* trayIcon = trayIcons.front();
    EXPECT_EQ(trayIcon->toolTip(), QString("Card printer status"));
    const QImage picture = trayIcon->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);    // a corner, beside the sign, shows through
    EXPECT_EQ(qAlpha(picture.pixel(8, 8)), 255);  // the sign's middle does not

    emit trayIcon->activated(QSystemTrayIcon::Context);
    emit trayIcon->activated(QSystemTrayIcon::DoubleClick);
    Settle();
    EXPECT_EQ(
        trayCallbacks,
        (std::vector<std::pair<WPARAM, LPARAM>>{
            {3, WM_RBUTTONDOWN}, {3, WM_RBUTTONUP}, {3, WM_LBUTTONDBLCLK}, {3, WM_LBUTTONUP}}));

    data.uFlags = NIF_TIP;
    std::u16string(u"Printer ready").copy(data.szTip, 127);
    data.szTip[13] = 0;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
    Settle();
    EXPECT_EQ(trayIcon->toolTip(), QString("Printer ready"));

    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    Settle();
    EXPECT_TRUE(application_->findChildren<QSystemTrayIcon*>().isEmpty());
    DestroyWindow(owner);
}

TEST_F(QtFrontOnHostApplication, PictureFollowsThePaintingOfTheWindow) {
    CheckDlgButton(dialog_, kCheckId, BST_CHECKED);
    SetDlgItemTextW(dialog_, kEditId, u"Changed text");
    Settle();
    ExpectSamePicture(widget_->grab().toImage().convertToFormat(QImage::Format_RGB32),
                      WindowPng(dialog_, "changed.png"));
}

TEST_F(QtFrontOnHostApplication, ClicksInQtReachTheButtonsUnderThem) {
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::NoModifier, CentreInWindow(dialog_, kCheckId));
    Settle();
    EXPECT_EQ(CheckStateOf(FindControl(dialog_, kCheckId)), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(Received(kCheckId, BN_CLICKED));

    QTest::mouseClick(widget_, Qt::LeftButton, Qt::NoModifier, CentreInWindow(dialog_, IDOK));
    Settle();
    EXPECT_TRUE(Received(IDOK, BN_CLICKED));
    EXPECT_FALSE(Received(IDCANCEL, BN_CLICKED));
}

TEST_F(QtFrontOnHostApplication, KeysInQtTypeIntoTheFocusedControl) {
    ASSERT_EQ(GetFocus(), FindControl(dialog_, kEditId));
    QTest::keyClicks(widget_, "Card 42");
    Settle();
    EXPECT_EQ(TextOf(FindControl(dialog_, kEditId)), u"Card 42");
}

// The desktop's close button asks the window, which decides: a dialog answers it as Cancel
// and stays until its program ends it.
TEST_F(QtFrontOnHostApplication, CloseButtonAsksTheWindow) {
    widget_->close();
    Settle();
    EXPECT_TRUE(Received(IDCANCEL, BN_CLICKED));
    EXPECT_TRUE(IsWindow(dialog_));
    EXPECT_TRUE(widget_->isVisible());
}

TEST_F(QtFrontOnHostApplication, MoveOnTheDesktopMovesTheWindow) {
    Log().moves.clear();
    RECT before;
    GetWindowRect(dialog_, &before);
    POINT clientBefore{0, 0};
    ClientToScreen(dialog_, &clientBefore);
    widget_->move(before.left + 40, before.top + 30);
    Settle();
    RECT after;
    GetWindowRect(dialog_, &after);
    EXPECT_EQ(after.left, before.left + 40);
    EXPECT_EQ(after.top, before.top + 30);
    ASSERT_FALSE(Log().moves.empty());
    EXPECT_EQ(Log().moves.back().x, clientBefore.x + 40);
    EXPECT_EQ(Log().moves.back().y, clientBefore.y + 30);
}

TEST_F(QtFrontOnHostApplication, MinimisingOnTheDesktopMinimisesTheWindow) {
    RECT before;
    GetWindowRect(dialog_, &before);
    widget_->showMinimized();
    Settle();
    EXPECT_TRUE(IsIconic(dialog_));
    widget_->showNormal();
    Settle();
    EXPECT_FALSE(IsIconic(dialog_));
    RECT after;
    GetWindowRect(dialog_, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_TRUE(widget_->isVisible());
}

TEST_F(QtFrontOnHostApplication, HidingAndDestroyingFollowTheWindow) {
    ShowWindow(dialog_, SW_HIDE);
    Settle();
    EXPECT_FALSE(widget_->isVisible());
    ShowWindow(dialog_, SW_SHOW);
    Settle();
    EXPECT_TRUE(widget_->isVisible());
    DestroyWindow(dialog_);
    Settle();
    EXPECT_EQ(FrontWidgetOf(dialog_), nullptr);
}

// Runs `work` on the front's own Qt thread and waits for it; `work` must not wait for the
// calling thread.
template <typename Work>
void OnQtThread(Work work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

// Without a host application the front runs Qt on a thread of its own; the window's input
// still reaches it on the thread that made it.
TEST(QtFrontOnItsOwnThread, WindowOfAnotherThreadShowsAndTakesItsClicks) {
    UseOffscreenFront();
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const HWND dialog = ShowDialog();
    ASSERT_TRUE(platform::user::ShowsOnDesktop());
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_NE(QCoreApplication::instance()->thread(), QThread::currentThread());

    QImage shown;
    OnQtThread([&] {
        if (QWidget* widget = FrontWidgetOf(dialog))
            shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    ExpectSamePicture(shown, WindowPng(dialog, "dialog.png"));

    const QPoint ok = CentreInWindow(dialog, IDOK);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [dialog, ok] { QTest::mouseClick(FrontWidgetOf(dialog), Qt::LeftButton, {}, ok); },
        Qt::QueuedConnection);
    // The Qt thread asks this thread where the mouse is (a sent message) while this thread
    // answers its queue; a generous deadline only stops a broken front from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Received(IDOK, BN_CLICKED) && std::chrono::steady_clock::now() < deadline) {
        DispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(Received(IDOK, BN_CLICKED));
    for (const Command& command : Log().commands)
        EXPECT_EQ(command.thread, GetCurrentThreadId());

    // A move on the desktop waits for this thread, which places the window when it reads its
    // queue.
    RECT before;
    GetWindowRect(dialog, &before);
    OnQtThread([dialog, &before] { FrontWidgetOf(dialog)->move(before.left + 25, before.top); });
    DispatchPending();
    RECT after;
    GetWindowRect(dialog, &after);
    EXPECT_EQ(after.left, before.left + 25);
    DestroyWindow(dialog);
}

bool FrontModuleLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("platform_qt_front.so") != std::string::npos)
            return true;
    }
    return false;
}

struct FrontSetting {
    const char* name;
    const char* front;    // PLATFORM_FRONT, null for unset
    const char* display;  // DISPLAY, null for unset
    bool shown;
};

void PrintTo(const FrontSetting& setting, std::ostream* out) {
    *out << setting.name;
}

class FrontSettings : public ::testing::TestWithParam<FrontSetting> {};

// The front loads only when asked for or when a display is there, and never when the setting
// says "none"; headless, shown windows load nothing.
TEST_P(FrontSettings, DecideWhetherWindowsShowOnTheDesktop) {
    const FrontSetting& setting = GetParam();
    UseOffscreenQt();
    unsetenv("WAYLAND_DISPLAY");
    setting.front ? setenv("PLATFORM_FRONT", setting.front, 1) : unsetenv("PLATFORM_FRONT");
    setting.display ? setenv("DISPLAY", setting.display, 1) : unsetenv("DISPLAY");
    const HWND dialog = ShowDialog();
    EXPECT_EQ(platform::user::ShowsOnDesktop(), setting.shown);
    EXPECT_EQ(FrontModuleLoaded(), setting.shown);
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(QtFront, FrontSettings,
                         ::testing::Values(FrontSetting{"AskedFor", "qt", nullptr, true},
                                           FrontSetting{"Display", nullptr, ":97", true},
                                           FrontSetting{"Headless", nullptr, nullptr, false},
                                           FrontSetting{"RefusedWithDisplay", "none", ":97", false},
                                           FrontSetting{"UnknownSetting", "desktop", ":97", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
