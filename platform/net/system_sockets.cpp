#include "net/system_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <platform_test_controls.h>

namespace platform::net {
namespace {

// Under virtual time a wait looks at its sockets and at the clock this often.
constexpr int kVirtualSliceMs = 5;

// poll() until a descriptor is ready or `timeoutMs` passed on the layer's clock: the count of
// ready descriptors, 0 on time-out, -1 with errno.
int PollOnClock(pollfd* fds, nfds_t count, DWORD timeoutMs) {
    const bool limited = timeoutMs != INFINITE;
    const ULONGLONG deadline = GetTickCount64() + (limited ? timeoutMs : 0);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (limited && now >= deadline)
            return poll(fds, count, 0);
        int slice = limited ? static_cast<int>(deadline - now) : -1;
        if (platform::IsVirtualClock())
            slice = kVirtualSliceMs;
        const int ready = poll(fds, count, slice);
        if (ready != 0 && !(ready < 0 && errno == EINTR))
            return ready;
    }
}

// One transfer with the socket's own blocking rule: tries at once, then waits for the socket.
template <typename Transfer>
long TransferOnClock(int fd, short event, DWORD timeoutMs, bool wait, SystemError& error,
                     const Transfer& transfer) {
    for (;;) {
        const ssize_t done = transfer();
        if (done >= 0)
            return static_cast<long>(done);
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait) {
            error = errno;
            return -1;
        }
        pollfd socket{fd, event, 0};
        const int ready = PollOnClock(&socket, 1, timeoutMs == 0 ? INFINITE : timeoutMs);
        if (ready == 0) {
            error = ETIMEDOUT;
            return -1;
        }
        if (ready < 0) {
            error = errno;
            return -1;
        }
    }
}

}  // namespace

int OpenStreamSocket(SystemError& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        error = errno;
    return fd;
}

SystemError StartConnect(int fd, uint32_t addressNetworkOrder, uint16_t portNetworkOrder) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = portNetworkOrder;
    peer.sin_addr.s_addr = addressNetworkOrder;
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0 ? 0 : errno;
}

SystemError PendingError(int fd) {
    int pending = 0;
    socklen_t size = sizeof(pending);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &size) != 0)
        return errno;
    return pending;
}

SystemError Shutdown(int fd, int how) {
    return ::shutdown(fd, how) == 0 ? 0 : errno;
}

long SendSome(int fd, const char* bytes, size_t length, DWORD timeoutMs, bool wait,
              SystemError& error) {
    return TransferOnClock(fd, POLLOUT, timeoutMs, wait, error,
                           [&] { return ::send(fd, bytes, length, MSG_DONTWAIT | MSG_NOSIGNAL); });
}

long ReceiveSome(int fd, char* bytes, size_t length, DWORD timeoutMs, bool wait,
                 SystemError& error) {
    return TransferOnClock(fd, POLLIN, timeoutMs, wait, error,
                           [&] { return ::recv(fd, bytes, length, MSG_DONTWAIT); });
}

int WaitForReadiness(std::vector<Readiness>& sockets, DWORD timeoutMs) {
    std::vector<pollfd> fds;
    for (const Readiness& socket : sockets) {
        const short events =
            static_cast<short>((socket.wantRead ? POLLIN : 0) | (socket.wantWrite ? POLLOUT : 0));
        fds.push_back({socket.fd, events, 0});
    }
    const int ready = PollOnClock(fds.data(), fds.size(), timeoutMs);
    for (size_t i = 0; ready >= 0 && i < sockets.size(); ++i) {
        const short seen = fds[i].revents;
        sockets[i].readable = (seen & POLLIN) != 0;
        sockets[i].writable = (seen & POLLOUT) != 0;
        sockets[i].error = (seen & POLLERR) != 0;
        sockets[i].hangup = (seen & POLLHUP) != 0;
    }
    return ready;
}

std::vector<uint32_t> ResolveIPv4(const char* name, LookupError& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<uint32_t> addresses;
    const int status = getaddrinfo(name, nullptr, &hints, &found);
    error = status == 0            ? LookupError::kNone
            : status == EAI_NONAME ? LookupError::kNotFound
            : status == EAI_AGAIN  ? LookupError::kTryAgain
                                   : LookupError::kFailed;
    if (status != 0)
        return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
        addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return addresses;
}

bool ParseIPv4(const char* text, uint32_t& addressNetworkOrder) {
    in_addr parsed{};
    if (inet_aton(text, &parsed) == 0)
        return false;
    addressNetworkOrder = parsed.s_addr;
    return true;
}

}  // namespace platform::net
