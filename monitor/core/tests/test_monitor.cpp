#include "test_monitor.h"

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <winspool.h>

#include "monitor_variant.h"
#include "no_status_engine.h"
#include "port_entry_points.h"
#include "test_printer.h"

namespace monitor {

namespace {

void RecordPoll(PortInstance&) {
    std::lock_guard lock(monitor_test::Polls().mutex);
    monitor_test::Polls().ticks.push_back(GetTickCount64());
}

MonitorVariant testVariant{false, &WithoutStatusEngine, &WithoutStatusEngine, &RecordPoll};

}  // namespace

const MonitorVariant& ThisMonitor() {
    return testVariant;
}

}  // namespace monitor

namespace monitor_test {
namespace {

struct FilePort {
    std::u16string name;
};

std::u16string OutputPath(const std::u16string& port) {
    std::u16string file;
    for (const char16_t c : port)
        file += (c == u':' || c == u'\\' || c == u',') ? u'_' : c;
    return u"C:\\" + file + u".out";
}

BOOL WINAPI OpenFilePort(LPWSTR name, PHANDLE port) {
    *port = new FilePort{name};
    return TRUE;
}

BOOL WINAPI StartFileDoc(HANDLE, LPWSTR, DWORD, DWORD, LPBYTE) {
    return TRUE;
}

BOOL WINAPI WriteFilePort(HANDLE port, LPBYTE buffer, DWORD size, LPDWORD written) {
    *written = 0;
    if (FailWrites())
        return platform::Fail(ERROR_DISK_FULL);
    const HANDLE file = CreateFileW(OutputPath(static_cast<FilePort*>(port)->name).c_str(),
                                    FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    SetFilePointer(file, 0, nullptr, FILE_END);
    const BOOL result = WriteFile(file, buffer, size, written, nullptr);
    CloseHandle(file);
    return result;
}

BOOL WINAPI ReadFilePort(HANDLE, LPBYTE, DWORD, LPDWORD read) {
    *read = 0;
    return TRUE;
}

BOOL WINAPI EndFileDoc(HANDLE) {
    return TRUE;
}

BOOL WINAPI CloseFilePort(HANDLE port) {
    delete static_cast<FilePort*>(port);
    return TRUE;
}

}  // namespace

void UseTarvoVariant(bool tarvo) {
    monitor::testVariant.tarvo = tarvo;
}

PollRecord& Polls() {
    static PollRecord record;
    return record;
}

size_t PollCount() {
    std::lock_guard lock(Polls().mutex);
    return Polls().ticks.size();
}

MONITOR FilePortMonitor() {
    MONITOR table{};
    table.pfnOpenPort = &OpenFilePort;
    table.pfnStartDocPort = &StartFileDoc;
    table.pfnWritePort = &WriteFilePort;
    table.pfnReadPort = &ReadFilePort;
    table.pfnEndDocPort = &EndFileDoc;
    table.pfnClosePort = &CloseFilePort;
    return table;
}

std::atomic<bool>& FailWrites() {
    static std::atomic<bool> fail = false;
    return fail;
}

std::string PortOutput(const std::u16string& port) {
    const HANDLE file = CreateFileW(OutputPath(port).c_str(), FILE_READ_DATA, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

void MonitorTest::SetUp() {
    platform::UseVirtualClock({2026, 4, 3, 9, 9, 0, 0, 0});
    CreateDirectoryW(u"C:\\", nullptr);
    printer_.emplace();
    std::u16string path = kRegistryPath;
    table_ = monitor::InitializeMonitor(path.data());
    ASSERT_NE(table_, nullptr);
    portMonitor_ = FilePortMonitor();
}

void MonitorTest::TearDown() {
    for (const HANDLE port : open_)
        table_->Monitor.pfnClosePort(port);
    printer_.reset();
}

HANDLE MonitorTest::OpenPort(const std::u16string& port) {
    std::u16string portName = port;
    std::u16string printerName = printer_->Name();
    HANDLE handle = nullptr;
    EXPECT_TRUE(
        table_->Monitor.pfnOpenPortEx(portName.data(), printerName.data(), &handle, &portMonitor_))
        << GetLastError();
    if (handle != nullptr)
        open_.push_back(handle);
    return handle;
}

DWORD MonitorTest::StartJob() {
    const HANDLE printer = testing_support::OpenTestPrinter(printer_->Name());
    std::u16string document = u"Card";
    DOC_INFO_1W info{document.data(), nullptr, nullptr};
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    ClosePrinter(printer);
    return job;
}

void MonitorTest::Step() {
    platform::AdvanceClock(kStepMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace monitor_test
