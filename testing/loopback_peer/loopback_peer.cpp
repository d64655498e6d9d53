#include "loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace net_test {
namespace {

// The listening socket's address and port, both in network order.
std::pair<uint32_t, uint16_t> BoundAddress(int listener) {
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size);
    return {local.sin_addr.s_addr, local.sin_port};
}

}  // namespace

LoopbackPeer::LoopbackPeer(uint16_t port, std::vector<PeerStep> steps)
    : listening_(testing_support::ListenOnOwnLoopbackAddress({port})) {
    std::tie(address_, port_) = BoundAddress(listening_.sockets[0].Fd());
    thread_ = std::thread(&LoopbackPeer::Play, this, std::move(steps));
}

LoopbackPeer::~LoopbackPeer() {
    shutdown(listening_.sockets[0].Fd(), SHUT_RDWR);
    if (thread_.joinable())
        thread_.join();
}

std::string LoopbackPeer::AddressText() const {
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{};
    address.s_addr = address_;
    inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}

std::string LoopbackPeer::Received() {
    if (thread_.joinable())
        thread_.join();
    return received_;
}

void LoopbackPeer::Play(std::vector<PeerStep> steps) {
    const int connection = accept(listening_.sockets[0].Fd(), nullptr, nullptr);
    if (connection < 0)
        return;
    bool open = true;
    for (const PeerStep& step : steps) {
        switch (step.kind) {
            case PeerStep::kReceive:
                for (size_t want = step.bytes.size(); want > 0;) {
                    char buffer[256];
                    const ssize_t got = recv(connection, buffer, std::min(want, sizeof(buffer)), 0);
                    if (got <= 0)
                        break;
                    received_.append(buffer, static_cast<size_t>(got));
                    want -= static_cast<size_t>(got);
                }
                break;
            case PeerStep::kSend:
                send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
                break;
            case PeerStep::kPause:
                std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
                break;
            case PeerStep::kReset: {
                const linger abort{1, 0};
                setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
                [[fallthrough]];
            }
            case PeerStep::kClose:
                close(connection);
                open = false;
                break;
            case PeerStep::kWaitForClose: {
                char buffer[256];
                while (recv(connection, buffer, sizeof(buffer), 0) > 0) {
                }
                break;
            }
        }
    }
    if (open)
        close(connection);
}

std::pair<uint32_t, uint16_t> ClosedLoopbackPort() {
    // The port was free a moment ago, and nobody listens once the listener goes.
    const auto listening = testing_support::ListenOnOwnLoopbackAddress({0});
    return BoundAddress(listening.sockets[0].Fd());
}

}  // namespace net_test
