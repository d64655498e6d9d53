#include "spooler/writer_process.h"

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace platform::spooler {
namespace {

// Field 22 of /proc/<pid>/stat, counted after the command name, which may hold blanks.
std::optional<ULONGLONG> StartTimeOf(DWORD pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    const size_t commandEnd = line.rfind(')');
    if (commandEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(commandEnd + 1));
    std::string field;
    for (int number = 3; number < 22; ++number)
        fields >> field;
    ULONGLONG start = 0;
    if (!(fields >> start))
        return std::nullopt;
    return start;
}

}  // namespace

WriterProcess CurrentWriter() {
    const DWORD pid = static_cast<DWORD>(getpid());
    return {pid, StartTimeOf(pid).value_or(0)};
}

bool IsRunning(const WriterProcess& writer) {
    const auto start = StartTimeOf(writer.pid);
    return start.has_value() && *start == writer.startTime;
}

}  // namespace platform::spooler
