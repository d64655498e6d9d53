// The spooler service of the test's root, run as the program of its own that it is
// (spoolsvc), for tests of what users may do through it. The tests run as root, and so does the
// service they start: its clients are root and another user (other_user.h).
#pragma once

#include <sys/types.h>

namespace testing_support {

class SpoolerService {
public:
    // Starts the service (a test failure when it does not come to serve).
    SpoolerService();
    // Stops it, if it runs. Once it stops, the root is private to the test again (mode 0700) and
    // the test's own process runs the engine.
    ~SpoolerService();
    SpoolerService(const SpoolerService&) = delete;
    SpoolerService& operator=(const SpoolerService&) = delete;

    void Start();
    // Stops it as its systemd unit or a person would (SIGTERM), and waits for its end.
    void Stop();
    // Kills it (SIGKILL), as a crash would.
    void Kill();
    bool Runs() const { return pid_ > 0; }

private:
    void End(int signal);

    pid_t pid_ = -1;
};

}  // namespace testing_support
