#include <gmock/gmock.h>

#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace {

std::vector<UINT> Without(std::vector<UINT> messages, std::initializer_list<UINT> noise) {
    std::erase_if(messages,
                  [&](UINT m) { return std::find(noise.begin(), noise.end(), m) != noise.end(); });
    return messages;
}

TEST(WindowLifecycle, CreateSendsCreationMessagesInTheSystemsOrder) {
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    ASSERT_TRUE(hwnd);
    const auto order =
        Without(MessagesOf(hwnd), {WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_WINDOWPOSCHANGING,
                                   WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                   WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_GETICON, WM_SETTEXT});
    EXPECT_THAT(order, ElementsAre(WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW));
}

TEST(WindowLifecycle, DestroyReachesParentThenChildrenAndEndsWithNcDestroy) {
    RegisterRecorder();
    const HWND parent = MakeRecorder(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    const HWND child = MakeRecorder(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, 7);
    Journal().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> ends;
    for (const Received& r : Journal()) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            ends.emplace_back(r.hwnd, r.message);
    }
    EXPECT_THAT(ends, ElementsAre(std::pair{parent, WM_DESTROY}, std::pair{child, WM_DESTROY},
                                  std::pair{child, WM_NCDESTROY}, std::pair{parent, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST(WindowLifecycle, AChildNotifiesItsParentOfCreation) {
    RegisterRecorder();
    const HWND parent = MakeRecorder(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    Journal().clear();
    const HWND child = MakeRecorder(WS_CHILD, 0, 0, 50, 20, parent, 12);
    ASSERT_TRUE(child);
    bool notified = false;
    for (const Received& r : Journal()) {
        if (r.hwnd == parent && r.message == WM_PARENTNOTIFY)
            notified = LOWORD(r.wParam) == WM_CREATE && HIWORD(r.wParam) == 12 &&
                       reinterpret_cast<HWND>(r.lParam) == child;
    }
    EXPECT_TRUE(notified);
    EXPECT_EQ(GetDlgItem(parent, 12), child);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), parent);
    EXPECT_EQ(GetAncestor(parent, GA_PARENT), GetDesktopWindow());
}

TEST(WindowLifecycle, CreationRefusedByWmCreateGivesNoWindow) {
    static bool refuse = true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE && refuse)
            return -1;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    windowClass.lpszClassName = u"Refuser";
    ASSERT_TRUE(RegisterClassExW(&windowClass));
    EXPECT_EQ(CreateWindowExW(0, u"Refuser", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(FindWindowW(u"Refuser", nullptr), nullptr);
}

TEST(WindowLifecycle, BadHandlesAndUnknownClassesFailWithTheDocumentedErrors) {
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(hwnd);
    SetLastError(0);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_FALSE(GetWindowRect(hwnd, nullptr));
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(CreateWindowExW(0, u"Recorder", u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    WNDCLASSEXW again{};
    again.cbSize = sizeof again;
    again.lpfnWndProc = DefWindowProcW;
    again.lpszClassName = u"recorder";
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

WNDPROC originalProc;
std::vector<UINT> seenBySubclass;

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seenBySubclass.push_back(message);
    return CallWindowProcW(originalProc, hwnd, message, wParam, lParam);
}

TEST(WindowLifecycle, ASubclassedWindowSeesEveryMessageBeforeItsClassProcedure) {
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_POPUP, 0, 0, 50, 50);
    originalProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    Journal().clear();
    SendMessageW(hwnd, WM_USER + 5, 1, 2);
    PostMessageW(hwnd, WM_USER + 6, 3, 4);
    SetWindowTextW(hwnd, u"new title");
    ShowWindow(hwnd, SW_SHOW);
    DispatchPending();
    DestroyWindow(hwnd);
    std::vector<UINT> byClass;
    for (const Received& r : Journal())
        byClass.push_back(r.message);
    EXPECT_EQ(seenBySubclass, byClass);
    EXPECT_THAT(seenBySubclass, IsSupersetOf({WM_USER + 5, WM_USER + 6, WM_SETTEXT, WM_SHOWWINDOW,
                                              WM_DESTROY, WM_NCDESTROY}));
}

TEST(WindowLifecycle, LongValuesAndExtraBytesKeepWhatIsStored) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.cbWndExtra = 16;
    windowClass.cbClsExtra = 8;
    windowClass.lpszClassName = u"Extra";
    ASSERT_TRUE(RegisterClassExW(&windowClass));
    const HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, u"Extra", u"", WS_POPUP, 0, 0, 10, 10,
                                      nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, 0x1234567890), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 0x1234567890);
    EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 99);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, 12), 0);  // reaches past the extra bytes
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    SetClassLongPtrW(hwnd, GCL_STYLE, CS_DBLCLKS);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), static_cast<ULONG_PTR>(CS_DBLCLKS));
    EXPECT_FALSE(UnregisterClassW(u"Extra", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
}

TEST(WindowLifecycle, RectanglesFollowTheFrameOfTheStyles) {
    RegisterRecorder();
    const HWND hwnd = MakeRecorder(WS_CAPTION | WS_SYSMENU | WS_POPUP, 100, 50, 300, 200);
    RECT window;
    RECT client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, WS_CAPTION | WS_SYSMENU | WS_POPUP, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, window.right - window.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, window.bottom - window.top);
    // A fixed frame of SM_CXFIXEDFRAME and a caption of SM_CYCAPTION.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 100 + GetSystemMetrics(SM_CXFIXEDFRAME));
    EXPECT_EQ(origin.y, 50 + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION));
    const HWND child = MakeRecorder(WS_CHILD | WS_VISIBLE, 5, 6, 20, 10, hwnd);
    POINT point{1, 1};
    MapWindowPoints(child, hwnd, &point, 1);
    EXPECT_EQ(point.x, 6);
    EXPECT_EQ(point.y, 7);
}

}  // namespace
