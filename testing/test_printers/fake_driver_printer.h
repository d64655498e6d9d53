// A printer of the test's spooler whose graphics library is the fake printer driver
// (fake_printer_driver.h), installed as an installer would, with the journal and settings of
// the driver module that this process loaded.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "fake_printer_driver.h"
#include "printer_install.h"
#include "spooled_jobs.h"

namespace testing_support {

inline constexpr char16_t kFakeDriverModule[] = u"fake_printer_driver.dll";
inline constexpr char16_t kFakeDriverPrinterName[] = u"Test Card Printer";

// "Test Card Printer" on the port "C:\card-job.prn", whose graphics and user-interface library
// are both the fake driver.
tools::PrinterSetup FakeDriverSetup();

// The fake driver installed in the driver directory, loaded by this process from there as the
// spooler loads it, so that both reach the same journal and settings.
class InstalledFakeDriver {
public:
    explicit InstalledFakeDriver(const std::u16string& module = kFakeDriverModule);
    ~InstalledFakeDriver();
    InstalledFakeDriver(const InstalledFakeDriver&) = delete;
    InstalledFakeDriver& operator=(const InstalledFakeDriver&) = delete;

    const FakeDriverControls& Controls() const { return *controls_; }

private:
    HMODULE module_ = nullptr;
    const FakeDriverControls* controls_ = nullptr;
};

class FakeDriverPrinter {
public:
    // Installs the printer; its graphics library must be the fake driver.
    explicit FakeDriverPrinter(const tools::PrinterSetup& setup = FakeDriverSetup());
    // The spooler's own work for the printer (its driver events, despooling) ends before the
    // test does.
    ~FakeDriverPrinter();
    FakeDriverPrinter(const FakeDriverPrinter&) = delete;
    FakeDriverPrinter& operator=(const FakeDriverPrinter&) = delete;

    const std::u16string& Name() const { return name_; }
    const FakeDriverControls& Driver() const { return driver_->Controls(); }
    std::vector<std::string> Journal() const;
    // The journal's lines that begin with one of the prefixes.
    std::vector<std::string> JournalOf(std::initializer_list<std::string_view> prefixes) const;

    HDC CreateDc(const DEVMODEW* devmode = nullptr) const;
    // Printer data, written with all access.
    void SetDword(const std::u16string& name, DWORD value) const;
    void SetText(const std::u16string& name, const std::u16string& text) const;
    // The printer's queue in order, once the spooler is idle.
    std::vector<SpooledJob> Jobs() const;

private:
    std::u16string name_;
    std::unique_ptr<InstalledFakeDriver> driver_;
};

// A DEVMODEW naming the printer, portrait or landscape.
DEVMODEW FakeDriverDevmode(short orientation,
                           const std::u16string& printerName = kFakeDriverPrinterName);

}  // namespace testing_support
