// The document events with hostile printer data: the input is the values an outside card
// application announces its document with ("iPagesInDoc", "DocumentName": a type byte, a length
// byte and the bytes of each), then the document's page count and duplex mode. The document is
// printed on a printer DC whose graphics library is the fake driver, and this library's
// DrvDocumentEvent gets the events the layer would send it.
#include <cstdint>
#include <string>

#include <platform_test_controls.h>
#include <winddiui.h>
#include <windows.h>
#include <winspool.h>

#include "devmode_defaults.h"
#include "drv_document_event.h"
#include "fake_driver_printer.h"
#include "name_fields.h"
#include "temp_root.h"
#include "test_printer.h"

namespace {

constexpr char16_t kPrinterName[] = u"Card Printer";
constexpr char16_t kDriverName[] = u"Corvanta Baltrem (V2)";
const char16_t* const kAnnouncedValues[] = {u"iPagesInDoc", u"DocumentName"};

HANDLE printer = nullptr;
testing_support::InstalledFakeDriver* fakeDriver = nullptr;

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    std::basic_string<BYTE> Bytes(size_t count) {
        const size_t taken = std::min(count, size_ - offset_);
        offset_ += taken;
        return {data_ + offset_ - taken, taken};
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

void Announce(Input& input) {
    for (const char16_t* name : kAnnouncedValues) {
        const DWORD type = input.Byte() % 12;
        std::basic_string<BYTE> value = input.Bytes(input.Byte());
        SetPrinterDataW(printer, const_cast<LPWSTR>(name), type, value.data(),
                        static_cast<DWORD>(value.size()));
    }
}

int Event(HDC hdc, int event, ULONG inputSize = 0, PVOID eventInput = nullptr) {
    return DrvDocumentEvent(printer, hdc, event, inputSize, eventInput, 0, nullptr);
}

void PrintDocument(int pages, SHORT duplexMode) {
    DriverDevmode devmode{};
    BuildDefaultDevmode(devmode, kDriverName);
    CopyWideName32(devmode.dm.dmDeviceName, kPrinterName);
    devmode.priv.duplexMode = duplexMode;
    DOCEVENT_CREATEDCPRE created{const_cast<LPWSTR>(u"WINSPOOL"), const_cast<LPWSTR>(kPrinterName),
                                 &devmode.dm, FALSE};
    Event(nullptr, DOCUMENTEVENT_CREATEDCPRE, sizeof(created), &created);
    const HDC hdc = CreateDCW(u"WINSPOOL", kPrinterName, nullptr, &devmode.dm);
    Event(hdc, DOCUMENTEVENT_CREATEDCPOST);
    const DOCINFOW document{sizeof(DOCINFOW), u"Cards", nullptr, nullptr, 0};
    if (StartDocW(hdc, &document) > 0) {
        for (int page = 0; page < pages; ++page) {
            StartPage(hdc);
            Event(hdc, DOCUMENTEVENT_ENDPAGE);
            EndPage(hdc);
        }
        EndDoc(hdc);
        Event(hdc, DOCUMENTEVENT_ENDDOCPOST);
    }
    DeleteDC(hdc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer reads the coverage counters of every module the target ever loaded.
    platform::modules::KeepModulesMapped();
    testing_support::TestRoot();
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    tools::PrinterSetup setup = testing_support::FakeDriverSetup();
    setup.printerName = kPrinterName;
    setup.driverName = kDriverName;
    testing_support::InstallTestPrinter(setup);
    fakeDriver = new testing_support::InstalledFakeDriver();
    printer = testing_support::OpenTestPrinter(kPrinterName, PRINTER_ALL_ACCESS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    Announce(input);
    const int pages = input.Byte() % 6;
    const auto duplexMode = static_cast<SHORT>(input.Byte() % 4);
    PrintDocument(pages, duplexMode);
    tools::WaitForSpooler(kPrinterName, 60000);
    fakeDriver->Controls().clearJournal();
    return 0;
}
