// The spooler service's entry points, for the service program (spoolsvc) and the programs and
// tests that start it: the service is the one process that runs the spooler engine of a root
// shared between users and serves the root's clients over the root's socket.
#pragma once

#include <filesystem>
#include <string>

namespace platform::service {

// The socket of the root's service: "spoolsvc.socket" in the root (RootDirectory).
std::filesystem::path SpoolerServiceSocket();
// True when a spooler service answers on the root's socket.
bool SpoolerServiceAnswers();

// Makes this process the spooler service of the root: the root must belong to this process's
// user (it is made when missing) and is kept traversable but not readable by others, the
// spool folder and the registry private, the driver folder readable by all; then it takes the
// root's service lock, listens on the socket and sends the queues left from before. False with
// the reason, for people, when it cannot.
bool StartSpoolerService(std::string& failure);
// Serves the root's clients until StopSpoolerService, then stops the engine: jobs being sent go
// back into their queues.
void RunSpoolerService();
// Ends RunSpoolerService; safe in a signal handler and from any thread.
void StopSpoolerService();

}  // namespace platform::service
