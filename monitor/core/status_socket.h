// The monitor's own TCP link to port 9120 of a network printer: finding the printer's address,
// connecting with a bounded wait, sending frames and reading replies with bounded retries.
#pragma once

#include <winsock2.h>

#include <string>

#include <windows.h>

#include "port_instance.h"

namespace monitor {

inline constexpr USHORT kStatusPort = 9120;
inline constexpr DWORD kReceiveTimeoutMs = 3000;
inline constexpr int kReplyBufferBytes = 1024;
inline constexpr int kReceiveRetries = 15;
inline constexpr int kSingleReadRetries = 10;

enum ConnectResult { kConnected = 0, kNoAddress = 1, kConnectFailed = 2, kNoTimeout = 3 };

// The printer's IPv4 address (network order) for a port name, cut at its first ",".
bool GetPrinterAddress(const std::string& portName, ULONG& address);
ConnectResult ConnectStatusSocket(SOCKET& socket, std::u16string_view portName);
// Ends the sending side, drains what the printer still sends (bounded), closes.
void CloseSocketDrained(SOCKET socket);

// Connects the port's socket when it is closed; whether it is open.
bool OpenStatusSocket(PortStatusState& state, const std::u16string& portName);
void CloseStatusSocket(PortStatusState& state, const std::u16string& portName);

// Sends every byte, looping over partial sends.
bool SendFrame(SOCKET socket, const char* bytes, int length);
// Receives a card-printer reply into `buffer` (kReplyBufferBytes) until its last byte is ETX or
// the buffer is full, zero-terminated; a single read ends after one successful receive. The
// number of bytes, or -1.
int ReceiveReply(SOCKET socket, char* buffer, bool singleRead);
// Receives `length` bytes of a Tarvo reply; a single read ends after one successful receive.
// The number of bytes, or -1.
int TarvoReceive(SOCKET socket, char* buffer, int length, bool singleRead);

// One exchange of a card-printer frame on the port's link, under the port's exchange guard so
// that no other exchange interleaves: connects when the link is closed, sends the zero-terminated
// frame and reads the reply (see ReceiveReply). Any failure closes the link, so that the next
// exchange connects again. The reply's length, or -1.
int ExchangeCardFrame(PortStatusState& state, const std::u16string& portName, const char* frame,
                      char* reply, bool singleRead);

}  // namespace monitor
