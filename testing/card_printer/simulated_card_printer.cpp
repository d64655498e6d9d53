#include "simulated_card_printer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "device_attachment.h"

namespace testing_support {
namespace {

constexpr auto kSegmentPause = std::chrono::milliseconds(20);
constexpr char kEtx = 0x03;

// The requests of a device write that carries commands alone: whole frames of "REQ" requests
// or report queries. Nothing when it is job bytes.
std::optional<std::vector<std::string>> CommandsIn(std::string_view bytes) {
    std::string rest(bytes);
    std::vector<std::string> commands;
    while (!rest.empty()) {
        std::optional<std::string> request = TakeRequest(rest);
        if (!request || !(request->starts_with("REQ,") || request->starts_with("QPR"))) {
            return std::nullopt;
        }
        commands.push_back(std::move(*request));
    }
    return commands;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Closes so that the peer's next send fails at once, as when a printer resets.
void ResetConnection(int fd) {
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}

}  // namespace

SimulatedCardPrinter::SimulatedCardPrinter()
    : listeners_(ListenOnOwnLoopbackAddress({kStatusPort, kJobPort})),
      address_(listeners_.address),
      attachment_(std::make_shared<DeviceAttachment>(this)) {
    acceptors_.emplace_back(&SimulatedCardPrinter::Accept, this, listeners_.sockets[0].Fd(),
                            &SimulatedCardPrinter::ServeStatus);
    acceptors_.emplace_back(&SimulatedCardPrinter::Accept, this, listeners_.sockets[1].Fd(),
                            &SimulatedCardPrinter::ServeJob);
}

SimulatedCardPrinter::~SimulatedCardPrinter() {
    attachment_->Detach();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : connections_) {
            shutdown(fd, SHUT_RDWR);
        }
    }
    changed_.notify_all();
    for (const ListeningSocket& socket : listeners_.sockets) {
        shutdown(socket.Fd(), SHUT_RDWR);
    }
    for (std::thread& acceptor : acceptors_) {
        acceptor.join();
    }
    for (std::thread& connection : connectionThreads_) {
        connection.join();
    }
}

void SimulatedCardPrinter::Accept(int listeningFd, void (SimulatedCardPrinter::*serve)(int)) {
    while (true) {
        const int fd = accept4(listeningFd, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (stopping_) {
            if (fd >= 0) {
                close(fd);
            }
            return;
        }
        if (fd < 0) {
            continue;
        }
        connections_.push_back(fd);
        std::lock_guard threadsLock(connectionThreadsMutex_);
        connectionThreads_.emplace_back(serve, this, fd);
    }
}

void SimulatedCardPrinter::Forget(int fd) {
    std::lock_guard lock(mutex_);
    std::erase(connections_, fd);
}

void SimulatedCardPrinter::ServeStatus(int fd) {
    std::string received;
    char buffer[4096];
    bool open = true;
    while (open) {
        const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        received.append(buffer, static_cast<size_t>(count));
        while (open) {
            const std::optional<std::string> request = TakeRequest(received);
            if (!request) {
                break;
            }
            std::unique_lock lock(mutex_);
            requests_.push_back(*request);
            const std::optional<std::string> reply = ReplyTo(*request, status_);
            const StatusChannelBehaviour behaviour = behaviour_;
            lock.unlock();
            if (!reply || behaviour == StatusChannelBehaviour::Silent) {
                continue;
            }
            if (behaviour == StatusChannelBehaviour::DropMidReply) {
                SendAll(fd, std::string_view(*reply).substr(0, reply->size() / 2));
                open = false;
            } else {
                SendReply(fd, *reply);
            }
        }
    }
    Forget(fd);
    close(fd);
}

void SimulatedCardPrinter::SendReply(int fd, const std::string& reply) {
    unsigned segments;
    {
        std::lock_guard lock(mutex_);
        segments = std::clamp<unsigned>(replySegments_, 1, static_cast<unsigned>(reply.size()));
    }
    const size_t piece = (reply.size() + segments - 1) / segments;
    for (size_t at = 0; at < reply.size(); at += piece) {
        if (at > 0) {
            std::this_thread::sleep_for(kSegmentPause);
        }
        if (!SendAll(fd, std::string_view(reply).substr(at, piece))) {
            return;
        }
    }
}

bool SimulatedCardPrinter::WaitWhileJobChannelSilent() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !jobChannelSilent_; });
    return !stopping_;
}

