// What LoadStringW and FindResourceW cost against copying the same string out of its string
// block once the block is at hand: the lookup through the module's resources is the difference.
#include <algorithm>

#include <platform_test_controls.h>
#include <windows.h>

#include "benchmark_ratio.h"
#include "locale/user_locale.h"
#include "resources/string_block.h"
#include "temp_root.h"
#include "test_resource_ids.h"

namespace {

using testing_support::Compare;
using testing_support::Measure;

HMODULE TestModule() {
    static const HMODULE module = LoadLibraryW(u"resource_test_module.dll");
    return module;
}

void LoadStringThroughModule(benchmark::State& state) {
    WCHAR buffer[64];
    for (auto _ : state) {
        if (LoadStringW(TestModule(), IDS_PLAIN, buffer, 64) == 0)
            state.SkipWithError("the string was not loaded");
        benchmark::DoNotOptimize(buffer);
    }
}

void FindThroughModule(benchmark::State& state) {
    for (auto _ : state) {
        const HRSRC found = FindResourceW(TestModule(), MAKEINTRESOURCEW(IDB_SAMPLE), RT_BITMAP);
        if (found == nullptr || LoadResource(TestModule(), found) == nullptr)
            state.SkipWithError("the bitmap was not found");
    }
}

void CopyFromTheBlock(benchmark::State& state) {
    const WORD block = platform::resources::StringBlockOf(IDS_PLAIN);
    const HRSRC found = FindResourceW(TestModule(), MAKEINTRESOURCEW(block), RT_STRING);
    const auto* data = static_cast<const BYTE*>(LoadResource(TestModule(), found));
    const std::span<const BYTE> bytes(data, SizeofResource(TestModule(), found));
    WCHAR buffer[64];
    for (auto _ : state) {
        const auto text = platform::resources::StringInBlock(bytes, IDS_PLAIN);
        if (!text)
            state.SkipWithError("the string is not in its block");
        const size_t length = std::min<size_t>(text->length, 63);
        std::copy_n(text->text, length, buffer);
        buffer[length] = 0;
        benchmark::DoNotOptimize(buffer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    platform::SetUserLocale(1033);
    if (TestModule() == nullptr)
        return 1;
    Measure("LoadStringW", LoadStringThroughModule)->Unit(benchmark::kNanosecond);
    Measure("FindResourceW_LoadResource", FindThroughModule)->Unit(benchmark::kNanosecond);
    Measure("copy_from_block", CopyFromTheBlock)->Unit(benchmark::kNanosecond);
    Compare("LoadStringW", "LoadStringW", "copy_from_block");
    Compare("FindResourceW + LoadResource", "FindResourceW_LoadResource", "copy_from_block");
    return testing_support::RunMeasurements(argc, argv);
}
