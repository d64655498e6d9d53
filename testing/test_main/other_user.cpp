#include "other_user.h"

#include <grp.h>
#include <unistd.h>

#include "child_process.h"

namespace testing_support {

int RunAsOtherUser(const std::function<int()>& body) {
    const int exitCode = ExitCodeOf(StartChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)
            return 100;
        return body();
    }));
    return exitCode < 128 ? exitCode : 200;
}

}  // namespace testing_support
