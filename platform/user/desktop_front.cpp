/*
 * Decides once per process whether a desktop front is wanted, from PLATFORM_FRONT or a display
 * variable. If it is, loads a shared object found beside this layer's own file and calls its entry
 * point to get a window observer. A front that starts is installed with SetWindowObserver. Loading
 * runs under a once flag, so later calls only report the stored outcome. Failures go to the debug
 * output and leave windows headless.
 */
#include "user/desktop_front.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include <platform_test_controls.h>
#include <windows.h>

#include "user/window_events.h"

namespace platform::user {
namespace {

constexpr char kFrontFile[] = "platform_qt_front.so";
constexpr char kFrontEntry[] = "PlatformStartQtFront";
using FrontEntry = WindowObserver* (*)();

void Note(const std::string& line) {
    OutputDebugStringA(("user: " + line + "\n").c_str());
}

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    // An empty value counts as unset, so a DISPLAY set to nothing does not ask for a front.
    return value && *value;
}

// PLATFORM_FRONT "qt" asks for the front, "none" keeps every window headless; without it a
// display (DISPLAY, WAYLAND_DISPLAY) asks for it.
bool FrontWanted() {
    const char* setting = std::getenv("PLATFORM_FRONT");
    if (!setting || !*setting)
        return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
    const std::string value = setting;
    if (value == "qt")
        return true;
    if (value != "none")
        Note("PLATFORM_FRONT \"" + value + "\" is neither \"qt\" nor \"none\"; no front");
    return false;
}

// The front lives beside the layer's own shared object.
std::filesystem::path FrontPath() {
    Dl_info info{};
    // dladdr on a function of this library names the file it was loaded from; when that fails, the
    // bare file name goes to dlopen, which then searches its usual paths.
    if (dladdr(reinterpret_cast<void*>(&StartDesktopFront), &info) == 0 || !info.dli_fname)
        return kFrontFile;
    return std::filesystem::path(info.dli_fname).parent_path() / kFrontFile;
}

WindowObserver* LoadFront() {
    const std::filesystem::path file = FrontPath();
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        Note(std::string("cannot load the desktop front: ") + dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<FrontEntry>(dlsym(module, kFrontEntry));
    // A missing entry point and an entry that returns null both end as no front.
    WindowObserver* front = entry ? entry() : nullptr;
    if (!front)
        Note("the desktop front did not start; windows stay headless");
    return front;  // the module stays loaded: the toolkit cannot be unloaded
}

}  // namespace

bool StartDesktopFront() {
    static std::once_flag once;
    static bool running = false;
    // call_once makes the check and the load happen once even when several threads show windows
    // together; a front that failed to start is not tried again.
    std::call_once(once, [] {
        if (!FrontWanted())
            return;
        if (WindowObserver* front = LoadFront()) {
            SetWindowObserver(front);
            running = true;
        }
    });
    return running;
}

bool ShowsOnDesktop() {
    return StartDesktopFront();
}

}  // namespace platform::user
