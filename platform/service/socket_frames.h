// Messages on a local stream socket: a 4-byte length, then the message's bytes; the message's
// descriptors travel with its first byte (SCM_RIGHTS).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <windows.h>

#include "base/descriptor.h"

namespace platform::service {

inline constexpr size_t kMaxMessageBytes = 64 << 20;
inline constexpr size_t kMaxMessageDescriptors = 4;

// False when the socket fails (errno set) or the message is over the limits.
bool SendMessage(int socket, std::span<const BYTE> bytes, std::span<const Descriptor> descriptors);
// False at the end of the stream (errno 0), when the socket fails, or for a message over the
// limits or with descriptors cut off (EMSGSIZE); descriptors received so far are closed then.
bool ReceiveMessage(int socket, std::vector<BYTE>& bytes, std::vector<Descriptor>& descriptors);

}  // namespace platform::service
