// What splitting a document of N cards into N card jobs costs, against printing the same N pages
// as one job, through both real driver libraries. The time runs from StartDoc to the end of the
// last page: the first end of page adds and names every card job, every later page hands its
// card's spool file over. The document is then aborted untimed, so that no job is despooled and
// every run starts from an empty queue.
#include <benchmark/benchmark.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <winspool.h>

#include "devmode_defaults.h"
#include "installed_cvaui.h"
#include "printer_install.h"
#include "temp_root.h"

namespace {

void WritePrinterData(const std::u16string& name, DWORD type, const void* data, DWORD size) {
    PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    std::u16string printerName = kCvauiPrinterName;
    if (!OpenPrinterW(printerName.data(), &printer, &allAccess))
        return;
    std::u16string valueName = name;
    SetPrinterDataW(printer, valueName.data(), type, static_cast<LPBYTE>(const_cast<void*>(data)),
                    size);
    ClosePrinter(printer);
}

// Announces the pages of the next document, as an outside card application does; one page is
// no split.
void AnnouncePages(DWORD pages) {
    WritePrinterData(u"iPagesInDoc", REG_DWORD, &pages, sizeof(pages));
    const std::u16string documentName = u"Badges";
    WritePrinterData(u"DocumentName", REG_SZ, documentName.c_str(),
                     static_cast<DWORD>((documentName.size() + 1) * sizeof(WCHAR)));
}

void PrintCards(benchmark::State& state, bool split) {
    const auto cards = static_cast<int>(state.range(0));
    AnnouncePages(split ? cards : 1);
    DriverDevmode devmode{};
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    const DOCINFOW document{sizeof(DOCINFOW), u"Batch", nullptr, nullptr, 0};
    for (auto _ : state) {
        const HDC hdc = CreateDCW(u"WINSPOOL", kCvauiPrinterName, nullptr, &devmode.dm);
        bool printed = hdc != nullptr && StartDocW(hdc, &document) > 0;
        for (int card = 0; printed && card < cards; ++card)
            printed = StartPage(hdc) > 0 && EndPage(hdc) > 0;
        state.PauseTiming();
        if (!printed)
            state.SkipWithError("a page did not print");
        AbortDoc(hdc);
        DeleteDC(hdc);
        state.ResumeTiming();
    }
    state.SetComplexityN(cards);
    state.counters["per card"] = benchmark::Counter(
        cards, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(PrintCards, one_job, false)
    ->RangeMultiplier(2)
    ->Range(25, 400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(PrintCards, card_jobs, true)
    ->RangeMultiplier(2)
    ->Range(25, 400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    // The driver's printer event waits ten seconds on the layer's clock.
    platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
    if (!tools::InstallPrinter(PackageDriverSetup()) ||
        !tools::WaitForSpooler(kCvauiPrinterName, 60000)) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
