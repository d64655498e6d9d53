// Child processes in tests: a forked child that runs a body and ends with its answer as the
// exit code.
#pragma once

#include <sys/types.h>

#include <functional>

namespace testing_support {

pid_t StartChild(const std::function<int()>& body);
// Waits for the child: its exit code, or 128 + the signal that ended it.
int ExitCodeOf(pid_t child);

}  // namespace testing_support
