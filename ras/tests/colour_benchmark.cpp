// What the colour and K work of one full card side (1016 x 642 dots) costs against one plain
// pass over the same pixels (each page pixel's complement written as a 4-byte work pixel), in
// the same run. After the runs the ratio of each to the plain pass is printed.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "black_extraction.h"
#include "builtin_match.h"
#include "colour_table_file.h"
#include "error_diffusion.h"
#include "hole_fill.h"
#include "hole_map.h"
#include "model_table.h"
#include "object_map.h"
#include "ordered_dither.h"
#include "outside_match.h"
#include "plane_rotation.h"
#include "table_file_writer.h"
#include "test_planes.h"

namespace {

constexpr LONG kWidth = 1016;
constexpr LONG kHeight = 642;
constexpr char kPlainPass[] = "PlainPass";

// A photo-like gradient with black text bars, as drawn; the object map marks the bars as black
// text and the rest as an image, turned into the printer's orientation.
struct CardSide {
    CardSide() : page(kWidth, kHeight, 3), map(kHeight, kWidth, 1) {
        const PlaneRotation rotation = RotationOf(kFamily3, false, kWidth, kHeight);
        TestPlane pageMap(kWidth, kHeight, 1);
        for (LONG y = 0; y < kHeight; ++y) {
            for (LONG x = 0; x < kWidth; ++x) {
                BYTE* pixel = page.View().Row(y) + 3 * x;
                const bool text = y % 80 > 60 && x % 300 < 220;
                pixel[0] = text ? 0 : static_cast<BYTE>(x * 255 / kWidth);
                pixel[1] = text ? 0 : static_cast<BYTE>(y * 255 / kHeight);
                pixel[2] = text ? 0 : static_cast<BYTE>((x + y) % 256);
                pageMap.View().Row(y)[x] = text ? kBlackText : kImage;
            }
        }
        RotatePlane(rotation, map.View(), pageMap.View());
    }
    TestPlane page;
    TestPlane map;
};

CardSide& Side() {
    static CardSide side;
    return side;
}

template <typename Match>
void MatchEveryPixel(benchmark::State& state, Match&& match) {
    CardSide& side = Side();
    TestPlane work(kWidth, kHeight, 4);
    for (auto _ : state) {
        for (LONG y = 0; y < kHeight; ++y) {
            const BYTE* in = side.page.View().Row(y);
            BYTE* out = work.View().Row(y);
            for (LONG x = 0; x < kWidth; ++x) {
                const Cmy ink = match(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
                out[4 * x] = ink.cyan;
                out[4 * x + 1] = ink.magenta;
                out[4 * x + 2] = ink.yellow;
                out[4 * x + 3] = 0;
            }
        }
        benchmark::DoNotOptimize(work.Bytes().data());
    }
}

// The baseline: each pixel's complement, as a side without colour matching is converted.
void PlainPass(benchmark::State& state) {
    MatchEveryPixel(state, [](BYTE r, BYTE g, BYTE b) { return Complement(r, g, b); });
}

void ColourMatchBuiltIn(benchmark::State& state) {
    MatchEveryPixel(state, [](BYTE r, BYTE g, BYTE b) {
        return MatchBuiltIn(RgbToHsv(r, g, b), kGeneralBuiltInTable, {100, 100, 100});
    });
}

void ColourMatchOutside(benchmark::State& state) {
    const auto bytes = colour_tables::TableFileBytes(4, false, [](int plane, int i, int j, int k) {
        return colour_tables::OutsideInk(colour_tables::OutsideFiles()[0], plane, 4 * i, 4 * j,
                                         4 * k);
    });
    const ColourTableRead read = ParseColourTable(bytes, false);
    MatchEveryPixel(state,
                    [&](BYTE r, BYTE g, BYTE b) { return MatchOutside(*read.table, 0, r, g, b); });
}

void KExtraction(benchmark::State& state) {
    CardSide& side = Side();
    TestPlane page(kWidth, kHeight, 3);
    TestPlane k(kHeight, kWidth, 1);
    SideOptions options{};
    options.blackTextResin = 1;
    const auto rasters = ExtractionRastersOf(page.View(), side.map.View(), k.View(),
                                             RotationOf(kFamily3, false, kWidth, kHeight));
    for (auto _ : state) {
        state.PauseTiming();
        page.Bytes() = side.page.Bytes();
        state.ResumeTiming();
        ExtractTextAndLineK(options, *rasters);
        benchmark::DoNotOptimize(ExtractGreyImageK(*rasters));
    }
}

TestPlane GreyK() {
    TestPlane grey(kHeight, kWidth, 1);
    for (LONG y = 0; y < kWidth; ++y) {
        for (LONG x = 0; x < kHeight; ++x) {
            grey.View().Row(y)[x] = static_cast<BYTE>((x + y) % 256);
        }
    }
    return grey;
}

void ErrorDiffusion(benchmark::State& state) {
    TestPlane grey = GreyK();
    TestPlane k(kHeight, kWidth, 1);
    for (auto _ : state) {
        state.PauseTiming();
        k.Bytes() = grey.Bytes();
        state.ResumeTiming();
        ErrorDiffuse(k.View());
    }
}

void OrderedDither(benchmark::State& state) {
    CardSide& side = Side();
    TestPlane grey = GreyK();
    TestPlane k(kHeight, kWidth, 1);
    const PlaneRotation rotation = RotationOf(kFamily3, false, kWidth, kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        k.Bytes() = grey.Bytes();
        state.ResumeTiming();
        OrderedDitherGrey(k.View(), side.page.View(), rotation);
    }
}

void HoleFill(benchmark::State& state) {
    CardSide& side = Side();
    TestPlane kCopy(kHeight, kWidth, 1);
    for (size_t i = 0; i < kCopy.Bytes().size(); ++i) {
        kCopy.Bytes()[i] = side.map.Bytes()[i] == kBlackText ? 255 : 0;
    }
    TestPlane holes(kHeight, kWidth, 1);
    TestPlane colour(kHeight, kWidth, 1);
    for (size_t i = 0; i < colour.Bytes().size(); ++i) {
        colour.Bytes()[i] = kCopy.Bytes()[i] != 0 ? 0 : static_cast<BYTE>(i % 64);
    }
    TestPlane planes[3] = {colour, colour, colour};
    for (auto _ : state) {
        state.PauseTiming();
        for (TestPlane& plane : planes) {
            plane.Bytes() = colour.Bytes();
        }
        state.ResumeTiming();
        BuildHoleMap(kCopy.View(), holes.View(), 25);
        for (TestPlane& plane : planes) {
            FillHoles(plane.View(), holes.View(), HoleFillMethod::Vertical);
        }
    }
}

BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(ColourMatchBuiltIn)->Unit(benchmark::kMillisecond);
BENCHMARK(ColourMatchOutside)->Unit(benchmark::kMillisecond);
BENCHMARK(KExtraction)->Unit(benchmark::kMillisecond);
BENCHMARK(ErrorDiffusion)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderedDither)->Unit(benchmark::kMillisecond);
BENCHMARK(HoleFill)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    void PrintRatios() const {
        const auto plain = times_.find(kPlainPass);
        if (plain == times_.end()) {
            return;
        }
        std::printf("\nTime per card side against one plain pass over its pixels:\n");
        for (const auto& [name, time] : times_) {
            std::printf("  %-20s %6.1f x\n", name.c_str(), time / plain->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
