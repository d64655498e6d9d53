// Printer data that the graphics library reads comes from the DC's own printer, whatever name
// the DEVMODE carries: here a printer named unlike its driver, with a name longer than a
// DEVMODE's device name, loaded with a resin-only ribbon.
#include "printer_data.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <winddiui.h>

#include "card_printer.h"
#include "installed_cvaui.h"
#include "printer_values.h"
#include "resin_mode.h"
#include "test_printer.h"

namespace {

constexpr char16_t kLongName[] = u"Reception Desk Card Printer on the Second Floor";

class PrinterValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestClock();
        InstallCardPrinter(kLongName, kBaltremDriver);
        const HANDLE printer = testing_support::OpenTestPrinter(kLongName, PRINTER_ALL_ACCESS);
        WriteDword(printer, u"ES_ColourLength", 0);
        WriteDword(printer, u"ES_ResinLength", 800);
        ClosePrinter(printer);
    }
};

// What the sample card application prints with: the driver's default for the printer, which
// names the driver as its device.
std::vector<BYTE> DriverDefault() {
    using ConvertFunction = BOOL(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD);
    const auto convert =
        CvauiExport<ConvertFunction>(LoadLibraryW(kInstalledCvauiPath), "DrvConvertDevMode");
    std::vector<BYTE> devmode(kDriverDevmodeSize);
    auto size = static_cast<LONG>(devmode.size());
    std::u16string name = kLongName;
    EXPECT_TRUE(convert(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), &size,
                        CDM_DRIVER_DEFAULT));
    return devmode;
}

SHORT ResinModeOfFirstPage(const DEVMODEW* devmode) {
    const HDC hdc = CreateDCW(u"WINSPOOL", kLongName, nullptr, devmode);
    EXPECT_NE(hdc, nullptr);
    const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(hdc, &document), 0);
    EXPECT_GT(StartPage(hdc), 0);
    const SHORT resinMode = PdevOf(hdc)->ResinMode;
    EndDoc(hdc);
    DeleteDC(hdc);
    return resinMode;
}

TEST_F(PrinterValuesTest, TheDcsOwnPrinterTellsTheRibbonWhateverTheDevmodeNames) {
    const std::vector<BYTE> driverDefault = DriverDefault();
    EXPECT_EQ(std::u16string(reinterpret_cast<const DEVMODEW*>(driverDefault.data())->dmDeviceName),
              kBaltremDriver);
    EXPECT_EQ(ResinModeOfFirstPage(reinterpret_cast<const DEVMODEW*>(driverDefault.data())),
              kResinOnly);
    EXPECT_EQ(ResinModeOfFirstPage(nullptr), kResinOnly);
}

// The spooler keeps the driver's default for the printer, naming the printer (31 characters at
// most); a DC made without a DEVMODE gets it.
TEST_F(PrinterValuesTest, ThePrinterKeepsTheDriversDefaultNamingThePrinter) {
    const HANDLE printer = testing_support::OpenTestPrinter(kLongName);
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterW(printer, 2, info.data(), needed, &needed));
    ClosePrinter(printer);
    const DEVMODEW* stored = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pDevMode;
    ASSERT_NE(stored, nullptr);
    const std::u16string deviceName = std::u16string(kLongName).substr(0, 31);
    EXPECT_EQ(std::u16string(stored->dmDeviceName), deviceName);

    std::vector<BYTE> expected = DriverDefault();
    auto* expectedDevmode = reinterpret_cast<DEVMODEW*>(expected.data());
    std::fill(std::begin(expectedDevmode->dmDeviceName), std::end(expectedDevmode->dmDeviceName),
              u'\0');
    deviceName.copy(expectedDevmode->dmDeviceName, 31);
    const auto* bytes = reinterpret_cast<const BYTE*>(stored);
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + kDriverDevmodeSize), expected);

    const HDC hdc = CreateDCW(u"WINSPOOL", kLongName, nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(std::u16string(PdevOf(hdc)->Devmode.dm.dmDeviceName), deviceName);
    DeleteDC(hdc);
}

// A stored default shorter than the sizes it states is damaged: a DC made without a DEVMODE
// then gets none, and the driver's own defaults.
TEST_F(PrinterValuesTest, ADamagedStoredDefaultIsNotRead) {
    const std::u16string key =
        u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(kLongName);
    HKEY printerKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &printerKey),
              ERROR_SUCCESS);
    std::vector<BYTE> damaged(72, 0);
    reinterpret_cast<DEVMODEW*>(damaged.data())->dmSize = kPublicDevmodeSize;
    reinterpret_cast<DEVMODEW*>(damaged.data())->dmDriverExtra = kPrivateDevmodeSize;
    ASSERT_EQ(RegSetValueExW(printerKey, u"Default DevMode", 0, REG_BINARY, damaged.data(),
                             static_cast<DWORD>(damaged.size())),
              ERROR_SUCCESS);
    RegCloseKey(printerKey);

    const HDC hdc = CreateDCW(u"WINSPOOL", kLongName, nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    const PDEV* pdev = PdevOf(hdc);
    EXPECT_EQ(std::u16string(pdev->Devmode.dm.dmDeviceName), kBaltremDriver);
    EXPECT_EQ(pdev->Devmode.priv.modelCode, 7);
    DeleteDC(hdc);
}

}  // namespace
