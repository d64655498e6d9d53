// Listening sockets of a test peer on an address of its own in 127.0.0.0/8, so that peers of
// parallel test runs keep the printer's fixed port numbers without colliding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A listening socket; closed when it goes.
class ListeningSocket {
public:
    explicit ListeningSocket(int fd) : fd_(fd) {}
    ListeningSocket(ListeningSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ListeningSocket& operator=(ListeningSocket&&) = delete;
    ~ListeningSocket();
    int Fd() const { return fd_; }

private:
    int fd_;
};

struct LoopbackListeners {
    std::string address;                   // "127.a.b.c"
    std::vector<ListeningSocket> sockets;  // one per port, in the order asked
};

// Listens on every port on one loopback address, chosen at random (seeded by the process id)
// outside 127.0.0.1, trying others while any port is taken there. Throws when none is free.
LoopbackListeners ListenOnOwnLoopbackAddress(const std::vector<uint16_t>& ports);

}  // namespace testing_support
