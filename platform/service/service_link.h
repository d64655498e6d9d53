// Where the spooler engine of this process's root runs: in this process when it hosts the
// engine (the spooler service) or when the root is private to its user, else in the spooler
// service of the root, reached over the root's socket.
#pragma once

#include <filesystem>

namespace platform::service {

// The service's socket: "spoolsvc.socket" in the root.
std::filesystem::path ServiceSocketPath();
// True when a service answers on the root's socket.
bool ServiceAnswers();
// Marks this process as the one that runs the engine of its root.
void HostEngineInThisProcess();
bool HostsEngine();
// True when the engine runs in this process: it hosts the engine, or the root is missing (the
// layer makes it private) or belongs to this process's user with no rights for anyone else.
bool EngineRunsInThisProcess();

}  // namespace platform::service
