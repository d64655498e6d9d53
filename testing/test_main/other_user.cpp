#include "other_user.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <windows.h>

#include "temp_root.h"

namespace testing_support {

void OpenRootToEveryUser() {
    for (const char16_t* directory :
         {u"C:\\", u"C:\\Windows", u"C:\\Windows\\system32", u"C:\\Windows\\system32\\spool",
          u"C:\\Windows\\system32\\spool\\PRINTERS"}) {
        CreateDirectoryW(directory, nullptr);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestRoot())) {
        chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    }
    chmod(TestRoot().c_str(), 0777);
}

int RunAsOtherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

}  // namespace testing_support
