// The Windows Sockets calls: SOCKET values are handles of the layer (a closed value never
// reaches another descriptor), errors are the Windows Sockets codes in the thread's last error.
#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "base/descriptor.h"
#include "base/handle_table.h"
#include "net/system_sockets.h"

namespace {

namespace net = platform::net;

struct Socket {
    platform::Descriptor fd;
    std::atomic<DWORD> receiveTimeoutMs = 0;  // 0: no limit
    std::atomic<DWORD> sendTimeoutMs = 0;
    std::atomic<bool> nonBlocking = false;
    // Shut down on close, so that a receive waiting on another thread ends.
    ~Socket() { net::Shutdown(fd.get(), SD_BOTH); }
};

platform::HandleTable<Socket>& Sockets() {
    static auto* sockets = new platform::HandleTable<Socket>;
    return *sockets;
}

std::mutex startMutex;
int startCount = 0;  // guarded by startMutex

bool Started() {
    std::lock_guard lock(startMutex);
    return startCount > 0;
}

int WindowsSocketsError(net::SystemError error) {
    switch (error) {
        case EINTR:
            return WSAEINTR;
        case EBADF:
            return WSAENOTSOCK;
        case EACCES:
            return WSAEACCES;
        case EFAULT:
            return WSAEFAULT;
        case EINVAL:
            return WSAEINVAL;
        case EMFILE:
            return WSAEMFILE;
        case EAGAIN:
            return WSAEWOULDBLOCK;
        case EINPROGRESS:
            return WSAEWOULDBLOCK;
        case EALREADY:
            return WSAEALREADY;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EMSGSIZE:
            return WSAEMSGSIZE;
        case ENOPROTOOPT:
            return WSAENOPROTOOPT;
        case EPROTONOSUPPORT:
            return WSAEPROTONOSUPPORT;
        case EAFNOSUPPORT:
            return WSAEAFNOSUPPORT;
        case EADDRINUSE:
            return WSAEADDRINUSE;
        case EADDRNOTAVAIL:
            return WSAEADDRNOTAVAIL;
        case ENETDOWN:
            return WSAENETDOWN;
        case ENETUNREACH:
            return WSAENETUNREACH;
        case ECONNABORTED:
            return WSAECONNABORTED;
        case ECONNRESET:
            return WSAECONNRESET;
        case EPIPE:
            return WSAECONNRESET;
        case ENOBUFS:
            return WSAENOBUFS;
        case EISCONN:
            return WSAEISCONN;
        case ENOTCONN:
            return WSAENOTCONN;
        case ESHUTDOWN:
            return WSAESHUTDOWN;
        case ETIMEDOUT:
            return WSAETIMEDOUT;
        case ECONNREFUSED:
            return WSAECONNREFUSED;
        case EHOSTUNREACH:
            return WSAEHOSTUNREACH;
        default:
            return WSAEFAULT;
    }
}

template <typename Failure>
Failure FailWith(int windowsSocketsError, Failure failure) {
    WSASetLastError(windowsSocketsError);
    return failure;
}

int SocketError(int windowsSocketsError) {
    return FailWith(windowsSocketsError, SOCKET_ERROR);
}

// The socket of a value, or null with the error the call gives (not started, not a socket).
std::shared_ptr<Socket> FindSocket(SOCKET s) {
    if (!Started())
        return FailWith(WSANOTINITIALISED, std::shared_ptr<Socket>());
    auto socket = Sockets().Find(reinterpret_cast<HANDLE>(s));
    if (!socket)
        WSASetLastError(WSAENOTSOCK);
    return socket;
}

SOCKET ValueOf(HANDLE handle) {
    return reinterpret_cast<SOCKET>(handle);
}

// Waits for a connection started on a blocking socket; the system ends a hopeless one.
net::SystemError FinishConnect(const Socket& socket) {
    std::vector<net::Readiness> wanted{{socket.fd.get(), false, true}};
    if (net::WaitForReadiness(wanted, INFINITE) < 0)
        return errno;
    return net::PendingError(socket.fd.get());
}

// send and recv: one transfer under the socket's time-out and blocking rule.
int Transfer(SOCKET s, char* buffer, int length, bool sending) {
    const auto socket = FindSocket(s);
    if (!socket)
        return SOCKET_ERROR;
    if (length < 0 || (buffer == nullptr && length > 0))
        return SocketError(WSAEFAULT);
    net::SystemError error = 0;
    const auto size = static_cast<size_t>(length);
    const bool wait = !socket->nonBlocking;
    const long done =
        sending ? net::SendSome(socket->fd.get(), buffer, size, socket->sendTimeoutMs, wait, error)
                : net::ReceiveSome(socket->fd.get(), buffer, size, socket->receiveTimeoutMs, wait,
                                   error);
    return done < 0 ? SocketError(WindowsSocketsError(error)) : static_cast<int>(done);
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) try {
    if (data == nullptr)
        return WSAEFAULT;
    if (LOBYTE(versionRequested) < 2)
        return WSAVERNOTSUPPORTED;
    *data = WSADATA{};
    data->wVersion = MAKEWORD(2, 2);
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "WinSock 2.0");
    std::strcpy(data->szSystemStatus, "Running");
    std::lock_guard lock(startMutex);
    ++startCount;
    return 0;
}
EXPORT_GUARD(WSASYSNOTREADY)

