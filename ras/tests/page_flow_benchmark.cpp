// A whole two-sided card job through the installed driver, from the application's drawing calls
// to the job's bytes in a file, for a card printer and a reverse-transfer printer, against one
// memory pass writing every pixel of both pages.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <windows.h>

#include "benchmark_ratio.h"
#include "card_printer.h"
#include "sample_card_drawing.h"
#include "temp_root.h"

namespace {

constexpr int kOutputToFile = 0x7FFD0000;
constexpr int kSides = 2;

struct Printer {
    const char16_t* name;
    const char16_t* driver;
};

constexpr Printer kCardFamily{u"Card Printer", kBaltremDriver};
constexpr Printer kReverseTransfer{u"Tarvo Printer", kTarvoDriver};

SIZE PageSize(HDC hdc) {
    return {GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES)};
}

SIZE PageSizeOf(const Printer& printer) {
    const DriverDevmode devmode = CardDevmode(printer.driver, printer.name);
    const HDC hdc = CreateDCW(u"WINSPOOL", printer.name, nullptr, &devmode.dm);
    const SIZE size = PageSize(hdc);
    DeleteDC(hdc);
    return size;
}

void CountPixels(benchmark::State& state, SIZE page) {
    state.SetItemsProcessed(state.iterations() * kSides * page.cx * page.cy);
}

// Every iteration is one document: both sides drawn, rendered and written to the file.
void DuplexJob(benchmark::State& state, const Printer& printer) {
    DriverDevmode devmode = CardDevmode(printer.driver, printer.name);
    devmode.dm.dmDuplex = DMDUP_VERTICAL;
    const HDC hdc = CreateDCW(u"WINSPOOL", printer.name, nullptr, &devmode.dm);
    CreateDirectoryW(u"C:\\", nullptr);
    const HANDLE file = CreateFileW(u"C:\\job.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const LONG handle = static_cast<LONG>(reinterpret_cast<ULONG_PTR>(file));
    const CardPictures pictures;
    const DOCINFOW document{sizeof(DOCINFOW), u"Card", nullptr, nullptr, 0};
    for (auto _ : state) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        bool printed = StartDocW(hdc, &document) > 0 &&
                       ExtEscape(hdc, kOutputToFile, sizeof(handle),
                                 reinterpret_cast<LPCSTR>(&handle), 0, nullptr) > 0;
        for (int side = 0; side < kSides && printed; ++side) {
            printed = StartPage(hdc) > 0 && DrawSampleCard(hdc, pictures) && EndPage(hdc) > 0;
        }
        if (!printed || EndDoc(hdc) <= 0) {
            state.SkipWithError("the job was not printed");
            break;
        }
    }
    CountPixels(state, PageSize(hdc));
    CloseHandle(file);
    DeleteDC(hdc);
}

void MemoryPass(benchmark::State& state, const Printer& printer) {
    const SIZE page = PageSizeOf(printer);
    std::vector<BYTE> pixels(static_cast<size_t>(kSides) * page.cx * page.cy * 3);
    for (auto _ : state) {
        std::memset(pixels.data(), 0xFF, pixels.size());
        benchmark::ClobberMemory();
    }
    CountPixels(state, page);
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    UseTestClock();
    for (const Printer& printer : {kCardFamily, kReverseTransfer}) {
        InstallCardPrinter(printer.name, printer.driver);
    }
    using testing_support::Compare;
    using testing_support::Measure;
    Measure("duplex/card", [](benchmark::State& state) { DuplexJob(state, kCardFamily); });
    Measure("duplex/card_memory_pass",
            [](benchmark::State& state) { MemoryPass(state, kCardFamily); });
    Measure("duplex/tarvo", [](benchmark::State& state) { DuplexJob(state, kReverseTransfer); });
    Measure("duplex/tarvo_memory_pass",
            [](benchmark::State& state) { MemoryPass(state, kReverseTransfer); });
    Compare("two-sided card job, against one pass", "duplex/card", "duplex/card_memory_pass");
    Compare("two-sided reverse-transfer job, against one pass", "duplex/tarvo",
            "duplex/tarvo_memory_pass");
    return testing_support::RunMeasurements(argc, argv);
}
