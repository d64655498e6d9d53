// Colour matching, printhead settings and the free header text.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "header_commands.h"
#include "header_models.h"
#include "header_sections.h"
#include "mag_tracks.h"
#include "printer_data.h"

namespace {

constexpr SHORT kPowerDefault = 50;
constexpr SHORT kImageOffsetCentre = 50;
constexpr size_t kLongestFreeText = 255;
constexpr DWORD kFilmMatchedByPrinter = 4;

DWORD ColourMatchWord(const PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const SHORT mode = priv.colourCorrection;
    if (mode > 4) {
        return 0;
    }
    if (priv.familyCode == kFamily3 && mode == 3 &&
        ReadPrinterValue(pdev, kValueFilmManufacturer) == kFilmMatchedByPrinter) {
        return 0;
    }
    return static_cast<DWORD>(mode);
}

void WritePowers(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const bool printerMatches = priv.colourCorrection == 3 || priv.colourCorrection == 4;
    if (printerMatches || priv.colourPower != kPowerDefault) {
        AppendCommand(pdev, "CPW%u,", static_cast<unsigned>(priv.colourPower));
    }
    if (priv.resinPower != kPowerDefault) {
        AppendCommand(pdev, "KPW%u,", static_cast<unsigned>(priv.resinPower));
    }
    if (priv.overcoatPower != kPowerDefault) {
        AppendCommand(pdev, "OPW%u,", static_cast<unsigned>(priv.overcoatPower));
    }
}

// Family 3 counts the image offsets up from the centre, the others down.
void WriteImageOffset(PDEV& pdev, const char* word, SHORT offset) {
    if (offset == 0) {
        return;
    }
    const int value = pdev.Devmode.priv.familyCode == kFamily3 ? kImageOffsetCentre + offset
                                                               : kImageOffsetCentre - offset;
    AppendCommand(pdev, "%s%u,", word, static_cast<unsigned>(value));
}

// Text an application drew as "~0" (front) or "~4" (back), without its end sentinel.
void WriteFreeHeaderText(PDEV& pdev, CardSide side) {
    const MagTrackSlot& slot = pdev.MagTracks[side == CardSide::Front ? 0 : kMagTrackSlots - 1];
    if (!SlotHoldsData(slot)) {
        return;
    }
    std::string_view text(slot.text, strnlen(slot.text, kMagTrackTextBytes));
    text.remove_prefix(std::min<size_t>(2, text.size()));
    if (text.ends_with(kMagEndSentinel)) {
        text.remove_suffix(1);
    }
    AppendLiteral(pdev, text.substr(0, kLongestFreeText));
    AppendLiteral(pdev, ",");
}

}  // namespace

void WriteColourCommands(PDEV& pdev, CardSide side) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    AppendCommand(pdev, "ICC%u,", ColourMatchWord(pdev));
    WritePowers(pdev);
    if (priv.dddValue != 0) {
        AppendCommand(pdev, "DDD%u,", static_cast<unsigned>(priv.dddValue));
    }
    WriteImageOffset(pdev, "SOI", priv.imageStart);
    WriteImageOffset(pdev, "EOI", priv.imageEnd);
    if (priv.familyCode == kFamily3) {
        WriteFreeHeaderText(pdev, side);
    }
}
