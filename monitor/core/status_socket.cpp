#include "status_socket.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <winspool.h>

#include "debug_log.h"

namespace monitor {
namespace {

constexpr char kEtx = 0x03;
constexpr size_t kMaxPortNameBytes = 260;
constexpr size_t kMaxAddressBytes = 128;
// What a closing socket may still read before it is closed anyway.
constexpr int kMaxDrainBytes = 64 * 1024;

std::string Narrow(std::u16string_view wide, size_t maxBytes) {
    char text[kMaxPortNameBytes + 1] = {};
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                           text, static_cast<int>(maxBytes), nullptr, nullptr);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

bool SetReceiveTimeout(SOCKET socket) {
    const DWORD timeout = kReceiveTimeoutMs;
    return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                      sizeof(timeout)) == 0;
}

// Connects with the receive time-out as the bound, so that an unreachable printer does not hold
// the caller for the system's own connect time-out.
bool ConnectBounded(SOCKET socket, ULONG address) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(kStatusPort);
    peer.sin_addr.s_addr = address;
    ULONG nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return false;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return false;
        WSAPOLLFD pending{socket, POLLOUT, 0};
        if (WSAPoll(&pending, 1, static_cast<INT>(kReceiveTimeoutMs)) != 1 ||
            (pending.revents & POLLOUT) == 0)
            return false;
        int error = 0;
        int size = sizeof(error);
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
            error != 0)
            return false;
    }
    nonBlocking = 0;
    return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

// The printer's address as the port's monitor keeps it (XcvData "IPAddress" on the port's
// configuration channel), in ANSI; empty when the monitor gives none.
std::string NetworkPortAddress(std::u16string_view portName) {
    std::u16string name(portName.substr(0, std::min(portName.size(), kMaxPortNameBytes)));
    std::u16string channel = u",XcvPort " + name.substr(0, name.find(u','));
    HANDLE xcv = nullptr;
    if (!OpenPrinterW(channel.data(), &xcv, nullptr))
        return {};
    char16_t address[kMaxAddressBytes / sizeof(char16_t)] = {};
    DWORD needed = 0;
    DWORD status = ERROR_SUCCESS;
    const BOOL asked = XcvDataW(xcv, u"IPAddress", nullptr, 0, reinterpret_cast<PBYTE>(address),
                                sizeof(address) - sizeof(char16_t), &needed, &status);
    ClosePrinter(xcv);
    if (!asked || status != ERROR_SUCCESS)
        return {};
    return Narrow(address, kMaxAddressBytes);
}

}  // namespace

