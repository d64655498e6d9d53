// A PDEV for writing card job headers and panels in tests: the driver's default settings
// made neutral (no optional command), a test printer per driver name for the printer data,
// a heap and a page surface for the side's buffers, and the job output going to a file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_printer.h"

// Settings under which a header carries only the commands every side has.
void MakeNeutral(DriverDevmode& devmode);

class CardJobFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A PDEV with the neutral settings of the driver, on a printer of that driver, writing
    // to the output file; the clock stands at 2024-05-01 09:00:00 UTC.
    PDEV& NewPdev(const std::u16string& driver);
    // A printer-data value of the PDEV's printer; no value deletes it.
    void SetPrinterData(const std::u16string& name, std::optional<DWORD> value);
    void SetPrinterText(const std::u16string& name, const std::u16string& text);
    void SetPrinterBinary(const std::u16string& name, const std::vector<BYTE>& bytes);
    // The panels of a side: `length` bytes in each panel of the mask, marked inked.
    void GivePanels(CardSide side, DWORD mask, DWORD length = 16);
    // What the PDEV has written so far.
    std::string Output();
    // The page surface of a card of the PDEV's page size.
    const SURFOBJ& Page();

    const std::u16string& PrinterName() const { return printerName_; }

private:
    void ReleasePdev();

    std::map<std::u16string, std::u16string> printers_;  // driver name -> printer name
    std::u16string printerName_;
    HANDLE printer_ = nullptr;
    std::unique_ptr<PDEV> pdev_;
    HBITMAP pageBitmap_ = nullptr;
    SURFOBJ* page_ = nullptr;
    std::filesystem::path outputPath_;
};