void SimulatedCardPrinter::ServeJob(int fd) {
    size_t dropAfter;
    {
        std::lock_guard lock(mutex_);
        dropAfter = std::exchange(dropAfter_, SIZE_MAX);
    }
    std::string bytes;
    char buffer[65536];
    while (WaitWhileJobChannelSilent()) {
        const size_t wanted = std::min(sizeof buffer, dropAfter - bytes.size());
        if (wanted == 0) {
            Forget(fd);
            ResetConnection(fd);
            EndJob(std::move(bytes), JobConnectionEnd::Dropped);
            return;
        }
        const ssize_t count = recv(fd, buffer, wanted, 0);
        if (count <= 0) {
            Forget(fd);
            close(fd);
            EndJob(std::move(bytes),
                   count == 0 ? JobConnectionEnd::Closed : JobConnectionEnd::Reset);
            return;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
    Forget(fd);
    close(fd);
}

void SimulatedCardPrinter::EndJob(std::string bytes, JobConnectionEnd end) {
    std::lock_guard lock(mutex_);
    if (stopping_ || bytes.empty()) {
        return;
    }
    jobs_.push_back(JudgeReceivedJob(std::move(bytes), end));
    changed_.notify_all();
}

void SimulatedCardPrinter::SetBusy(bool busy) {
    std::lock_guard lock(mutex_);
    status_.busy = busy;
}

void SimulatedCardPrinter::SetError(uint32_t code, uint32_t detail) {
    std::lock_guard lock(mutex_);
    status_.SetError(code, detail);
}

void SimulatedCardPrinter::SetStatusField(unsigned field, std::string text) {
    std::lock_guard lock(mutex_);
    status_.fields.at(field) = std::move(text);
}

void SimulatedCardPrinter::SetStatusBehaviour(StatusChannelBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
}

void SimulatedCardPrinter::SetReplySegments(unsigned segments) {
    std::lock_guard lock(mutex_);
    replySegments_ = segments;
}

std::vector<std::string> SimulatedCardPrinter::StatusRequests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void SimulatedCardPrinter::DropNextJobAfter(size_t bytes) {
    std::lock_guard lock(mutex_);
    dropAfter_ = bytes;
}

void SimulatedCardPrinter::SetJobChannelSilent(bool silent) {
    {
        std::lock_guard lock(mutex_);
        jobChannelSilent_ = silent;
    }
    changed_.notify_all();
}

std::vector<ReceivedJob> SimulatedCardPrinter::Jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

std::vector<ReceivedJob> SimulatedCardPrinter::CompleteJobs() const {
    std::vector<ReceivedJob> complete = Jobs();
    std::erase_if(complete, [](const ReceivedJob& job) { return !job.complete; });
    return complete;
}

bool SimulatedCardPrinter::WaitForJobs(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return jobs_.size() >= count; });
}

std::shared_ptr<platform::usb::ScriptedUsbPrinter> SimulatedCardPrinter::UsbInterface() {
    return UsbSideOf(attachment_);
}

std::shared_ptr<platform::parallel::ScriptedParallelPrinter>
SimulatedCardPrinter::ParallelInterface() {
    return ParallelSideOf(attachment_);
}

void SimulatedCardPrinter::SetPaperOut(bool paperOut) {
    std::lock_guard lock(mutex_);
    status_.paperOut = paperOut;
}

void SimulatedCardPrinter::FailDeviceWriteAfter(size_t bytes) {
    std::lock_guard lock(mutex_);
    deviceFailAfter_ = bytes;
}

std::string SimulatedCardPrinter::OpenDeviceJob() const {
    std::lock_guard lock(mutex_);
    return deviceJob_;
}

CardPrinterStatus SimulatedCardPrinter::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// Between jobs a write of commands is answered; anything else is job bytes, and the job ends
// at the ETX after which its bytes read as a whole card job.
bool SimulatedCardPrinter::TakeDeviceBytes(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (deviceJob_.empty()) {
        if (const auto commands = CommandsIn(bytes)) {
            for (const std::string& command : *commands) {
                requests_.push_back(command);
                deviceReplies_ += ReplyTo(command, status_).value_or("");
            }
            return true;
        }
    }
    const size_t room = deviceFailAfter_ - std::min(deviceFailAfter_, deviceJob_.size());
    const bool fails = bytes.size() > room;
    if (fails) {
        bytes = bytes.substr(0, room);
        deviceFailAfter_ = SIZE_MAX;
    }
    deviceJob_ += bytes;
    if (!deviceJob_.empty() && deviceJob_.back() == kEtx) {
        ReceivedJob job = JudgeReceivedJob(deviceJob_, JobConnectionEnd::Stream);
        if (job.complete) {
            jobs_.push_back(std::move(job));
            deviceJob_.clear();
            changed_.notify_all();
        }
    }
    return !fails;
}

std::string SimulatedCardPrinter::GiveDeviceReply(size_t size) {
    std::lock_guard lock(mutex_);
    std::string reply = deviceReplies_.substr(0, size);
    deviceReplies_.erase(0, reply.size());
    return reply;
}

}  // namespace testing_support
