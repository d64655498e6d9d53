// A scripted TCP peer on a loopback address of its own (127.x.y.z, drawn at random so that
// parallel test runs never meet), for tests of socket clients: it accepts one connection and
// plays its steps on a thread. Kept apart from winsock2.h, whose names are the system's too.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loopback_listener.h"

namespace net_test {

struct PeerStep {
    enum Kind { kReceive, kSend, kPause, kClose, kReset, kWaitForClose };
    PeerStep(Kind what, std::string data = {}, int pause = 0)
        : kind(what), bytes(std::move(data)), milliseconds(pause) {}

    Kind kind;
    std::string bytes;  // kSend: what to send; kReceive: how many bytes to take (its size)
    int milliseconds;   // kPause: real time
};

class LoopbackPeer {
public:
    // Listens on `port` (host order; 0: any free port).
    LoopbackPeer(uint16_t port, std::vector<PeerStep> steps);
    ~LoopbackPeer();

    // The peer's IPv4 address and port, both in network order; the address also as text.
    uint32_t Address() const { return address_; }
    uint16_t Port() const { return port_; }
    std::string AddressText() const;
    // What the peer received, once its steps are done.
    std::string Received();

private:
    void Play(std::vector<PeerStep> steps);

    testing_support::LoopbackListeners listening_;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    std::string received_;
    std::thread thread_;
};

// A loopback address and port on which nothing listens (network order).
std::pair<uint32_t, uint16_t> ClosedLoopbackPort();

}  // namespace net_test
