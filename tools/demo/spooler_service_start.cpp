#include "spooler_service_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <platform_extensions.h>
#include <platform_service_host.h>

namespace demo {
namespace {

// spoolsvc --root <root> --detach: it returns once the service serves.
bool StartService() {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "spoolsvc";
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), "spoolsvc", "--root", platform::RootDirectory().c_str(), "--detach",
              nullptr);
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

bool EnsureSpoolerService(std::ostream& out) {
    if (platform::service::SpoolerServiceAnswers()) {
        out << "The spooler service of " << platform::RootDirectory().string() << " is running.\n";
        return true;
    }
    out << "No spooler service serves " << platform::RootDirectory().string() << "; starting one:\n"
        << std::flush;
    return StartService();
}

}  // namespace demo
