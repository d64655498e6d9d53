// The graphics library's readers of an application's input, through printer DCs of the installed
// module: the escapes with hostile input buffers and output sizes, and a hostile DEVMODE for a
// new DC and for ResetDC. The input's first byte picks the call: an escape of the table, or past
// it the DEVMODE calls; two bytes then give the output size; the rest is the input buffer or the
// DEVMODE, given at least the size the DEVMODE states.
#include <cstdint>
#include <iterator>
#include <vector>

#include <platform_test_controls.h>
#include <windows.h>

#include "card_printer.h"
#include "devmode_bytes.h"
#include "temp_root.h"

namespace {

constexpr char16_t kPrinterName[] = u"Card Printer";
constexpr int kEscapes[] = {QUERYESCSUPPORT, GETTECHNOLOGY, SETCOPYCOUNT, PASSTHROUGH,
                            15000,           15001,         15002,        15003,
                            65537,           65538,         0x7FFD0000,   0x7FFF0000};

HDC CardDc(const DEVMODEW* devmode) {
    return CreateDCW(u"WINSPOOL", kPrinterName, nullptr, devmode);
}

void Escape(int escape, const uint8_t* input, size_t inputSize, size_t outputSize) {
    const DriverDevmode devmode = CardDevmode(kBaltremDriver, kPrinterName);
    const HDC hdc = CardDc(&devmode.dm);
    std::vector<char> output(outputSize);
    ExtEscape(hdc, escape, static_cast<int>(inputSize), reinterpret_cast<LPCSTR>(input),
              static_cast<int>(outputSize), output.data());
    DeleteDC(hdc);
}

void UseDevmode(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes = CallerDevmode({data, size});
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(bytes.data());
    if (const HDC hdc = CardDc(devmode)) {
        ResetDCW(hdc, devmode);
        DeleteDC(hdc);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer reads the coverage counters of every module the target ever loaded.
    platform::modules::KeepModulesMapped();
    testing_support::TestRoot();
    UseTestClock();
    InstallCardPrinter(kPrinterName, kBaltremDriver);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const size_t call = data[0];
    const size_t outputSize = data[1] | data[2] << 8;
    if (call < std::size(kEscapes))
        Escape(kEscapes[call], data + 3, size - 3, outputSize);
    else
        UseDevmode(data + 3, size - 3);
    return 0;
}