int WSACleanup() try {
    std::vector<std::shared_ptr<Socket>> closed;
    {
        std::lock_guard lock(startMutex);
        if (startCount == 0)
            return SocketError(WSANOTINITIALISED);
        if (--startCount == 0)
            closed = Sockets().RemoveAll();
    }
    return 0;
}
EXPORT_GUARD(SOCKET_ERROR)

int WSAGetLastError() {
    return static_cast<int>(GetLastError());
}

void WSASetLastError(int error) {
    SetLastError(static_cast<DWORD>(error));
}

SOCKET socket(int family, int type, int protocol) try {
    if (!Started())
        return FailWith(WSANOTINITIALISED, INVALID_SOCKET);
    if (family != AF_INET)
        return FailWith(WSAEAFNOSUPPORT, INVALID_SOCKET);
    if (type != SOCK_STREAM || (protocol != 0 && protocol != IPPROTO_TCP))
        return FailWith(WSAEPROTONOSUPPORT, INVALID_SOCKET);
    net::SystemError error = 0;
    auto socket = std::make_shared<Socket>();
    socket->fd = platform::Descriptor(net::OpenStreamSocket(error));
    if (!socket->fd)
        return FailWith(WindowsSocketsError(error), INVALID_SOCKET);
    return ValueOf(Sockets().Add(std::move(socket)));
}
EXPORT_GUARD(INVALID_SOCKET)

int connect(SOCKET s, const sockaddr* name, int nameLength) try {
    const auto socket = FindSocket(s);
    if (!socket)
        return SOCKET_ERROR;
    if (name == nullptr || nameLength < static_cast<int>(sizeof(sockaddr_in)))
        return SocketError(WSAEFAULT);
    const auto* peer = reinterpret_cast<const sockaddr_in*>(name);
    if (peer->sin_family != AF_INET)
        return SocketError(WSAEAFNOSUPPORT);
    net::SystemError error =
        net::StartConnect(socket->fd.get(), peer->sin_addr.s_addr, peer->sin_port);
    if (error == EINPROGRESS && !socket->nonBlocking)
        error = FinishConnect(*socket);
    return error == 0 ? 0 : SocketError(WindowsSocketsError(error));
}
EXPORT_GUARD(SOCKET_ERROR)

int send(SOCKET s, const char* buffer, int length, int) try {
    return Transfer(s, const_cast<char*>(buffer), length, true);
}
EXPORT_GUARD(SOCKET_ERROR)

int recv(SOCKET s, char* buffer, int length, int) try { return Transfer(s, buffer, length, false); }
EXPORT_GUARD(SOCKET_ERROR)

// The time-outs are DWORD milliseconds; other options are not offered.
int setsockopt(SOCKET s, int level, int name, const char* value, int valueLength) try {
    const auto socket = FindSocket(s);
    if (!socket)
        return SOCKET_ERROR;
    if (level != SOL_SOCKET || (name != SO_RCVTIMEO && name != SO_SNDTIMEO))
        return SocketError(WSAENOPROTOOPT);
    if (value == nullptr || valueLength < static_cast<int>(sizeof(DWORD)))
        return SocketError(WSAEFAULT);
    DWORD milliseconds = 0;
    std::memcpy(&milliseconds, value, sizeof(milliseconds));
    (name == SO_RCVTIMEO ? socket->receiveTimeoutMs : socket->sendTimeoutMs) = milliseconds;
    return 0;
}
EXPORT_GUARD(SOCKET_ERROR)

int getsockopt(SOCKET s, int level, int name, char* value, int* valueLength) try {
    const auto socket = FindSocket(s);
    if (!socket)
        return SOCKET_ERROR;
    if (level != SOL_SOCKET || (name != SO_RCVTIMEO && name != SO_SNDTIMEO && name != SO_ERROR))
        return SocketError(WSAENOPROTOOPT);
    if (value == nullptr || valueLength == nullptr ||
        *valueLength < static_cast<int>(sizeof(DWORD)))
        return SocketError(WSAEFAULT);
    DWORD answer = name == SO_RCVTIMEO   ? socket->receiveTimeoutMs.load()
                   : name == SO_SNDTIMEO ? socket->sendTimeoutMs.load()
                                         : 0;
    if (name == SO_ERROR) {
        const net::SystemError pending = net::PendingError(socket->fd.get());
        answer = pending == 0 ? 0 : static_cast<DWORD>(WindowsSocketsError(pending));
    }
    std::memcpy(value, &answer, sizeof(answer));
    *valueLength = sizeof(answer);
    return 0;
}
EXPORT_GUARD(SOCKET_ERROR)

