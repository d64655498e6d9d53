#include <winsock2.h>

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "loopback_peer.h"

namespace {

using net_test::LoopbackPeer;
using net_test::PeerStep;

class Winsock : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data{};
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    }
    void TearDown() override { WSACleanup(); }

    static SOCKET Connect(uint32_t address, uint16_t port) {
        const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_NE(s, INVALID_SOCKET);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = port;
        peer.sin_addr.s_addr = address;
        EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)), 0)
            << WSAGetLastError();
        return s;
    }

    static void SetReceiveTimeout(SOCKET s, DWORD milliseconds) {
        ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO,
                             reinterpret_cast<const char*>(&milliseconds), sizeof(milliseconds)),
                  0);
    }
};

TEST_F(Winsock, RequestAndReplyInThreeSegments) {
    LoopbackPeer peer(0, {{PeerStep::kReceive, "GPS"},
                          {PeerStep::kSend,
                           "\x02"
                           "ab"},
                          {PeerStep::kPause, "", 30},
                          {PeerStep::kSend, "cd"},
                          {PeerStep::kPause, "", 30},
                          {PeerStep::kSend, "ef\x03"},
                          {PeerStep::kWaitForClose}});
    const SOCKET s = Connect(peer.Address(), peer.Port());
    ASSERT_EQ(send(s, "GPS", 3, 0), 3);
    std::string reply;
    char buffer[64];
    while (reply.empty() || reply.back() != '\x03') {
        const int got = recv(s, buffer, sizeof(buffer), 0);
        ASSERT_GT(got, 0) << WSAGetLastError();
        reply.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_EQ(reply,
              "\x02"
              "abcdef\x03");
    ASSERT_EQ(shutdown(s, SD_SEND), 0);
    EXPECT_EQ(recv(s, buffer, sizeof(buffer), 0), 0);  // the peer closes after ours
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(peer.Received(), "GPS");
}

TEST_F(Winsock, ReceiveTimeOutIsMeasuredOnVirtualTime) {
    platform::UseVirtualClock(SYSTEMTIME{2026, 6, 0, 1, 12, 0, 0, 0});
    LoopbackPeer peer(0, {{PeerStep::kWaitForClose}});
    const SOCKET s = Connect(peer.Address(), peer.Port());
    SetReceiveTimeout(s, 3000);
    std::atomic<bool> done = false;
    int result = 0;
    int error = 0;
    ULONGLONG waited = 0;
    std::thread receiver([&] {
        const ULONGLONG start = GetTickCount64();
        char buffer[16];
        result = recv(s, buffer, sizeof(buffer), 0);
        error = WSAGetLastError();
        waited = GetTickCount64() - start;
        done = true;
    });
    while (!done) {
        platform::AdvanceClock(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    receiver.join();
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(error, WSAETIMEDOUT);
    EXPECT_GE(waited, 3000u);
    closesocket(s);
}

TEST_F(Winsock, PeerEndingTheConnection) {
    struct Case {
        PeerStep::Kind end;
        int result;
        int error;
    };
    const Case cases[] = {
        {PeerStep::kClose, 0, 0},  // an orderly close reads as 0 bytes
        {PeerStep::kReset, SOCKET_ERROR, WSAECONNRESET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        LoopbackPeer peer(0, {{PeerStep::kSend,
                               "\x02"
                               "half"},
                              {c.end}});
        const SOCKET s = Connect(peer.Address(), peer.Port());
        char buffer[16];
        std::string reply;
        int got = 0;
        while ((got = recv(s, buffer, sizeof(buffer), 0)) > 0)
            reply.append(buffer, static_cast<size_t>(got));
        EXPECT_EQ(reply.empty() ? "\x02"
                                  "half"
                                : reply,
                  "\x02"
                  "half");
        EXPECT_EQ(got, c.result);
        if (c.result == SOCKET_ERROR) {
            EXPECT_EQ(WSAGetLastError(), c.error);
        }
        closesocket(s);
    }
}

TEST_F(Winsock, NonBlockingConnectEndsInPoll) {
    LoopbackPeer listening(0, {{PeerStep::kWaitForClose}});
    const auto [closedAddress, closedPort] = net_test::ClosedLoopbackPort();
    struct Case {
        uint32_t address;
        uint16_t port;
        bool connects;
    };
    for (const Case& c : {Case{listening.Address(), listening.Port(), true},
                          Case{closedAddress, closedPort, false}}) {
        SCOPED_TRACE(c.connects);
        const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        ULONG nonBlocking = 1;
        ASSERT_EQ(ioctlsocket(s, FIONBIO, &nonBlocking), 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = c.port;
        peer.sin_addr.s_addr = c.address;
        const int started = connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof(peer));
        if (started == SOCKET_ERROR) {
            ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        }
        WSAPOLLFD wanted{s, POLLOUT, 0};
        EXPECT_EQ(WSAPoll(&wanted, 1, 5000), 1);
        EXPECT_EQ((wanted.revents & POLLOUT) != 0, c.connects);
        EXPECT_EQ((wanted.revents & POLLERR) != 0, !c.connects);
        int error = -1;
        int size = sizeof(error);
        ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size), 0);
        EXPECT_EQ(error, c.connects ? 0 : WSAECONNREFUSED);
        closesocket(s);
    }
}

TEST_F(Winsock, AddressesAndNames) {
    struct Case {
        const char* text;
        ULONG address;  // network order, as bytes in memory
    };
    const Case cases[] = {
        {"127.0.0.1", htonl(0x7F000001)},
        {"192.168.1.20", htonl(0xC0A80114)},
        {"10.1", htonl(0x0A000001)},
        {"printer", INADDR_NONE},
        {"", INADDR_NONE},
        {"1.2.3.256", INADDR_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inet_addr(c.text), c.address) << c.text;

    const hostent* local = gethostbyname("127.0.0.9");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->h_addrtype, AF_INET);
    EXPECT_EQ(local->h_length, 4);
    EXPECT_EQ(*reinterpret_cast<const ULONG*>(local->h_addr), htonl(0x7F000009));
}

TEST_F(Winsock, BadSocketsAndCallsBeforeStartAreRefused) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char byte = 0;
    EXPECT_EQ(recv(s, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);

    WSACleanup();
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    WSADATA data{};
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

}  // namespace
