#include "loopback_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace net_test {
namespace {

// A 127.x.y.z address of this test alone, so that parallel runs never meet.
uint32_t OwnLoopbackAddress() {
    std::random_device random;
    const uint32_t host = 0x7F000000u | ((random() % 0xFFFE + 1) << 8) | (random() % 254 + 1);
    return htonl(host);
}

int ListenOn(uint32_t address, uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = port;
    local.sin_addr.s_addr = address;
    socklen_t size = sizeof(local);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        close(fd);
        return -1;
    }
    port = local.sin_port;
    return fd;
}

}  // namespace

LoopbackPeer::LoopbackPeer(uint16_t port, std::vector<PeerStep> steps)
    : address_(OwnLoopbackAddress()), port_(htons(port)) {
    listener_ = ListenOn(address_, port_);
    thread_ = std::thread(&LoopbackPeer::Play, this, std::move(steps));
}

LoopbackPeer::~LoopbackPeer() {
    shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable())
        thread_.join();
    close(listener_);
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
    const int connection = accept(listener_, nullptr, nullptr);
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
    const uint32_t address = OwnLoopbackAddress();
    uint16_t port = 0;
    close(ListenOn(address, port));  // the port was free a moment ago, and nobody listens now
    return {address, port};
}

}  // namespace net_test
