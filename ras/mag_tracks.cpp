#include "mag_tracks.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "model_table.h"

namespace {

constexpr CHAR kTrackOneStartSentinel = '%';
constexpr CHAR kTrackStartSentinel = ';';
constexpr DWORD kCharLimit = 750;
// The text and its terminator always fit: the slot is full one character before its end.
constexpr size_t kLongestText = kMagTrackTextBytes - 1;
constexpr size_t kLongestFinishedEnd = kMagTrackTextBytes - 2;
constexpr size_t kShortestOptionText = 10;
constexpr SHORT kDensityLow = 75;
constexpr SHORT kDensityHigh = 210;

// Allowed-character tables: one flag per character from the lowest to the highest.
constexpr WORD kFullLowest = 32, kFullHighest = 127;
constexpr WORD kSixBitLowest = 32, kSixBitHighest = 95;

constexpr auto kFullTable = [] {
    std::array<DWORD, kFullHighest - kFullLowest + 1> table{};
    for (WORD c = kFullLowest; c <= 126; ++c) {
        table[c - kFullLowest] = 1;
    }
    return table;
}();

constexpr auto kSixBitTable = [] {
    std::array<DWORD, kSixBitHighest - kSixBitLowest + 1> table{};
    table.fill(1);
    return table;
}();

constexpr std::string_view kOptionWords[] = {"BPI", "MPC", "COE",  "GEM",
                                             "CHP", "EJT", "CHIP", "JIS2"};

void UseFullTable(MagTrackSlot& slot) {
    slot.lowestChar = kFullLowest;
    slot.highestChar = kFullHighest;
    slot.allowedChars = kFullTable.data();
}

void UseSixBitTable(MagTrackSlot& slot) {
    slot.lowestChar = kSixBitLowest;
    slot.highestChar = kSixBitHighest;
    slot.allowedChars = kSixBitTable.data();
}

bool AddsSentinels(const PrivateDevmode& priv, SHORT charFormat) {
    switch (priv.familyCode) {
        case kFamily1:
        case kFamily3:
            return priv.autoEncodingSettings != 0;
        case kFamily4:
            return priv.autoEncodingSettings != 0 && charFormat < 2;
        default:
            return true;
    }
}

void SetUpTrack(const PrivateDevmode& priv, int track, MagTrackSlot& slot) {
    slot.startSentinel = track == 1 ? kTrackOneStartSentinel : kTrackStartSentinel;
    if (track == 1 && priv.jisEncoding) {
        UseFullTable(slot);
    } else {
        UseSixBitTable(slot);
    }
    slot.charFormat = priv.trackBitsPerChar[track - 1];
    slot.density = priv.trackBitsPerInch[track - 1] != 0 ? kDensityLow : kDensityHigh;
    slot.coercivity = priv.coercivity;
    slot.addStartSentinel = slot.addEndSentinel = AddsSentinels(priv, slot.charFormat) ? 1 : 0;
    if (priv.familyCode == kFamily4) {
        slot.format3 = slot.charFormat == 3 ? 1 : 0;
    }
}

size_t TextLength(const MagTrackSlot& slot) {
    return strnlen(slot.text, kMagTrackTextBytes);
}

bool IsPrintableAscii(WCHAR c) {
    return c >= 0x20 && c <= 0x7E;
}

bool IsHexDigit(WCHAR c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Removes the first `option` from the text; TRUE when it was there.
bool RemoveOption(MagTrackSlot& slot, std::string_view option) {
    char* found = std::strstr(slot.text, std::string(option).c_str());
    if (found == nullptr) {
        return false;
    }
    std::memmove(found, found + option.size(), std::strlen(found + option.size()) + 1);
    return true;
}

// Tarvo tracks carry their density, character format and coercivity as options in the text.
void TakeTarvoOptions(MagTrackSlot& slot) {
    if (TextLength(slot) >= kShortestOptionText) {
        if (RemoveOption(slot, "BPI210,")) {
            slot.density = kDensityHigh;
        }
        if (RemoveOption(slot, "BPI75,")) {
            slot.density = kDensityLow;
        }
    }
    if (TextLength(slot) >= kShortestOptionText) {
        constexpr std::pair<std::string_view, SHORT> kFormats[] = {
            {"MPC1,", 2}, {"MPC4,", 3}, {"MPC5,", 1}, {"MPC7,", 0}};
        for (const auto& [option, format] : kFormats) {
            if (RemoveOption(slot, option)) {
                slot.charFormat = format;
            }
        }
        if (slot.charFormat > 1) {
            slot.addStartSentinel = slot.addEndSentinel = 0;
        }
    }
    if (TextLength(slot) >= kShortestOptionText) {
        if (RemoveOption(slot, "COEH,")) {
            slot.coercivity = 0;
        }
        if (RemoveOption(slot, "COEL,")) {
            slot.coercivity = 1;
        }
    }
}

// Puts the start sentinel before the data and the end sentinel after it.
void InsertSentinels(const PDEV& pdev, MagTrackSlot& slot) {
    const size_t start = FindTrackDataStart(slot);
    if (start == 0) {
        return;
    }
    const size_t length = TextLength(slot);
    size_t end = std::min(length + (slot.endSeen ? 0 : 1), kLongestFinishedEnd);
    if (end - start > slot.charLimit) {
        end = slot.charLimit + start - 1;
    }
    slot.dataCount = static_cast<DWORD>(end - start);
    std::memmove(slot.text + start + 1, slot.text + start, std::min(length, end) - start);
    slot.text[start] = MagStartSentinel(pdev, slot);
    slot.text[end] = MagEndSentinel(pdev, slot);
    slot.text[end + 1] = '\0';
}

}  // namespace

void SetupMagTracks(PDEV& pdev) {
    const PrivateDevmode& priv = pdev.Devmode.priv;
    for (int index = 0; index < kMagTrackSlots; ++index) {
        MagTrackSlot& slot = pdev.MagTracks[index];
        slot = MagTrackSlot{};
        slot.endSentinel = kMagEndSentinel;
        slot.charLimit = kCharLimit;
        if (index == 0 || index == kMagTrackSlots - 1) {
            UseFullTable(slot);
        } else {
            SetUpTrack(priv, index, slot);
        }
    }
    pdev.MagParser = MagTextParser{};
    pdev.MagParser.currentSlot = -1;
}

bool SlotHoldsData(const MagTrackSlot& slot) {
    return slot.text[0] != '\0';
}

bool TracksHoldData(const PDEV& pdev) {
    return SlotHoldsData(pdev.MagTracks[1]) || SlotHoldsData(pdev.MagTracks[2]) ||
           SlotHoldsData(pdev.MagTracks[3]);
}

BOOL IsMagCharAllowed(const MagTrackSlot& slot, WCHAR c) {
    const bool inTable = slot.allowedChars != nullptr && c >= slot.lowestChar &&
                         c <= slot.highestChar && slot.allowedChars[c - slot.lowestChar] != 0;
    return inTable || IsHexDigit(c);
}

namespace {

bool UsesJis2(const PDEV& pdev, const MagTrackSlot& slot) {
    return pdev.Devmode.priv.jisEncoding ||
           (std::strchr(slot.text, ',') != nullptr && std::strstr(slot.text, "JIS2") != nullptr);
}

}  // namespace

CHAR MagStartSentinel(const PDEV& pdev, const MagTrackSlot& slot) {
    return UsesJis2(pdev, slot) ? kJis2Sentinel : static_cast<CHAR>(slot.startSentinel);
}

CHAR MagEndSentinel(const PDEV& pdev, const MagTrackSlot& slot) {
    return UsesJis2(pdev, slot) ? kJis2Sentinel : kMagEndSentinel;
}

void StartMagString(PDEV& pdev, int slotIndex) {
    MagTrackSlot& slot = pdev.MagTracks[slotIndex];
    slot.text[0] = static_cast<CHAR>('0' + slotIndex);
    slot.text[1] = ',';
    slot.text[2] = '\0';
}

BOOL TakeMagChar(PDEV& pdev, MagTrackSlot& slot, WCHAR c) {
    const bool wanted =
        IsMagCharAllowed(slot, c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ',';
    if (!IsPrintableAscii(c) || !wanted) {
        return FALSE;
    }
    size_t length = TextLength(slot);
    slot.text[length++] = static_cast<CHAR>(c);
    slot.text[length] = '\0';
    bool ended = false;
    if (c == static_cast<unsigned char>(MagStartSentinel(pdev, slot))) {
        slot.startSeen = 1;
    } else if (c == static_cast<unsigned char>(MagEndSentinel(pdev, slot))) {
        slot.endSeen = 1;
        ended = true;
    } else if (slot.startSeen && ++slot.dataCount >= slot.charLimit) {
        slot.overflow = 1;
        ended = true;
    }
    if (length >= kLongestText) {
        slot.overflow = 1;
        ended = true;
    }
    return ended ? TRUE : FALSE;
}

void FinishMagTrack(PDEV& pdev, int slotIndex) {
    MagTrackSlot& slot = pdev.MagTracks[slotIndex];
    const size_t length = TextLength(slot);
    if (length > 0 && slot.text[length - 1] == ' ') {
        slot.text[length - 1] = '\0';
    }
    if (pdev.Devmode.priv.familyCode == kFamily4) {
        TakeTarvoOptions(slot);
    }
    if (!slot.addStartSentinel) {
        slot.startSeen = 1;
    }
    if (!slot.addEndSentinel) {
        slot.endSeen = 1;
    }
    if (slot.startSeen && !slot.endSeen) {
        const size_t end = TextLength(slot) - (slot.overflow ? 1 : 0);
        slot.text[end] = MagEndSentinel(pdev, slot);
        slot.text[end + 1] = '\0';
    } else if (!slot.startSeen) {
        InsertSentinels(pdev, slot);
    }
    slot.finished = 1;
    pdev.MagParser.state = 0;
    pdev.MagParser.tildeSeen = 0;
    pdev.MagParser.stringEnded = 0;
}

size_t FindTrackDataStart(const MagTrackSlot& slot) {
    const std::string_view text(slot.text, TextLength(slot));
    for (size_t comma = text.find(',', 1); comma != std::string_view::npos;
         comma = text.find(',', comma + 1)) {
        const std::string_view after = text.substr(comma + 1);
        bool option = false;
        for (std::string_view word : kOptionWords) {
            option = option || after.starts_with(word);
        }
        if (!option) {
            return comma + 1 < text.size() ? comma + 1 : 0;
        }
    }
    return 0;
}
