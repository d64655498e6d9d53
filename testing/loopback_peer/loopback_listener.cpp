#include "loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testing_support {
namespace {

constexpr int kAttempts = 100;

std::string RandomLoopbackAddress(std::mt19937& random) {
    std::uniform_int_distribution<int> octet(1, 254);
    return "127." + std::to_string(octet(random)) + "." + std::to_string(octet(random)) + "." +
           std::to_string(octet(random));
}

// The socket, or -1 when the address and port are taken.
int Listen(const std::string& address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "socket");
    }
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        const int error = errno;
        close(fd);
        if (error == EADDRINUSE) {
            return -1;
        }
        throw std::system_error(error, std::generic_category(), "bind " + address);
    }
    if (listen(fd, 16) != 0) {
        const int error = errno;
        close(fd);
        throw std::system_error(error, std::generic_category(), "listen");
    }
    return fd;
}

}  // namespace

ListeningSocket::~ListeningSocket() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

LoopbackListeners ListenOnOwnLoopbackAddress(const std::vector<uint16_t>& ports) {
    std::mt19937 random(
        static_cast<unsigned>(getpid()) ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LoopbackListeners listeners{RandomLoopbackAddress(random), {}};
        for (uint16_t port : ports) {
            const int fd = Listen(listeners.address, port);
            if (fd < 0) {
                break;
            }
            listeners.sockets.emplace_back(fd);
        }
        if (listeners.sockets.size() == ports.size()) {
            return listeners;
        }
    }
    throw std::runtime_error("no free loopback address for the test peer");
}

}  // namespace testing_support
