#include "shell/desktop_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>
#include <vector>

#include <platform_test_controls.h>
#include <windows.h>

extern char** environ;

namespace platform::shell {
namespace {

constexpr char kOpener[] = "xdg-open";

std::mutex& OpenerLock() {
    static std::mutex lock;
    return lock;
}

DesktopOpener& Replacement() {
    static DesktopOpener opener;
    return opener;
}

bool Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        OutputDebugStringA("shell: the desktop's opener (xdg-open) cannot start\n");
        return false;
    }
    // The opener hands the target on and ends; its exit is collected so it leaves no zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool OpenOnDesktop(const std::string& target) {
    const std::vector<std::string> arguments{kOpener, target};
    DesktopOpener replacement;
    {
        std::lock_guard lock(OpenerLock());
        replacement = Replacement();
    }
    return replacement ? replacement(arguments) : Spawn(arguments);
}

void SetDesktopOpener(DesktopOpener opener) {
    std::lock_guard lock(OpenerLock());
    Replacement() = std::move(opener);
}

}  // namespace platform::shell
