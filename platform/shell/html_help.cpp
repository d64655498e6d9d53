// HtmlHelpW: a help file is opened with the desktop's opener, which takes a file but not a
// topic inside it; the topic named is therefore not passed on.
#include <htmlhelp.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <platform_extensions.h>
#include <windows.h>

#include "shell/desktop_opener.h"

namespace fs = std::filesystem;

namespace {

constexpr WCHAR kHelpWindowClass[] = u"HH Parent";

// "x.chm::/topic.htm>window" names the file "x.chm".
std::u16string HelpFileOf(std::u16string_view name) {
    return std::u16string(name.substr(0, std::min(name.find(u"::"), name.find(u'>'))));
}

std::optional<std::string> InstalledFile(std::u16string_view name) {
    const std::optional<fs::path> host = platform::HostPath(HelpFileOf(name));
    std::error_code error;
    if (!host || !fs::is_regular_file(*host, error))
        return std::nullopt;
    return fs::absolute(*host, error).string();
}

// The window that stands for the help viewer, which runs as a program of its own: a
// message-only window of the process, made again when its thread has ended.
HWND HelpWindow() {
    static std::mutex lock;
    static HWND window = nullptr;
    std::lock_guard guard(lock);
    if (window && IsWindow(window))
        return window;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = kHelpWindowClass;
    RegisterClassExW(&windowClass);
    window = CreateWindowExW(0, kHelpWindowClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             nullptr, nullptr);
    return window;
}

}  // namespace

HWND HtmlHelpW(HWND, LPCWSTR file, UINT command, DWORD_PTR) {
    if (command != HH_DISPLAY_TOPIC || !file)
        return nullptr;
    const std::optional<std::string> helpFile = InstalledFile(file);
    if (!helpFile || !platform::shell::OpenOnDesktop(*helpFile))
        return nullptr;
    return HelpWindow();
}
