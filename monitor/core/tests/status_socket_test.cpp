#include "status_socket.h"

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "loopback_peer.h"
#include "tcp_test_port.h"

namespace {

using net_test::LoopbackPeer;
using net_test::PeerStep;

const std::string kReply =
    "\x02"
    "STA$$,0,1,2\x1C\x03";

class StatusSocket : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2026, 4, 3, 9, 9, 0, 0, 0});
        WSADATA data{};
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override { WSACleanup(); }

    static SOCKET Connect(const LoopbackPeer& peer, const std::string& suffix = "") {
        SOCKET socket = INVALID_SOCKET;
        EXPECT_EQ(monitor::ConnectStatusSocket(socket,
                                               platform::Utf8ToUtf16(peer.AddressText() + suffix)),
                  monitor::kConnected);
        return socket;
    }

    // Runs `receive` on a thread while virtual time moves on; the virtual time it took.
    template <typename Receive>
    static ULONGLONG OnVirtualTime(const Receive& receive) {
        std::atomic<bool> done = false;
        const ULONGLONG start = GetTickCount64();
        ULONGLONG end = 0;
        std::thread receiver([&] {
            receive();
            end = GetTickCount64();
            done = true;
        });
        while (!done) {
            platform::AdvanceClock(250);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        receiver.join();
        return end - start;
    }
};

TEST_F(StatusSocket, ReplyInThreeSegmentsIsJoinedUpToItsEtx) {
    LoopbackPeer peer(monitor::kStatusPort, {{PeerStep::kReceive, "GPS"},
                                             {PeerStep::kSend, kReply.substr(0, 4)},
                                             {PeerStep::kPause, "", 20},
                                             {PeerStep::kSend, kReply.substr(4, 5)},
                                             {PeerStep::kPause, "", 20},
                                             {PeerStep::kSend, kReply.substr(9)},
                                             {PeerStep::kWaitForClose}});
    const SOCKET socket = Connect(peer, ",9100");
    ASSERT_TRUE(monitor::SendFrame(socket, "GPS", 3));
    char buffer[monitor::kReplyBufferBytes];
    EXPECT_EQ(monitor::ReceiveReply(socket, buffer, false), static_cast<int>(kReply.size()));
    EXPECT_EQ(std::string(buffer), kReply);
    monitor::CloseSocketDrained(socket);
    EXPECT_EQ(peer.Received(), "GPS");
}

TEST_F(StatusSocket, SilentPeerFailsAfterTheRetriesOnVirtualTime) {
    struct Case {
        bool singleRead;
        ULONGLONG atLeastMs;
    };
    for (const Case& c : {Case{false, 15 * 3000}, Case{true, 10 * 3000}}) {
        SCOPED_TRACE(c.singleRead);
        LoopbackPeer peer(monitor::kStatusPort, {{PeerStep::kWaitForClose}});
        const SOCKET socket = Connect(peer);
        char buffer[monitor::kReplyBufferBytes];
        int result = 0;
        const ULONGLONG took =
            OnVirtualTime([&] { result = monitor::ReceiveReply(socket, buffer, c.singleRead); });
        EXPECT_EQ(result, -1);
        EXPECT_GE(took, c.atLeastMs);
        monitor::CloseSocketDrained(socket);
    }
}

TEST_F(StatusSocket, ConnectionDroppedMidReplyFails) {
    for (const PeerStep::Kind drop : {PeerStep::kClose, PeerStep::kReset}) {
        SCOPED_TRACE(drop);
        LoopbackPeer peer(monitor::kStatusPort, {{PeerStep::kSend, kReply.substr(0, 6)}, {drop}});
        const SOCKET socket = Connect(peer);
        char buffer[monitor::kReplyBufferBytes];
        EXPECT_EQ(monitor::ReceiveReply(socket, buffer, false), -1);
        monitor::CloseSocketDrained(socket);
    }
}

