#include "ports/parallel_devices.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <platform_test_controls.h>
#include <windows.h>

#include "ports/parallel_line_status.h"
#include "usb/scripted_read.h"

namespace platform::ports {
namespace {

constexpr DWORD kParQueryInformation = 0x160004;
// How often a device that takes or has nothing is asked again within a time-out.
constexpr DWORD kRetryMs = 10;

// A parallel port's requests: the information query from its status lines.
class ParallelLink : public DeviceLink {
public:
    DWORD Control(DWORD code, const BYTE*, DWORD, BYTE* output, DWORD outputSize,
                  DWORD& returned) override {
        returned = 0;
        if (code != kParQueryInformation) {
            return ERROR_INVALID_FUNCTION;
        }
        if (outputSize < 1) {
            return ERROR_INSUFFICIENT_BUFFER;
        }
        BYTE lines = 0;
        if (const DWORD result = LineStatus(lines); result != ERROR_SUCCESS) {
            return result;
        }
        output[0] = ParallelInformation(lines);
        returned = 1;
        return ERROR_SUCCESS;
    }

protected:
    virtual DWORD LineStatus(BYTE& lines) = 0;
};

DWORD ErrorOfErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return ERROR_DEVICE_NOT_CONNECTED;
        case EBUSY:
            return ERROR_BUSY;
        case ENOSPC:
            return ERROR_NOT_READY;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// The kernel's device, opened without blocking: a printer that takes or has nothing is asked
// again until the time-out passes on the layer's clock.
class KernelParallelLink : public ParallelLink {
public:
    explicit KernelParallelLink(int fd) : fd_(fd) {}
    ~KernelParallelLink() override { close(fd_); }

    DWORD Write(const BYTE* data, DWORD size, DWORD timeoutMs, DWORD& written) override {
        written = 0;
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (written < size) {
            const ssize_t sent = write(fd_, data + written, size - written);
            if (sent > 0) {
                written += static_cast<DWORD>(sent);
            } else if (const DWORD error = WaitOrFail(sent, deadline); error != ERROR_SUCCESS) {
                return error;
            }
        }
        return ERROR_SUCCESS;
    }

    DWORD Read(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) override {
        read = 0;
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got > 0) {
                read = static_cast<DWORD>(got);
                return ERROR_SUCCESS;
            }
            if (const DWORD error = WaitOrFail(got, deadline); error != ERROR_SUCCESS) {
                return error;
            }
        }
    }

protected:
    DWORD LineStatus(BYTE& lines) override {
        int status = 0;
        if (ioctl(fd_, LPGETSTATUS, &status) != 0) {
            return ErrorOfErrno(errno);
        }
        lines = static_cast<BYTE>(status);
        return ERROR_SUCCESS;
    }

private:
    // After a call that moved nothing: wait a little when the device is not ready yet.
    static DWORD WaitOrFail(ssize_t result, ULONGLONG deadline) {
        if (result < 0 && errno != EAGAIN && errno != EINTR) {
            return ErrorOfErrno(errno);
        }
        if (GetTickCount64() >= deadline) {
            return ERROR_TIMEOUT;
        }
        Sleep(kRetryMs);
        return ERROR_SUCCESS;
    }

    int fd_;
};

class ScriptedParallelLink : public ParallelLink {
public:
    explicit ScriptedParallelLink(std::shared_ptr<parallel::ScriptedParallelPrinter> printer)
        : printer_(std::move(printer)) {}

    DWORD Write(const BYTE* data, DWORD size, DWORD, DWORD& written) override {
        written = 0;
        if (!printer_->Write(std::string_view(reinterpret_cast<const char*>(data), size))) {
            return ERROR_WRITE_FAULT;
        }
        written = size;
        return ERROR_SUCCESS;
    }

    DWORD Read(BYTE* buffer, DWORD size, DWORD timeoutMs, DWORD& read) override {
        return usb::ReadScripted([this](size_t n) { return printer_->Read(n); }, buffer, size,
                                 timeoutMs, read);
    }

protected:
    DWORD LineStatus(BYTE& lines) override {
        const std::optional<uint8_t> status = printer_->LineStatus();
        if (!status) {
            return ERROR_GEN_FAILURE;
        }
        lines = *status;
        return ERROR_SUCCESS;
    }

private:
    std::shared_ptr<parallel::ScriptedParallelPrinter> printer_;
};

std::mutex scriptedMutex;
std::optional<std::map<unsigned, std::shared_ptr<parallel::ScriptedParallelPrinter>>> scripted;

DWORD OpenKernelDevice(unsigned number, std::shared_ptr<DeviceLink>& link) {
    const std::string path = "/dev/lp" + std::to_string(number - 1);
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return ErrorOfErrno(errno);
    }
    link = std::make_shared<KernelParallelLink>(fd);
    return ERROR_SUCCESS;
}

}  // namespace

DWORD OpenParallelDevice(unsigned number, std::shared_ptr<DeviceLink>& link) {
    {
        std::lock_guard lock(scriptedMutex);
        if (scripted) {
            const auto found = scripted->find(number);
            if (found == scripted->end()) {
                return ERROR_DEVICE_NOT_CONNECTED;
            }
            link = std::make_shared<ScriptedParallelLink>(found->second);
            return ERROR_SUCCESS;
        }
    }
    return OpenKernelDevice(number, link);
}

}  // namespace platform::ports

namespace platform::parallel {

void UseScriptedParallelPrinters(
    std::map<unsigned, std::shared_ptr<ScriptedParallelPrinter>> printers) {
    std::lock_guard lock(ports::scriptedMutex);
    ports::scripted = std::move(printers);
}

}  // namespace platform::parallel
