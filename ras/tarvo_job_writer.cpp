#include "tarvo_job_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "driver_version.h"
#include "header_language.h"
#include "mag_tracks.h"
#include "output_buffer.h"
#include "panel_records.h"
#include "tarvo_job_record.h"
#include "tarvo_packet.h"

namespace {

constexpr uint32_t kPrintJobFlag = 0x80;
constexpr uint32_t kFrontWatermarkFlag = 0x10;
constexpr uint32_t kBackWatermarkFlag = 0x1000;
constexpr uint32_t kTwoSidedFlag = 0x8000;
constexpr uint32_t kMagneticFlag = 0x10000;
constexpr uint32_t kBendSolutionFlag = 0x40000;
constexpr int kBackPanelShift = 8;
constexpr DWORD kBlankKPanel = 1u << kKPanel;
constexpr uint32_t kSideBlockMarker = 64;
constexpr uint32_t kRotatedWatermark = 180;
constexpr uint32_t kVerifyOn = 3;
constexpr size_t kRecordLanguageChars = 3;

enum TrackFormat : SHORT { kSevenBit = 0, kFiveBit = 1, kBinaryText = 2, kHexText = 3 };

// The slot's data: its text after the digit and comma, one leading blank left out.
std::string_view TrackText(const MagTrackSlot& slot) {
    std::string_view text(slot.text, strnlen(slot.text, kMagTrackTextBytes));
    text.remove_prefix(std::min<size_t>(2, text.size()));
    if (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return text;
}

uint32_t EncodeTrack(const PDEV& pdev, int track, TarvoTrack& out) {
    const MagTrackSlot& slot = pdev.MagTracks[track];
    const std::string_view text = TrackText(slot);
    const std::span<uint8_t, kTrackBitBytes> bits(out.bits);
    if (track == 1 && pdev.Devmode.priv.jisEncoding) {
        return EncodeJis2(text, bits);
    }
    switch (slot.charFormat) {
        case kSevenBit:
            return EncodeTrack7(text, bits);
        case kFiveBit:
            return EncodeTrack5(text, bits);
        case kBinaryText:
            return EncodeBinaryText(text, bits);
        case kHexText:
            return EncodeHexText(text, bits);
        default:
            return 0;
    }
}

TarvoTrackBlock EncodedTracks(const PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    TarvoTrackBlock block{};
    block.startPosition = static_cast<uint32_t>(priv.magStartPosition);
    block.verify = priv.verifyEncoding ? kVerifyOn : 0;
    block.jis = priv.jisEncoding ? 1 : 0;
    for (int track = 1; track <= 3; ++track) {
        const MagTrackSlot& slot = pdev.MagTracks[track];
        if (!SlotHoldsData(slot)) {
            continue;
        }
        TarvoTrack& out = block.tracks[track - 1];
        out.bitCount = EncodeTrack(pdev, track, out);
        out.density = static_cast<uint32_t>(slot.density);
        block.coercivity = static_cast<uint32_t>(slot.coercivity);
    }
    return block;
}

bool AnyPanelInked(const PDEV& pdev) {
    return PanelPresenceMask(pdev, CardSide::Front) != 0 ||
           PanelPresenceMask(pdev, CardSide::Back) != 0;
}

void AppendHeader(PDEV& pdev, uint32_t argument, size_t payload) {
    const auto header = MakeTarvoPacketHeader(TarvoCommand::PrintJob, argument, payload);
    AppendOutput(pdev, &*header, sizeof(*header));
}

TarvoJobRecord RecordStart(const PDEV& pdev) {
    TarvoJobRecord record{};
    record.copies = static_cast<WORD>(pdev.Devmode.dm.dmCopies);
    std::memcpy(record.version, kDriverVersionText, sizeof(kDriverVersionText));
    std::copy_n(pdev.LanguageCode, strnlen(pdev.LanguageCode, kRecordLanguageChars),
                record.language);
    record.sides[0].marker = record.sides[1].marker = kSideBlockMarker;
    return record;
}

void FillPowers(const PrivateDevmode& priv, TarvoSideBlock& block) {
    std::fill(std::begin(block.colourPower), std::end(block.colourPower),
              static_cast<uint32_t>(priv.colourPower));
    block.resinPower = static_cast<uint32_t>(priv.resinPower);
    block.overcoatPower = static_cast<uint32_t>(priv.overcoatPower);
}

void FillWatermark(const SideSettings& side, TarvoSideBlock& block) {
    if (side.watermarkOn) {
        block.watermarkKey = static_cast<uint32_t>(side.watermarkKey);
        block.watermarkRotation = side.watermarkRotation != 0 ? kRotatedWatermark : 0;
    }
}

// The card's sides in job order: the front and back of a two-sided card, else the side.
struct CardSides {
    CardSide sides[2];
    size_t count;
};

CardSides SidesOf(const PDEV& pdev, CardSide side) {
    if (pdev.FrontHeld) {
        return {{CardSide::Front, CardSide::Back}, 2};
    }
    return {{side, side}, 1};
}

void WriteEncodeOnlyJob(PDEV& pdev, const TarvoTrackBlock& tracks) {
    AppendHeader(pdev, kMagneticFlag, sizeof(TarvoJobRecord) + sizeof(tracks));
    const TarvoJobRecord record = RecordStart(pdev);
    AppendOutput(pdev, &record, sizeof(record));
    AppendOutput(pdev, &tracks, sizeof(tracks));
}

void WritePrintJob(PDEV& pdev, const CardSides& card, const TarvoTrackBlock& tracks,
                   bool magnetic) {
    PrivateDevmode& priv = pdev.Devmode.priv;
    TarvoJobRecord record = RecordStart(pdev);
    record.backOnly = card.count == 1 && card.sides[0] == CardSide::Back ? 1 : 0;
    uint32_t argument = kPrintJobFlag | (magnetic ? kMagneticFlag : 0);
    size_t payload = sizeof(record) + (magnetic ? sizeof(tracks) : 0);
    for (size_t i = 0; i < card.count; ++i) {
        const SideSettings& settings = SideOf(priv, card.sides[i]);
        FillWatermark(settings, record.sides[i]);
        const DWORD panels = DeclaredTarvoPanels(pdev, card.sides[i]);
        argument |= panels << (i * kBackPanelShift);
        if (settings.watermarkOn) {
            argument |= i == 0 ? kFrontWatermarkFlag : kBackWatermarkFlag;
        }
        payload += kTarvoPreviewBytes + size_t{kTarvoPanelBytes} * std::popcount(panels);
    }
    FillPowers(priv, record.sides[0]);
    FillPowers(priv, record.sides[1]);
    if (card.count == 2) {
        argument |= kTwoSidedFlag;
    } else if (priv.bendSolution && !magnetic) {
        argument |= kBendSolutionFlag;
    }
    AppendHeader(pdev, argument, payload);
    AppendOutput(pdev, &record, sizeof(record));
    if (magnetic) {
        AppendOutput(pdev, &tracks, sizeof(tracks));
    }
    FlushOutput(pdev);
}

}  // namespace

DWORD DeclaredTarvoPanels(const PDEV& pdev, CardSide side) {
    const DWORD inked = PanelPresenceMask(pdev, side);
    return inked != 0 || TracksHoldData(pdev) ? inked : kBlankKPanel;
}

void WriteTarvoJob(PDEV& pdev, CardSide side) {
    const HeaderLanguage language;
    if (!language.Loaded()) {
        StopJobWithoutLanguage(pdev);
        return;
    }
    KeepPrinterLanguage(pdev, language);
    const TarvoTrackBlock tracks = EncodedTracks(pdev);
    const bool magnetic = TracksHoldData(pdev);
    pdev.TarvoEncodeOnly = magnetic && (pdev.Devmode.priv.encodeOnly || !AnyPanelInked(pdev));
    if (pdev.TarvoEncodeOnly) {
        WriteEncodeOnlyJob(pdev, tracks);
    } else {
        WritePrintJob(pdev, SidesOf(pdev, side), tracks, magnetic);
    }
}
