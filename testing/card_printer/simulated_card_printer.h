// A card printer of families 1 to 3 on loopback: the status channel (TCP 9120) answers "GPS"
// and "INF" from a state the test scripts, the job channel (TCP 9100) records what each
// connection carries. The same printer is reachable as a scripted USB or parallel device. Faults
// can be scripted: silence, a reply cut short, a job connection dropped after some bytes. The
// assumptions where the printer's behaviour is open are in the README beside this file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <platform_test_controls.h>

#include "card_printer_status.h"
#include "loopback_listener.h"
#include "received_job.h"

namespace testing_support {

class DeviceAttachment;

constexpr uint16_t kStatusPort = 9120;
constexpr uint16_t kJobPort = 9100;

enum class StatusChannelBehaviour {
    Answer,        // every reply, in the scripted number of segments
    Silent,        // reads requests and never answers
    DropMidReply,  // sends the first half of the reply, then closes the connection
};

class SimulatedCardPrinter {
public:
    SimulatedCardPrinter();
    ~SimulatedCardPrinter();
    SimulatedCardPrinter(const SimulatedCardPrinter&) = delete;
    SimulatedCardPrinter& operator=(const SimulatedCardPrinter&) = delete;

    // The printer's own address, "127.a.b.c".
    const std::string& Address() const { return address_; }

    // The status channel.
    void SetBusy(bool busy);
    void SetError(uint32_t code, uint32_t detail);
    void SetStatusField(unsigned field, std::string text);
    void SetStatusBehaviour(StatusChannelBehaviour behaviour);
    // Each reply is sent in this many pieces, a short pause apart (at least 1).
    void SetReplySegments(unsigned segments);
    // The requests read so far, their fields as sent ("REQ,GPS,").
    std::vector<std::string> StatusRequests() const;

    // The job channel. The next job connection is reset after this many bytes (once).
    void DropNextJobAfter(size_t bytes);
    // While silent the printer accepts job connections but reads nothing.
    void SetJobChannelSilent(bool silent);
    // Every job connection that has ended, in the order they ended.
    std::vector<ReceivedJob> Jobs() const;
    std::vector<ReceivedJob> CompleteJobs() const;
    // Waits (in real time, as a guard against a hang) until this many job connections ended.
    bool WaitForJobs(size_t count, std::chrono::milliseconds limit) const;

    // The printer as a USB printer interface and as a printer on a parallel port, for
    // platform::usb::UseScriptedUsbDevices and platform::parallel::UseScriptedParallelPrinters.
    // Both share the status and the job recorder; once the printer is gone they fail every call.
    std::shared_ptr<platform::usb::ScriptedUsbPrinter> UsbInterface();
    std::shared_ptr<platform::parallel::ScriptedParallelPrinter> ParallelInterface();
    // Out of paper: shown by the USB port status and the parallel status lines.
    void SetPaperOut(bool paperOut);
    // The next device write that takes the job past this many bytes fails there (once); the
    // printer keeps the bytes it took.
    void FailDeviceWriteAfter(size_t bytes);
    // The job bytes over USB or parallel that have not read as a whole job (yet).
    std::string OpenDeviceJob() const;

private:
    friend class DeviceAttachment;
    bool TakeDeviceBytes(std::string_view bytes);
    std::string GiveDeviceReply(size_t size);
    CardPrinterStatus Status() const;

    void Accept(int listeningFd, void (SimulatedCardPrinter::*serve)(int));
    void ServeStatus(int fd);
    void ServeJob(int fd);
    void SendReply(int fd, const std::string& reply);
    bool WaitWhileJobChannelSilent();
    void EndJob(std::string bytes, JobConnectionEnd end);
    void Forget(int fd);

    LoopbackListeners listeners_;
    std::string address_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    CardPrinterStatus status_;
    StatusChannelBehaviour behaviour_ = StatusChannelBehaviour::Answer;
    unsigned replySegments_ = 1;
    std::vector<std::string> requests_;
    size_t dropAfter_ = SIZE_MAX;
    bool jobChannelSilent_ = false;
    std::vector<ReceivedJob> jobs_;
    std::vector<int> connections_;
    std::string deviceJob_;
    std::string deviceReplies_;
    size_t deviceFailAfter_ = SIZE_MAX;
    std::shared_ptr<DeviceAttachment> attachment_;

    std::vector<std::thread> acceptors_;
    std::mutex connectionThreadsMutex_;
    std::vector<std::thread> connectionThreads_;
};

}  // namespace testing_support