int ioctlsocket(SOCKET s, long command, ULONG* argument) try {
    const auto socket = FindSocket(s);
    if (!socket)
        return SOCKET_ERROR;
    if (static_cast<ULONG>(command) != FIONBIO)
        return SocketError(WSAEINVAL);
    if (argument == nullptr)
        return SocketError(WSAEFAULT);
    socket->nonBlocking = *argument != 0;
    return 0;
}
EXPORT_GUARD(SOCKET_ERROR)

int shutdown(SOCKET s, int how) try {
    const auto socket = FindSocket(s);
    if (!socket)
        return SOCKET_ERROR;
    if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH)
        return SocketError(WSAEINVAL);
    const net::SystemError error = net::Shutdown(socket->fd.get(), how);
    return error == 0 ? 0 : SocketError(WindowsSocketsError(error));
}
EXPORT_GUARD(SOCKET_ERROR)

int closesocket(SOCKET s) try {
    if (!Started())
        return SocketError(WSANOTINITIALISED);
    return Sockets().Remove(reinterpret_cast<HANDLE>(s)) ? 0 : SocketError(WSAENOTSOCK);
}
EXPORT_GUARD(SOCKET_ERROR)

int WSAPoll(LPWSAPOLLFD sockets, ULONG count, INT timeout) try {
    if (!Started())
        return SocketError(WSANOTINITIALISED);
    if (sockets == nullptr || count == 0)
        return SocketError(WSAEINVAL);
    std::vector<std::shared_ptr<Socket>> held;  // kept open while the wait runs
    std::vector<net::Readiness> wanted;
    for (ULONG i = 0; i < count; ++i) {
        auto socket = Sockets().Find(reinterpret_cast<HANDLE>(sockets[i].fd));
        if (!socket)
            return SocketError(WSAENOTSOCK);
        wanted.push_back({socket->fd.get(), (sockets[i].events & POLLIN) != 0,
                          (sockets[i].events & POLLOUT) != 0});
        held.push_back(std::move(socket));
    }
    const DWORD milliseconds = timeout < 0 ? INFINITE : static_cast<DWORD>(timeout);
    if (net::WaitForReadiness(wanted, milliseconds) < 0)
        return SocketError(WindowsSocketsError(errno));
    int ready = 0;
    for (ULONG i = 0; i < count; ++i) {
        const net::Readiness& found = wanted[i];
        const SHORT asked = sockets[i].events;
        sockets[i].revents =
            static_cast<SHORT>((found.readable ? asked & POLLIN : 0) |
                               (found.writable && !found.error ? asked & POLLOUT : 0) |
                               (found.error ? POLLERR : 0) | (found.hangup ? POLLHUP : 0));
        ready += sockets[i].revents != 0 ? 1 : 0;
    }
    return ready;
}
EXPORT_GUARD(SOCKET_ERROR)

// One answer per thread, as the system keeps it until the thread's next lookup.
hostent* gethostbyname(const char* name) try {
    if (!Started())
        return FailWith(WSANOTINITIALISED, static_cast<hostent*>(nullptr));
    if (name == nullptr)
        return FailWith(WSAEFAULT, static_cast<hostent*>(nullptr));
    struct Answer {
        std::string name;
        std::vector<uint32_t> addresses;
        std::vector<char*> addressList;
        char* aliases[1] = {nullptr};
        hostent entry{};
    };
    thread_local Answer answer;
    net::LookupError error = net::LookupError::kNone;
    std::vector<uint32_t> addresses = net::ResolveIPv4(name, error);
    if (addresses.empty()) {
        return FailWith(error == net::LookupError::kTryAgain ? WSATRY_AGAIN
                        : error == net::LookupError::kFailed ? WSANO_RECOVERY
                                                             : WSAHOST_NOT_FOUND,
                        static_cast<hostent*>(nullptr));
    }
    answer.name = name;
    answer.addresses = std::move(addresses);
    answer.addressList.clear();
    for (uint32_t& address : answer.addresses)
        answer.addressList.push_back(reinterpret_cast<char*>(&address));
    answer.addressList.push_back(nullptr);
    answer.entry = {answer.name.data(), answer.aliases, AF_INET, sizeof(uint32_t),
                    answer.addressList.data()};
    return &answer.entry;
}
EXPORT_GUARD(nullptr)

ULONG inet_addr(const char* text) try {
    uint32_t address = 0;
    return text != nullptr && net::ParseIPv4(text, address) ? address : INADDR_NONE;
}
EXPORT_GUARD(INADDR_NONE)

USHORT htons(USHORT host) {
    return __builtin_bswap16(host);
}

USHORT ntohs(USHORT network) {
    return htons(network);
}

ULONG htonl(ULONG host) {
    return __builtin_bswap32(host);
}

ULONG ntohl(ULONG network) {
    return htonl(network);
}