// The peer sends each next part only when the client asks, so no two parts meet in one receive.
TEST_F(StatusSocket, SingleReadsTakeTheFirstSegmentAndTarvoRepliesAreReadByLength) {
    const std::string packet(64, 'P');
    LoopbackPeer peer(monitor::kStatusPort, {{PeerStep::kSend, kReply.substr(0, 4)},
                                             {PeerStep::kReceive, "a"},
                                             {PeerStep::kSend, kReply.substr(4)},
                                             {PeerStep::kReceive, "b"},
                                             {PeerStep::kSend, packet.substr(0, 10)},
                                             {PeerStep::kPause, "", 20},
                                             {PeerStep::kSend, packet.substr(10)},
                                             {PeerStep::kReceive, "c"},
                                             {PeerStep::kSend, packet.substr(0, 30)},
                                             {PeerStep::kReceive, "d"},
                                             {PeerStep::kSend, packet.substr(30)},
                                             {PeerStep::kWaitForClose}});
    const SOCKET socket = Connect(peer);
    char buffer[monitor::kReplyBufferBytes];
    EXPECT_EQ(monitor::ReceiveReply(socket, buffer, true), 4);
    ASSERT_TRUE(monitor::SendFrame(socket, "a", 1));
    EXPECT_EQ(monitor::ReceiveReply(socket, buffer, false), static_cast<int>(kReply.size() - 4));
    ASSERT_TRUE(monitor::SendFrame(socket, "b", 1));
    char tarvo[64];
    EXPECT_EQ(monitor::TarvoReceive(socket, tarvo, 64, false), 64);
    EXPECT_EQ(std::string(tarvo, 64), packet);
    ASSERT_TRUE(monitor::SendFrame(socket, "c", 1));
    EXPECT_EQ(monitor::TarvoReceive(socket, tarvo, 64, true), 30);
    ASSERT_TRUE(monitor::SendFrame(socket, "d", 1));
    monitor::CloseSocketDrained(socket);
}

TEST_F(StatusSocket, FailedExchangeClosesTheLinkAndTheNextOneConnectsAgain) {
    monitor::PortStatusState state;
    char reply[monitor::kReplyBufferBytes];
    {
        LoopbackPeer dropping(monitor::kStatusPort, {{PeerStep::kReceive, "GPS"},
                                                     {PeerStep::kSend,
                                                      "\x02"
                                                      "ST"},
                                                     {PeerStep::kClose}});
        const std::u16string port = platform::Utf8ToUtf16(dropping.AddressText());
        EXPECT_EQ(monitor::ExchangeCardFrame(state, port, "GPS", reply, false), -1);
        EXPECT_FALSE(state.socketOpen);
    }
    LoopbackPeer answering(
        monitor::kStatusPort,
        {{PeerStep::kReceive, "INF"}, {PeerStep::kSend, kReply}, {PeerStep::kWaitForClose}});
    const std::u16string port = platform::Utf8ToUtf16(answering.AddressText());
    EXPECT_EQ(monitor::ExchangeCardFrame(state, port, "INF", reply, false),
              static_cast<int>(kReply.size()));
    EXPECT_TRUE(state.socketOpen);
    EXPECT_EQ(std::string(reply), kReply);
    monitor::CloseStatusSocket(state, port);
}

// A standard TCP/IP port named otherwise than its printer: the status link goes to the address
// that the port monitor keeps for it.
TEST_F(StatusSocket, ThePortsConfiguredAddressComesBeforeItsName) {
    LoopbackPeer peer(monitor::kStatusPort, {{PeerStep::kWaitForClose}});
    testing_support::AddTcpTestPort(u"IP_CARD", platform::Utf8ToUtf16(peer.AddressText()), 9100);
    SOCKET socket = INVALID_SOCKET;
    ASSERT_EQ(monitor::ConnectStatusSocket(socket, u"IP_CARD,1"), monitor::kConnected);
    monitor::CloseSocketDrained(socket);
}

TEST_F(StatusSocket, PortWithoutAPrinterToReach) {
    SOCKET socket = INVALID_SOCKET;
    EXPECT_EQ(monitor::ConnectStatusSocket(socket, u""), monitor::kNoAddress);
    const auto [address, port] = net_test::ClosedLoopbackPort();
    (void)port;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&address);
    const std::string text = std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                             std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
    EXPECT_EQ(monitor::ConnectStatusSocket(socket, platform::Utf8ToUtf16(text)),
              monitor::kConnectFailed);  // nothing listens on its port 9120
}

}  // namespace
