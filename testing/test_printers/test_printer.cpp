#include "test_printer.h"

#include <gtest/gtest.h>

namespace testing_support {

void InstallTestPrinter(const tools::PrinterSetup& setup) {
    constexpr DWORD kPatience = 60000;
    ASSERT_TRUE(tools::InstallPrinter(setup)) << "error " << GetLastError();
    ASSERT_TRUE(tools::WaitForSpooler(setup.printerName, kPatience));
}

HANDLE OpenTestPrinter(const std::u16string& printerName, DWORD access) {
    std::u16string name = printerName;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.empty() ? nullptr : name.data(), &printer, &defaults))
        << "error " << GetLastError();
    return printer;
}

}  // namespace testing_support
