// Acting as another user in tests: a child process that gives up root for an unprivileged user
// (it needs the tests to run as root). Such a user reaches a test's root through its spooler
// service (spooler_service.h).
#pragma once

#include <sys/types.h>

#include <functional>

namespace testing_support {

constexpr uid_t kOtherUser = 65534;  // nobody

// Runs `body` in a forked child as kOtherUser; the child's exit code is `body`'s answer,
// 100 when the user could not be changed, 200 when the child did not exit normally.
int RunAsOtherUser(const std::function<int()>& body);

}  // namespace testing_support
