// Shared steps of the spooler tests: printers on a driver without modules (so no driver event
// runs), sized queries and the files under the test root.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>
#include <winspool.h>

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

inline void UseVirtualTime() {
    platform::UseVirtualClock({2024, 5, 3, 17, 9, 30, 0, 0});
}

inline std::u16string Text(LPCWSTR text) {
    return text != nullptr ? text : u"(null)";
}

}  // namespace spooler_test
