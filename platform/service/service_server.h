// The spooler service's side of the root's socket: it accepts clients, knows each by the
// credentials of its socket (SO_PEERCRED), keeps one session per client process and serves
// each connection's requests on a thread of its own.
#pragma once

#include <string>

namespace platform::service {

// Listens on the root's socket, replacing one that a service before left behind; the reason
// when it cannot. The caller holds the root's service lock, so no other service listens.
bool ListenOnRoot(std::string& failure);
// Serves clients until StopServing; then calls `stopEngine` (which ends the requests still
// being served, such as waits) and returns when every connection has ended and every client's
// session with it.
void ServeClients(void (*stopEngine)());
// Makes ServeClients end: no more clients, open connections closed. Safe in a signal handler.
void StopServing();

}  // namespace platform::service
