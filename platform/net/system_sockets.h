// The system's side of the sockets: IPv4 stream sockets on file descriptors, with waits
// measured on the layer's clock. Kept apart from winsock2.h, whose names are the system's too.
// Failures are errno values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

namespace platform::net {

// An errno value, or 0.
using SystemError = int;

// A new IPv4 stream socket's descriptor, or -1 with `error`.
int OpenStreamSocket(SystemError& error);
// Starts connecting without waiting; EINPROGRESS when the connection is on its way.
SystemError StartConnect(int fd, uint32_t addressNetworkOrder, uint16_t portNetworkOrder);
// The outcome of a connection started before (SO_ERROR).
SystemError PendingError(int fd);
SystemError Shutdown(int fd, int how);

// Bytes sent or received (0: the peer closed), or -1 with `error`; ETIMEDOUT when `timeoutMs`
// (0: no limit) passed on the layer's clock, EWOULDBLOCK at once when `wait` is false.
long SendSome(int fd, const char* bytes, size_t length, DWORD timeoutMs, bool wait,
              SystemError& error);
long ReceiveSome(int fd, char* bytes, size_t length, DWORD timeoutMs, bool wait,
                 SystemError& error);

struct Readiness {
    int fd = -1;
    bool wantRead = false;
    bool wantWrite = false;
    // Found.
    bool readable = false;
    bool writable = false;
    bool error = false;
    bool hangup = false;
};
// Waits until one of the asked states holds or `timeoutMs` (INFINITE: no limit) passed on the
// layer's clock; the number of descriptors found ready.
int WaitForReadiness(std::vector<Readiness>& sockets, DWORD timeoutMs);

enum class LookupError { kNone, kNotFound, kTryAgain, kFailed };
// The IPv4 addresses of a name (network order); none with `error` set when the lookup fails.
std::vector<uint32_t> ResolveIPv4(const char* name, LookupError& error);
// A dotted IPv4 address (also the short forms a.b.c, a.b, a), or nothing.
bool ParseIPv4(const char* text, uint32_t& addressNetworkOrder);

}  // namespace platform::net
