#include "window_test_support.h"

#include <algorithm>

namespace user_tests {
namespace {

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Journal().push_back({hwnd, message, wParam, lParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<Received>& Journal() {
    static std::vector<Received> journal;
    return journal;
}

std::vector<UINT> MessagesOf(HWND hwnd) {
    std::vector<UINT> messages;
    for (const Received& r : Journal()) {
        if (r.hwnd == hwnd)
            messages.push_back(r.message);
    }
    return messages;
}

void RegisterRecorder(HBRUSH background, UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = RecorderProc;
    windowClass.hbrBackground = background;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = u"Recorder";
    RegisterClassExW(&windowClass);
}

void RegisterParentClass(LPCWSTR name, WNDPROC proc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND MakeRecorder(DWORD style, int x, int y, int width, int height, HWND parent, int id) {
    return CreateWindowExW(0, u"Recorder", u"recorder", style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

std::vector<Notification> NotificationsOf(HWND parent) {
    std::vector<Notification> notifications;
    for (const Received& r : Journal()) {
        if (r.hwnd == parent && r.message == WM_COMMAND && r.lParam)
            notifications.push_back({LOWORD(r.wParam), HIWORD(r.wParam)});
    }
    return notifications;
}

COLORREF PixelAt(HWND hwnd, int x, int y) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    const HDC window = GetDC(hwnd);
    BitBlt(memory, 0, 0, 1, 1, window, x, y, SRCCOPY);
    ReleaseDC(hwnd, window);
    const DWORD pixel = *static_cast<DWORD*>(bits);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace user_tests
