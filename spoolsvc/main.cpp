// spoolsvc: the spooler service of a root. It is the one process that runs the spooler engine
// of a root shared between users (printers, forms, jobs, despooling, driver events) and serves
// the root's clients over the root's socket. It runs in the foreground, for a person or under
// systemd, until SIGTERM or SIGINT; --detach starts it in the background and returns once it
// serves.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <platform_extensions.h>
#include <platform_service_host.h>

#include "systemd_notify.h"

namespace {

struct Options {
    std::filesystem::path root;  // empty: the layer's setting
    bool detach = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            options.root = std::filesystem::absolute(argv[++i]);
        } else if (arg == "--detach") {
            options.detach = true;
        } else {
            return false;
        }
    }
    return true;
}

// Forks the service into the background with its output in <root>/spoolsvc.log. The caller
// returns in the service; the program's first process exits once the service serves (0) or
// failed to start (1).
int Detach(int& readyPipe) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return 1;
    const pid_t service = fork();
    if (service < 0)
        return 1;
    if (service > 0) {
        close(ready[1]);
        char started = 0;
        const bool serves = read(ready[0], &started, 1) == 1;
        if (serves) {
            std::printf("spoolsvc: serving %s (pid %d)\n", platform::RootDirectory().c_str(),
                        service);
        } else {
            waitpid(service, nullptr, 0);
        }
        std::exit(serves ? 0 : 1);
    }
    close(ready[0]);
    readyPipe = ready[1];
    setsid();
    return 0;
}

void LogToFile() {
    const std::filesystem::path log = platform::RootDirectory() / "spoolsvc.log";
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
}

void WaitForStopSignal(sigset_t signals) {
    int signal = 0;
    sigwait(&signals, &signal);
    platform::service::StopSpoolerService();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: spoolsvc [--root DIR] [--detach]\n");
        return 2;
    }
    if (!options.root.empty())
        platform::SetRootDirectory(options.root);
    setenv("PLATFORM_DEBUG_OUTPUT", "1", 1);  // the engine's debug lines go to the log
    int readyPipe = -1;
    if (options.detach && Detach(readyPipe) != 0) {
        std::fprintf(stderr, "spoolsvc: cannot start in the background\n");
        return 1;
    }
    // Every thread of the service leaves the stop signals to the one that waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string failure;
    if (!platform::service::StartSpoolerService(failure)) {
        std::fprintf(stderr, "spoolsvc: %s\n", failure.c_str());
        return 1;
    }
    if (options.detach)
        LogToFile();
    std::fprintf(stderr, "spoolsvc: serving %s at %s (pid %d)\n", platform::RootDirectory().c_str(),
                 platform::service::SpoolerServiceSocket().c_str(), getpid());
    NotifySystemdReady();
    if (readyPipe >= 0) {
        (void)!write(readyPipe, "1", 1);
        close(readyPipe);
    }
    std::thread stopper(WaitForStopSignal, stopSignals);
    platform::service::RunSpoolerService();
    pthread_kill(stopper.native_handle(), SIGTERM);  // when the service ended by itself
    stopper.join();
    std::fprintf(stderr, "spoolsvc: stopped\n");
    return 0;
}
