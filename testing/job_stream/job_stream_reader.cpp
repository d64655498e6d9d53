// job_stream_reader JOB [PNG_FOLDER]: prints a card job's sides (header commands, magnetic
// tracks, panel sizes) and, given a folder, saves each panel as side<n>-<channel>.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "card_job.h"
#include "head_image.h"
#include "job_format.h"

namespace {

using namespace job_stream;

// Control bytes (the JIS2 sentinel among them) shown as <hex>.
std::string Printable(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "<%02X>", c);
            shown += hex;
        }
    }
    return shown;
}

void PrintSide(const CardJobSide& side, size_t number) {
    std::printf("side %zu: %zu ENQ%s, %s\n", number, side.enqCount,
                side.emptyFirstField ? ", empty first field" : "",
                side.image ? "image" : "no image");
    for (const std::string& command : side.commands) {
        std::printf("  %s\n", Printable(command).c_str());
    }
    for (const MagneticTrack& track : side.tracks) {
        std::printf("  track %d", track.track);
        for (const std::string& option : track.options) {
            std::printf(" %s", option.c_str());
        }
        std::printf(": %s\n", Printable(track.data).c_str());
    }
    for (const PanelSize& size : side.sizes) {
        std::printf("  panel %c: %u bytes\n", size.channel, size.bytes);
    }
}

int SavePanels(const CardJobSide& side, size_t number, const std::filesystem::path& folder) {
    const auto layout = HeadLayoutOf(side);
    if (!layout) {
        std::fprintf(stderr, "side %zu: the header names no printhead\n", number);
        return 1;
    }
    for (const Panel& panel : side.panels) {
        const auto path = folder / ("side" + std::to_string(number) + "-" + panel.channel + ".png");
        if (!SavePng(UnpackPanel(panel, *layout), path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("  wrote %s\n", path.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s JOB [PNG_FOLDER]\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (DetectJobFormat(bytes) != JobFormat::Card) {
        std::fprintf(stderr, "%s: not a card job\n", argv[1]);
        return 1;
    }
    try {
        const CardJob job = ReadCardJob(bytes);
        int failures = 0;
        for (size_t number = 1; number <= job.sides.size(); ++number) {
            PrintSide(job.sides[number - 1], number);
            if (argc == 3) {
                failures += SavePanels(job.sides[number - 1], number, argv[2]);
            }
        }
        return failures == 0 ? 0 : 1;
    } catch (const JobStreamError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
}
