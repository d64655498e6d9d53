// job_stream_reader JOB [PNG_FOLDER]: prints a job's sides (a card job's header commands,
// magnetic tracks and panel sizes; a reverse-transfer job's record, tracks and panels) and,
// given a folder, saves each panel as side<n>-<channel>.png, the overcoat layout as
// side<n>-overcoat.png and a reverse-transfer side's preview as side<n>-preview.png.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "card_job.h"
#include "job_format.h"
#include "job_pictures.h"
#include "tarvo_job.h"
#include "track_decoder.h"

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

void PrintCard(std::span<const uint8_t> bytes) {
    const CardJob job = ReadCardJob(bytes);
    for (size_t number = 1; number <= job.sides.size(); ++number) {
        PrintSide(job.sides[number - 1], number);
    }
}

void PrintTracks(const TarvoTracks& tracks) {
    std::printf("  tracks: coercivity %u, start %u um, verify %u, JIS %u\n", tracks.coercivity,
                tracks.startPosition, tracks.verify, tracks.jis);
    for (size_t t = 0; t < tracks.tracks.size(); ++t) {
        const TarvoTrack& track = tracks.tracks[t];
        if (track.bitCount == 0) {
            continue;
        }
        const TrackCoding coding = LikelyCoding(track.bits, track.bitCount, t == 0 && tracks.jis);
        const auto decoded = DecodeTrack(track.bits, track.bitCount, coding);
        std::printf("  track %zu: %u bits at %u bpi: %s%s\n", t + 1, track.bitCount, track.density,
                    decoded ? Printable(decoded->text).c_str() : "?",
                    decoded && decoded->parityOk && decoded->lrcOk ? "" : " (check fails)");
    }
}

void PrintTarvo(std::span<const uint8_t> bytes) {
    const TarvoJob job = ReadTarvoJob(bytes);
    std::printf(
        "reverse-transfer job: %u bytes, flags 0x%X, %u copies, version %s, language %s%s\n",
        job.totalLength, job.argument, job.copies, job.driverVersion.c_str(), job.language.c_str(),
        job.EncodeOnly() ? ", encode only" : "");
    for (size_t block = 0; block < job.sideBlocks.size(); ++block) {
        const TarvoSideBlock& values = job.sideBlocks[block];
        std::printf("  side block %zu: watermark key %u turned %u, powers %u %u %u\n", block + 1,
                    values.watermarkKey, values.watermarkRotation, values.colourPower[0],
                    values.resinPower, values.overcoatPower);
    }
    if (job.tracks) {
        PrintTracks(*job.tracks);
    }
    for (size_t number = 1; number <= job.sides.size(); ++number) {
        std::printf("side %zu:", number);
        for (const TarvoPanel& panel : job.sides[number - 1].panels) {
            std::printf(" %c", panel.channel);
        }
        std::printf("\n");
    }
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
    try {
        switch (DetectJobFormat(bytes)) {
            case JobFormat::Card:
                PrintCard(bytes);
                break;
            case JobFormat::Tarvo:
                PrintTarvo(bytes);
                break;
            case JobFormat::Unknown:
                std::fprintf(stderr, "%s: not a card job\n", argv[1]);
                return 1;
        }
        if (argc == 3) {
            for (const auto& path : SaveJobPictures(bytes, argv[2])) {
                std::printf("wrote %s\n", path.c_str());
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
}
