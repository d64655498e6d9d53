// Shared steps of the spooler tests: printers on a driver without modules (so no driver event
// runs), a root served by the spooler service, port monitors, sized queries and the files under
// the test root.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winsplp.h>
#include <winspool.h>

#include "spooler_service.h"
#include "temp_root.h"
#include "test_printer.h"

namespace spooler_test {

// A printer on a driver whose modules are not installed, so no driver event runs.
inline void InstallPrinter(const std::u16string& name, const std::u16string& port,
                           DWORD attributes = 0) {
    testing_support::InstallTestPrinter(
        {name, u"Test Driver", port, u"absent.dll", u"absent.dll", {}, attributes});
}

using testing_support::OpenTestPrinter;

// "Card Printer" on the port "C:\out\card.prn" (c/out/card.prn under the root).
inline void InstallCardPrinter() {
    CreateDirectoryW(u"C:\\", nullptr);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\out", nullptr));
    InstallPrinter(u"Card Printer", u"C:\\out\\card.prn");
}

// Prints the bytes as one document on the printer; the job's id.
inline DWORD PrintDocument(const char16_t* printer, const char16_t* document,
                           const std::string& bytes, const char16_t* outputFile = nullptr) {
    HANDLE handle = OpenTestPrinter(printer);
    std::u16string name = document;
    std::u16string output = outputFile != nullptr ? outputFile : u"";
    DOC_INFO_1W doc{name.data(), outputFile != nullptr ? output.data() : nullptr, nullptr};
    const DWORD jobId = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&doc));
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(handle, const_cast<char*>(bytes.data()),
                             static_cast<DWORD>(bytes.size()), &written));
    EXPECT_TRUE(EndDocPrinter(handle));
    ClosePrinter(handle);
    return jobId;
}

// A port monitor with the system's classic table and these port entry points.
inline MONITOREX PortMonitor(decltype(MONITOR::pfnOpenPort) open,
                             decltype(MONITOR::pfnStartDocPort) startDoc,
                             decltype(MONITOR::pfnWritePort) write,
                             decltype(MONITOR::pfnReadPort) read,
                             decltype(MONITOR::pfnEndDocPort) endDoc,
                             decltype(MONITOR::pfnClosePort) close) {
    MONITOREX monitor{sizeof(MONITOR), {}};
    monitor.Monitor.pfnOpenPort = open;
    monitor.Monitor.pfnStartDocPort = startDoc;
    monitor.Monitor.pfnWritePort = write;
    monitor.Monitor.pfnReadPort = read;
    monitor.Monitor.pfnEndDocPort = endDoc;
    monitor.Monitor.pfnClosePort = close;
    return monitor;
}

// "Root Printer" on "FILE:", served by the root's spooler service, for tests that act as root
// and as another user (other_user.h): they need root.
class ServedRoot : public ::testing::Test {
protected:
    void SetUp() override {
        if (getuid() != 0)
            GTEST_SKIP() << "acting as another user needs root";
        service_.emplace();
        InstallPrinter(u"Root Printer", u"FILE:");
    }

    std::optional<testing_support::SpoolerService> service_;
};

// Calls a sized query twice, the spooler's way, and returns the filled block.
template <typename Query>
std::vector<BYTE> Sized(Query query) {
    DWORD needed = 0;
    EXPECT_FALSE(query(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> block(needed);
    EXPECT_FALSE(query(block.data(), needed - 1, &needed));
    EXPECT_TRUE(query(block.data(), needed, &needed)) << GetLastError();
    return block;
}

inline std::filesystem::path HostPathOf(const std::string& relative) {
    return testing_support::TestRoot() / relative;
}

inline std::string FileContents(const std::string& relative) {
    std::ifstream in(HostPathOf(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A one-sided card job with a K panel of `panelBytes` bytes.
inline std::string CardJob(size_t panelBytes) {
    std::string panel(panelBytes, '\0');
    for (size_t i = 0; i < panelBytes; ++i)
        panel[i] = static_cast<char>(i * 13 + i / 97);
    return std::string(64, '\x05') + "\x01,NOC1,KEE,SZK" + std::to_string(panelBytes) + "\x1C" +
           panel + "\x1CK:\x03";
}

inline void UseVirtualTime() {
    platform::UseVirtualClock({2024, 5, 3, 17, 9, 30, 0, 0});
}

inline std::u16string Text(LPCWSTR text) {
    return text != nullptr ? text : u"(null)";
}

}  // namespace spooler_test
