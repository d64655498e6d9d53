// DrvUpgradePrinter as the layer's spooler calls it when a printer's driver is replaced, and
// through the export of the installed cvaui.
#include "drv_upgrade_printer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>

#include "devmode_bytes.h"
#include "installed_cvaui.h"
#include "printer_values.h"
#include "test_printer.h"

namespace {

const std::u16string kTcpParameters = u"SYSTEM\\CurrentControlSet\\services\\Tcpip\\Parameters";

class DrvUpgradePrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
        cvaui_ = LoadInstalledCvaui();
        ASSERT_NE(cvaui_, nullptr);
        upgrade_ = CvauiExport<decltype(DrvUpgradePrinter)>(cvaui_, "DrvUpgradePrinter");
        ASSERT_NE(upgrade_, nullptr);
        ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
            DriverPrinterSetup(u"Card Printer", u"Corvanta Baltrem (V2)")));
        printer_ = testing_support::OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    }
    void TearDown() override { ClosePrinter(printer_); }

    BOOL Upgrade(DWORD level, std::u16string printerName) {
        DRIVER_UPGRADE_INFO_1 info{printerName.data(), nullptr};
        return upgrade_(level, reinterpret_cast<LPBYTE>(&info));
    }

    std::optional<DWORD> TcpRetransmissions() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTcpParameters.c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        DWORD value = 0;
        DWORD size = sizeof(value);
        const LSTATUS status = RegQueryValueExW(key, u"TcpMaxDataRetransmissions", nullptr, nullptr,
                                                reinterpret_cast<LPBYTE>(&value), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
    }

    HMODULE cvaui_ = nullptr;
    decltype(DrvUpgradePrinter)* upgrade_ = nullptr;
    HANDLE printer_ = nullptr;
};

TEST_F(DrvUpgradePrinterTest, RefusesOtherLevelsMissingInformationAndUnknownPrinters) {
    const struct {
        const char* label;
        DWORD level;
        std::u16string printerName;
    } cases[] = {
        {"level 2", 2, u"Card Printer"},
        {"level 0", 0, u"Card Printer"},
        {"unknown printer", 1, u"No Such Printer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(Upgrade(c.level, c.printerName));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(upgrade_(1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(ReadPrinterValue(printer_, u"PrinterData").has_value());
}

TEST_F(DrvUpgradePrinterTest, StoresTheDefaultRecordAndMarksNoFirmwareCheck) {
    EXPECT_EQ(ReadDword(printer_, u"FWCheckDate"), 0xFFFFu) << "after installation";
    for (int upgrade = 1; upgrade <= 2; ++upgrade) {
        SCOPED_TRACE(upgrade);
        WriteDword(printer_, u"FWCheckDate", 20240503);
        ASSERT_TRUE(Upgrade(1, u"Card Printer"));
        EXPECT_EQ(ReadDword(printer_, u"FWCheckDate"), 0xFFFFu);
    }
    EXPECT_EQ(ReadDword(printer_, u"PrinterDataSize"), 3640u);
    EXPECT_EQ(ReadDword(printer_, u"FreeMem"), 0u);
    const std::optional<PrinterValue> halftone = ReadPrinterValue(printer_, u"PrinterHT");
    ASSERT_TRUE(halftone.has_value());
    EXPECT_EQ(halftone->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(halftone->bytes, (std::vector<BYTE>{1, 0, 0, 0}));

    const std::optional<PrinterValue> record = ReadPrinterValue(printer_, u"PrinterData");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(record->bytes.size(), 3640u);
    EXPECT_EQ(ReadUnsigned(record->bytes.data(), 0, 2), 1024u);
    EXPECT_EQ(ReadUnsigned(record->bytes.data(), 2, 2), 3640u);
    EXPECT_EQ(ReadUnsigned(record->bytes.data(), 4, 4), 7u);
    EXPECT_EQ(std::count(record->bytes.begin() + 8, record->bytes.end(), 0), 3640 - 8);
}

TEST_F(DrvUpgradePrinterTest, ReplacingTheDriverUpgradesItsPrinters) {
    WriteDword(printer_, u"FWCheckDate", 20240503);
    ASSERT_NO_FATAL_FAILURE(testing_support::InstallTestPrinter(
        DriverPrinterSetup(u"Second Printer", u"Corvanta Baltrem (V2)")));
    EXPECT_EQ(ReadDword(printer_, u"FWCheckDate"), 0xFFFFu);
    EXPECT_EQ(ReadDword(printer_, u"PrinterDataSize"), 3640u);
}

TEST_F(DrvUpgradePrinterTest, LimitsTcpRetransmissionsOnlyWhereTheSettingExists) {
    ASSERT_TRUE(Upgrade(1, u"Card Printer"));
    EXPECT_FALSE(TcpRetransmissions().has_value());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kTcpParameters.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_TRUE(Upgrade(1, u"Card Printer"));
    EXPECT_EQ(TcpRetransmissions(), 7u);
}

}  // namespace
