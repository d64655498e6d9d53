#include "halftone_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include "installed_cvaui.h"
#include "test_printer.h"

namespace {

TEST(ReadHalftoneInfo, TakesOnlyAValueOfExactly132Bytes) {
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Card Printer", u"Corvanta Baltrem (V2)")));
    std::u16string name = u"Card Printer";
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &allAccess));
    std::u16string valueName = u"CurDevHTInfo";
    BYTE info[kHalftoneInfoSize];
    std::fill(std::begin(info), std::end(info), 0xEE);
    EXPECT_FALSE(ReadHalftoneInfo(printer, info)) << "no value";

    for (DWORD size : {131u, 133u, 0u, 132u}) {
        SCOPED_TRACE(size);
        std::vector<BYTE> value(size);
        for (DWORD i = 0; i < size; ++i) {
            value[i] = static_cast<BYTE>(i);
        }
        ASSERT_EQ(SetPrinterDataW(printer, valueName.data(), REG_BINARY, value.data(), size),
                  static_cast<DWORD>(ERROR_SUCCESS));
        const bool exact = size == kHalftoneInfoSize;
        EXPECT_EQ(ReadHalftoneInfo(printer, info), exact ? TRUE : FALSE);
        EXPECT_EQ(info[1], exact ? 1 : 0xEE) << "the buffer changes only with a whole record";
        EXPECT_EQ(info[131], exact ? 131 : 0xEE);
    }
    ClosePrinter(printer);
}

}  // namespace