bool GetPrinterAddress(const std::string& portName, ULONG& address) {
    std::string name = portName.substr(0, kMaxPortNameBytes);
    name = name.substr(0, name.find(','));
    DebugLog("Port name: %s\n", name.c_str());
    const hostent* host = gethostbyname(name.c_str());
    if (host == nullptr || host->h_addr_list[0] == nullptr || host->h_length != 4) {
        DebugLog("Couldn't find printer on DNS\n");
        return false;
    }
    std::memcpy(&address, host->h_addr_list[0], sizeof(address));
    const auto* bytes = reinterpret_cast<const BYTE*>(&address);
    DebugLog("Resolved IP address: %d.%d.%d.%d\n", bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// The port's configured printer address first; the port name through DNS when it has none.
ConnectResult ConnectStatusSocket(SOCKET& socketOut, std::u16string_view portName) {
    std::string peer = NetworkPortAddress(portName);
    if (peer.empty())
        peer = Narrow(portName, 255);
    ULONG address = 0;
    if (!GetPrinterAddress(peer, address))
        return kNoAddress;
    const SOCKET made = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (made == INVALID_SOCKET)
        return kNoAddress;
    if (!ConnectBounded(made, address)) {
        CloseSocketDrained(made);
        return kConnectFailed;
    }
    if (!SetReceiveTimeout(made)) {
        CloseSocketDrained(made);
        return kNoTimeout;
    }
    socketOut = made;
    return kConnected;
}

void CloseSocketDrained(SOCKET socket) {
    shutdown(socket, SD_SEND);
    SetReceiveTimeout(socket);
    char scratch[kReplyBufferBytes];
    for (int drained = 0; drained < kMaxDrainBytes;) {
        const int got = recv(socket, scratch, sizeof(scratch), 0);
        if (got <= 0)
            break;
        drained += got;
    }
    closesocket(socket);
}

bool OpenStatusSocket(PortStatusState& state, const std::u16string& portName) {
    if (!state.socketOpen) {
        state.socketOpen = ConnectStatusSocket(state.socket, portName) == kConnected;
        if (state.socketOpen)
            DebugLog("LM - Ethernet: Socket Opened (%S)\n", portName.c_str());
        else
            DebugLog("LM - Ethernet: Unable to open socket (%S)\n", portName.c_str());
    }
    return state.socketOpen;
}

void CloseStatusSocket(PortStatusState& state, const std::u16string& portName) {
    DebugLog("LM - Ethernet: Closing Socket (%S)\n", portName.c_str());
    if (state.socketOpen)
        CloseSocketDrained(state.socket);
    state.socket = INVALID_SOCKET;
    state.socketOpen = false;
}

bool SendFrame(SOCKET socket, const char* bytes, int length) {
    for (int sent = 0; sent < length;) {
        const int now = send(socket, bytes + sent, length - sent, 0);
        if (now <= 0)
            return false;
        sent += now;
    }
    return true;
}

int ReceiveReply(SOCKET socket, char* buffer, bool singleRead) {
    std::memset(buffer, 0, kReplyBufferBytes);
    const int retries = singleRead ? kSingleReadRetries : kReceiveRetries;
    int received = 0;
    int timeouts = 0;
    do {
        const int got = recv(socket, buffer + received, kReplyBufferBytes - 1 - received, 0);
        if (got == 0) {
            DebugLog("RSD recv(): socket has been closed by printer");
            return -1;
        }
        if (got > 0) {
            received += got;
            if (singleRead)
                break;
            continue;
        }
        const int error = WSAGetLastError();
        if (error == WSAECONNABORTED) {
            DebugLog("Giving up - connection aborted");
            return -1;
        }
        if (error == WSAECONNRESET) {
            DebugLog("Giving up - connection reset");
            return -1;
        }
        if (error != WSAETIMEDOUT) {
            DebugLog("Unhandled receive error: %d\n", error);
            return -1;
        }
        DebugLog("Timed out on receive - retrying");
        if (++timeouts >= retries) {
            DebugLog("Timeout Limit Reached - connection aborted");
            return -1;
        }
    } while (received < kReplyBufferBytes - 1 && (received == 0 || buffer[received - 1] != kEtx));
    buffer[received] = '\0';
    return received;
}

int TarvoReceive(SOCKET socket, char* buffer, int length, bool singleRead) {
    std::memset(buffer, 0, static_cast<size_t>(length));
    int received = 0;
    int timeouts = 0;
    while (received < length) {
        const int got = recv(socket, buffer + received, length - received, 0);
        if (got == 0)
            return -1;
        if (got > 0) {
            received += got;
            if (singleRead)
                break;
            continue;
        }
        if (WSAGetLastError() != WSAETIMEDOUT || !singleRead || ++timeouts >= kSingleReadRetries)
            return -1;
    }
    return received;
}

int ExchangeCardFrame(PortStatusState& state, const std::u16string& portName, const char* frame,
                      char* reply, bool singleRead) {
    std::lock_guard guard(state.exchange);
    if (!OpenStatusSocket(state, portName))
        return -1;
    const int received = SendFrame(state.socket, frame, static_cast<int>(std::strlen(frame)))
                             ? ReceiveReply(state.socket, reply, singleRead)
                             : -1;
    if (received < 0)
        CloseStatusSocket(state, portName);
    return received;
}

}  // namespace monitor
