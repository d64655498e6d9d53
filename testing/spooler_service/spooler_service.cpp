#include "spooler_service.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <platform_service_host.h>

#include "temp_root.h"

namespace testing_support {
namespace {

constexpr auto kStartPatience = std::chrono::seconds(20);

}  // namespace

SpoolerService::SpoolerService() {
    Start();
}

SpoolerService::~SpoolerService() {
    if (Runs())
        Stop();
}

void SpoolerService::Start() {
    ASSERT_FALSE(Runs());
    pid_ = fork();
    if (pid_ == 0) {
        execl(SPOOLSVC_PATH, "spoolsvc", "--root", TestRoot().c_str(), nullptr);
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartPatience;
    while (!platform::service::SpoolerServiceAnswers()) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            FAIL() << "spoolsvc ended at start, status " << status;
        }
        if (std::chrono::steady_clock::now() > deadline)
            FAIL() << "spoolsvc does not answer";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void SpoolerService::Stop() {
    End(SIGTERM);
}

void SpoolerService::Kill() {
    End(SIGKILL);
}

void SpoolerService::End(int signal) {
    ASSERT_TRUE(Runs());
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    chmod(TestRoot().c_str(), 0700);  // the test's own process runs the engine again
    if (signal == SIGTERM) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

}  // namespace testing_support
