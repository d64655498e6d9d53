// One TCP connection to a printer's raw port, with every wait bounded on the layer's clock.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

namespace platform::ports {

class TcpConnection {
public:
    TcpConnection() = default;
    ~TcpConnection() { Close(); }
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Connects to host:port (IPv4, a name or a dotted address). The system's error code.
    DWORD Connect(const std::string& host, uint16_t port, DWORD timeoutMs);
    // Sends every byte or fails; a failed send closes the connection.
    DWORD Send(const BYTE* data, DWORD size, DWORD timeoutMs);
    // Whatever arrives within the time-out (ERROR_TIMEOUT when nothing did); 0 bytes when the
    // peer closed.
    DWORD Receive(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& received);
    // Ends the sending side and waits until the peer has read everything and closed: only
    // then has the printer taken all the bytes. The connection is closed either way.
    DWORD Finish(DWORD timeoutMs);
    void Close();

private:
    // Waits until the socket is ready for `events`; ERROR_TIMEOUT when the time passes.
    DWORD WaitFor(short events, DWORD timeoutMs) const;

    int fd_ = -1;
};

}  // namespace platform::ports
