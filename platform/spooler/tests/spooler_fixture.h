// Shared steps of the spooler tests: printers on a driver without a configuration module (so
// no driver event runs), handles, sized queries and the files under the test root.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "paths/path_map.h"
#include "temp_root.h"

namespace spooler_test {

inline void InstallPrinter(const std::u16string& name, const std::u16string& port,
                           DWORD attributes = 0) {
    std::u16string driverName = u"Test Driver";
    std::u16string file = u"absent.dll";
    DRIVER_INFO_2W driver{3, driverName.data(), nullptr, file.data(), file.data(), file.data()};
    ASSERT_TRUE(AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&driver)));
    std::u16string printerName = name;
    std::u16string portName = port;
    PRINTER_INFO_2W info{};
    info.pPrinterName = printerName.data();
    info.pDriverName = driverName.data();
    info.pPortName = portName.data();
    info.Attributes = attributes;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr) << GetLastError();
    ClosePrinter(printer);
}

inline HANDLE OpenPrinter(const std::u16string& name, DWORD access = PRINTER_ACCESS_USE) {
    std::u16string text = name;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(text.empty() ? nullptr : text.data(), &printer, &defaults))
        << GetLastError();
    return printer;
}

// Calls a sized query twice, the spooler's way, and returns the filled block.
template <typename Query>
std::vector<BYTE> Sized(Query query) {
    DWORD needed = 0;
    EXPECT_FALSE(query(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> block(needed);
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

inline void UseVirtualTime() {
    platform::UseVirtualClock({2024, 5, 3, 17, 9, 30, 0, 0});
}

inline std::u16string Text(LPCWSTR text) {
    return text != nullptr ? text : u"(null)";
}

}  // namespace spooler_test
