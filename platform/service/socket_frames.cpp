#include "service/socket_frames.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::service {
namespace {

constexpr size_t kControlBytes = CMSG_SPACE(sizeof(int) * kMaxMessageDescriptors);

// Sends the rest of a message after its first piece went out with the descriptors.
bool SendAll(int socket, const BYTE* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int socket, BYTE* data, size_t size) {
    while (size > 0) {
        const ssize_t received = recv(socket, data, size, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0) {
            if (received == 0)
                errno = 0;
            return false;
        }
        data += received;
        size -= static_cast<size_t>(received);
    }
    return true;
}

void TakeDescriptors(msghdr& message, std::vector<Descriptor>& descriptors) {
    for (cmsghdr* control = CMSG_FIRSTHDR(&message); control != nullptr;
         control = CMSG_NXTHDR(&message, control)) {
        if (control->cmsg_level != SOL_SOCKET || control->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (control->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(control) + i * sizeof(int), sizeof fd);
            descriptors.emplace_back(fd);
        }
    }
}

}  // namespace

bool SendMessage(int socket, std::span<const BYTE> bytes, std::span<const Descriptor> descriptors) {
    if (bytes.size() > kMaxMessageBytes || descriptors.size() > kMaxMessageDescriptors) {
        errno = EMSGSIZE;
        return false;
    }
    const auto length = static_cast<uint32_t>(bytes.size());
    iovec pieces[2] = {{const_cast<uint32_t*>(&length), sizeof length},
                       {const_cast<BYTE*>(bytes.data()), bytes.size()}};
    alignas(cmsghdr) char control[kControlBytes] = {};
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = bytes.empty() ? 1 : 2;
    if (!descriptors.empty()) {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptors.size());
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
        for (size_t i = 0; i < descriptors.size(); ++i) {
            const int fd = descriptors[i].get();
            std::memcpy(CMSG_DATA(rights) + i * sizeof(int), &fd, sizeof fd);
        }
    }
    ssize_t sent = -1;
    do {
        sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent <= 0)
        return false;
    const size_t total = sizeof length + bytes.size();
    const size_t done = static_cast<size_t>(sent);
    if (done < sizeof length) {
        return SendAll(socket, reinterpret_cast<const BYTE*>(&length) + done,
                       sizeof length - done) &&
               SendAll(socket, bytes.data(), bytes.size());
    }
    return SendAll(socket, bytes.data() + (done - sizeof length), total - done);
}

bool ReceiveMessage(int socket, std::vector<BYTE>& bytes, std::vector<Descriptor>& descriptors) {
    bytes.clear();
    descriptors.clear();
    uint32_t length = 0;
    iovec piece{&length, sizeof length};
    alignas(cmsghdr) char control[kControlBytes] = {};
    msghdr message{};
    message.msg_iov = &piece;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received = -1;
    do {
        received = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (received < 0 && errno == EINTR);
    if (received <= 0) {
        if (received == 0)
            errno = 0;
        return false;
    }
    TakeDescriptors(message, descriptors);
    const auto done = static_cast<size_t>(received);
    if (!ReceiveAll(socket, reinterpret_cast<BYTE*>(&length) + done, sizeof length - done))
        return false;
    if ((message.msg_flags & MSG_CTRUNC) != 0 || length > kMaxMessageBytes) {
        descriptors.clear();
        errno = EMSGSIZE;
        return false;
    }
    bytes.resize(length);
    return ReceiveAll(socket, bytes.data(), bytes.size());
}

}  // namespace platform::service
