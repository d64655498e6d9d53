// Acting as another user in tests: the test root opened to every user, and a child process
// that gives up root for an unprivileged user. Both need the tests to run as root.
#pragma once

#include <sys/types.h>

#include <functional>

namespace testing_support {

constexpr uid_t kOtherUser = 65534;  // nobody

// Makes the root's system folders and every file below the root usable by every user, as on
// a machine whose users share one root.
void OpenRootToEveryUser();
// Runs `body` in a forked child as kOtherUser; the child's exit code is `body`'s answer,
// 100 when the user could not be changed, 200 when the child did not exit normally.
int RunAsOtherUser(const std::function<int()>& body);

}  // namespace testing_support
