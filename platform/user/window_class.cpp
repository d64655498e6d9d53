#include "user/window_class.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <platform_extensions.h>

#include "user/window.h"

namespace platform::user {
namespace {

struct ClassTable {
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

bool SameName(const std::u16string& name, LPCWSTR other) {
    return _wcsicmp(name.c_str(), other) == 0;
}

bool Matches(const WindowClass& windowClass, LPCWSTR name) {
    if (IS_INTRESOURCE(name))
        return windowClass.atom == LOWORD(reinterpret_cast<ULONG_PTR>(name));
    return SameName(windowClass.name, name);
}

std::shared_ptr<WindowClass> MakeClass(const WNDCLASSEXW& w, bool system) {
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = std::u16string(WideView(w.lpszClassName));
    windowClass->style = w.style;
    windowClass->proc = w.lpfnWndProc;
    windowClass->classExtra = w.cbClsExtra;
    windowClass->windowExtra = w.cbWndExtra;
    windowClass->instance = w.hInstance;
    windowClass->icon = w.hIcon;
    windowClass->iconSmall = w.hIconSm;
    windowClass->cursor = w.hCursor;
    windowClass->background = w.hbrBackground;
    windowClass->extra.resize(static_cast<size_t>(w.cbClsExtra));
    windowClass->system = system;
    return windowClass;
}

bool HasWindows(const std::shared_ptr<WindowClass>& windowClass) {
    for (HWND hwnd : AllWindows()) {
        const auto window = PeekWindowObject(hwnd);
        if (window && window->windowClass == windowClass)
            return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<WindowClass> FindWindowClass(LPCWSTR name, HINSTANCE instance) {
    RegisterSystemClasses();
    std::lock_guard lock(WindowLock());
    std::shared_ptr<WindowClass> global;
    for (const auto& windowClass : Classes().classes) {
        if (!Matches(*windowClass, name))
            continue;
        if (!windowClass->system && windowClass->instance == instance &&
            !(windowClass->style & CS_GLOBALCLASS))
            return windowClass;
        if (!global && (windowClass->system || (windowClass->style & CS_GLOBALCLASS) || !instance ||
                        !windowClass->instance))
            global = windowClass;
    }
    if (!global)
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return global;
}

void RegisterSystemClass(const WNDCLASSEXW& windowClass) {
    std::lock_guard lock(WindowLock());
    ClassTable& table = Classes();
    auto added = MakeClass(windowClass, true);
    added->atom = table.nextAtom++;
    table.classes.push_back(std::move(added));
}

}  // namespace platform::user

using namespace platform::user;

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
        windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0 ||
        windowClass->cbClsExtra > 40 * 1024 || windowClass->cbWndExtra > 40 * 1024 ||
        !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !*windowClass->lpszClassName)
        return platform::Fail<ATOM>(ERROR_INVALID_PARAMETER);
    RegisterSystemClasses();
    std::lock_guard lock(WindowLock());
    ClassTable& table = Classes();
    for (const auto& existing : table.classes) {
        if (!existing->system && existing->instance == windowClass->hInstance &&
            SameName(existing->name, windowClass->lpszClassName))
            return platform::Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS);
    }
    auto added = MakeClass(*windowClass, false);
    added->atom = table.nextAtom++;
    const ATOM atom = added->atom;
    table.classes.push_back(std::move(added));
    return atom;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass)
        return platform::Fail<ATOM>(ERROR_INVALID_PARAMETER);
    const WNDCLASSEXW extended{
        sizeof(WNDCLASSEXW),       windowClass->style,         windowClass->lpfnWndProc,
        windowClass->cbClsExtra,   windowClass->cbWndExtra,    windowClass->hInstance,
        windowClass->hIcon,        windowClass->hCursor,       windowClass->hbrBackground,
        windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
    return RegisterClassExW(&extended);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    if (!className)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(WindowLock());
    auto& classes = Classes().classes;
    const auto found = std::find_if(classes.begin(), classes.end(), [&](const auto& c) {
        return !c->system && c->instance == instance && Matches(*c, className);
    });
    if (found == classes.end())
        return platform::Fail(ERROR_CLASS_DOES_NOT_EXIST);
    if (HasWindows(*found))
        return platform::Fail(ERROR_CLASS_HAS_WINDOWS);
    classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass) {
    if (!className || !windowClass)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    const auto found = FindWindowClass(className, instance);
    if (!found)
        return platform::Fail(ERROR_CLASS_DOES_NOT_EXIST);
    *windowClass = {sizeof(WNDCLASSEXW), found->style,    found->proc, found->classExtra,
                    found->windowExtra,  found->instance, found->icon, found->cursor,
                    found->background,   nullptr,         className,   found->iconSmall};
    return found->atom;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    std::lock_guard lock(WindowLock());
    const WindowClass& c = *window->windowClass;
    if (index >= 0) {
        if (static_cast<size_t>(index) + sizeof(ULONG_PTR) > c.extra.size())
            return platform::Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
        ULONG_PTR value;
        std::memcpy(&value, c.extra.data() + index, sizeof value);
        return value;
    }
    switch (index) {
        case GCL_STYLE:
            return c.style;
        case GCLP_WNDPROC:
            return reinterpret_cast<ULONG_PTR>(c.proc);
        case GCL_CBWNDEXTRA:
            return static_cast<ULONG_PTR>(c.windowExtra);
        case GCL_CBCLSEXTRA:
            return static_cast<ULONG_PTR>(c.classExtra);
        case GCLP_HBRBACKGROUND:
            return reinterpret_cast<ULONG_PTR>(c.background);
        case GCLP_HCURSOR:
            return reinterpret_cast<ULONG_PTR>(c.cursor);
        case GCLP_HICON:
            return reinterpret_cast<ULONG_PTR>(c.icon);
        case GCLP_HICONSM:
            return reinterpret_cast<ULONG_PTR>(c.iconSmall);
        case GCLP_HMODULE:
            return reinterpret_cast<ULONG_PTR>(c.instance);
        case GCW_ATOM:
            return c.atom;
        default:
            return platform::Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
    }
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    const ULONG_PTR previous = GetClassLongPtrW(hwnd, index);
    const auto window = FindWindowObject(hwnd);
    if (!window)
        return 0;
    std::lock_guard lock(WindowLock());
    WindowClass& c = *window->windowClass;
    if (index >= 0) {
        if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c.extra.size())
            return 0;
        std::memcpy(c.extra.data() + index, &value, sizeof value);
        return previous;
    }
    switch (index) {
        case GCL_STYLE:
            c.style = static_cast<UINT>(value);
            break;
        case GCLP_WNDPROC:
            c.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCLP_HBRBACKGROUND:
            c.background = reinterpret_cast<HBRUSH>(value);
            break;
        case GCLP_HCURSOR:
            c.cursor = reinterpret_cast<HCURSOR>(value);
            break;
        case GCLP_HICON:
            c.icon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_HICONSM:
            c.iconSmall = reinterpret_cast<HICON>(value);
            break;
        default:
            return platform::Fail<ULONG_PTR>(ERROR_INVALID_INDEX);
    }
    return previous;
}

DWORD GetClassLongW(HWND hwnd, int index) {
    return static_cast<DWORD>(GetClassLongPtrW(hwnd, index));
}
