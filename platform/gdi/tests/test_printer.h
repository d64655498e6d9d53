// A printer that uses the test card driver, installed in the test's root directory as an
// installer would (the driver's files copied into the driver directory), and the installed
// driver module's journal and settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "test_card_driver.h"

namespace gdi_test {

inline constexpr char16_t kPrinterName[] = u"Test Card Printer";

class TestPrinter {
public:
    TestPrinter();
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    const TestDriverControls& Driver() const { return *controls_; }
    std::vector<std::string> Journal() const;
    // The journal's lines that begin with one of the prefixes.
    std::vector<std::string> JournalOf(std::initializer_list<std::string_view> prefixes) const;

    HDC CreateDc(const DEVMODEW* devmode = nullptr) const;

private:
    HMODULE module_ = nullptr;
    const TestDriverControls* controls_ = nullptr;
};

// A DEVMODEW naming the printer, portrait or landscape.
DEVMODEW Devmode(short orientation);

}  // namespace gdi_test
