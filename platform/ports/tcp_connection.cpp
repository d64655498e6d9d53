/*
 * Wraps one non-blocking IPv4 socket whose connect, send and receive all wait through WaitFor.
 * WaitFor polls in short slices against GetTickCount64, so each wait ends by its deadline. Errors
 * become system error codes. A failed Connect or Send, or a Receive that fails for any reason
 * other than a time-out, closes the socket, so IsOpen tells callers whether to connect again.
 * Finish half-closes the socket and drains it until the peer closes.
 */
#include "ports/tcp_connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform::ports {
namespace {

// Socket waits look at the layer's clock at least this often (milliseconds of real time), so
// that a test that moves a virtual clock ends them.
constexpr int kWaitSlice = 20;

// Errors not listed here, such as a reset or a broken pipe, all report ERROR_CONNECTION_ABORTED.
DWORD ErrorOf(int error) {
    switch (error) {
        case ECONNREFUSED:
            return ERROR_CONNECTION_REFUSED;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        case ENETUNREACH:
        case EHOSTUNREACH:
            return ERROR_BAD_NETPATH;
        default:
            return ERROR_CONNECTION_ABORTED;
    }
}

bool Resolve(const std::string& host, uint16_t port, sockaddr_in& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only the first IPv4 result is used, and since no service is asked of getaddrinfo the port is
    // filled in afterwards.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address.sin_port = htons(port);
    freeaddrinfo(found);
    return true;
}

}  // namespace

DWORD TcpConnection::WaitFor(short events, DWORD timeoutMs) const {
    // Polling in kWaitSlice steps rather than for the whole time-out lets the deadline be checked
    // on the layer's clock; a zero time-out still gets one poll.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (true) {
        pollfd ready{fd_, events, 0};
        const int count = poll(&ready, 1, kWaitSlice);
        if (count > 0) {
            return ERROR_SUCCESS;
        }
        // EINTR just polls again within the same deadline.
        if (count < 0 && errno != EINTR) {
            return ErrorOf(errno);
        }
        if (GetTickCount64() >= deadline) {
            return ERROR_TIMEOUT;
        }
    }
}

DWORD TcpConnection::Connect(const std::string& host, uint16_t port, DWORD timeoutMs) {
    Close();
    sockaddr_in address{};
    if (!Resolve(host, port, address)) {
        return ERROR_BAD_NETPATH;
    }
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        return ERROR_NO_SYSTEM_RESOURCES;
    }
    // A non-blocking connect normally returns EINPROGRESS; completion shows as writability, and
    // SO_ERROR then tells success from refusal.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        const int error = errno;
        Close();
        return ErrorOf(error);
    }
    DWORD result = WaitFor(POLLOUT, timeoutMs);
    int error = 0;
    socklen_t length = sizeof error;
    if (result == ERROR_SUCCESS && getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
        error != 0) {
        result = ErrorOf(error);
    }
    if (result != ERROR_SUCCESS) {
        Close();
    }
    return result;
}

DWORD TcpConnection::Send(const BYTE* data, DWORD size, DWORD timeoutMs) {
    if (!IsOpen()) {
        return ERROR_CONNECTION_ABORTED;
    }
    DWORD sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE, so the failure comes
        // back as an error instead.
        const ssize_t count = send(fd_, data + sent, size - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<DWORD>(count);
            continue;
        }
        // A full send buffer waits for room, and each such wait gets the whole timeoutMs again, so
        // one Send can take longer than timeoutMs in total.
        const DWORD result = count < 0 && (errno == EAGAIN || errno == EINTR)
                                 ? WaitFor(POLLOUT, timeoutMs)
                                 : ErrorOf(errno);
        if (result != ERROR_SUCCESS) {
            Close();
            return result;
        }
    }
    return ERROR_SUCCESS;
}

DWORD TcpConnection::Receive(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& received) {
    received = 0;
    if (!IsOpen()) {
        return ERROR_CONNECTION_ABORTED;
    }
    const DWORD waited = WaitFor(POLLIN, timeoutMs);
    // A time-out returns with nothing received and leaves the connection open; any other wait
    // failure falls through and closes it.
    if (waited == ERROR_TIMEOUT) {
        return waited;
    }
    // recv returning 0 means the peer closed; that is passed on as success with received set to 0.
    const ssize_t count = waited == ERROR_SUCCESS ? recv(fd_, buffer, size, 0) : -1;
    if (count < 0) {
        const DWORD result = waited != ERROR_SUCCESS ? waited : ErrorOf(errno);
        Close();
        return result;
    }
    received = static_cast<DWORD>(count);
    return ERROR_SUCCESS;
}

DWORD TcpConnection::Finish(DWORD timeoutMs) {
    if (!IsOpen()) {
        return ERROR_CONNECTION_ABORTED;
    }
    if (shutdown(fd_, SHUT_WR) != 0) {
        const int error = errno;
        Close();
        return ErrorOf(error);
    }
    // One deadline covers the whole drain, and each Receive gets only what is left of it.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (true) {
        const ULONGLONG now = GetTickCount64();
        BYTE scratch[1024];
        DWORD received = 0;
        const DWORD result =
            now >= deadline
                ? ERROR_TIMEOUT
                : Receive(scratch, sizeof scratch, static_cast<DWORD>(deadline - now), received);
        // Data read here is thrown away and the loop continues; a zero-byte read (the peer closed)
        // ends with success, a time-out or error ends with that code, and the socket is closed in
        // each of these cases.
        if (result != ERROR_SUCCESS || received == 0) {
            Close();
            return result;
        }
    }
}

// Setting fd_ back to -1 makes later calls, including the destructor's, do nothing.
void TcpConnection::Close() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

}  // namespace platform::ports
