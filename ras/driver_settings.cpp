#include "driver_settings.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "devmode_sanitize.h"
#include "pdev_devmode.h"
#include "setting_areas.h"
#include "setting_fields.h"
#include "settings_lock.h"

namespace {

constexpr DWORD kWordAnswer = sizeof(DWORD);
constexpr DWORD kAreaAnswer = sizeof(CardArea);
constexpr DWORD kCorrectionAnswer = sizeof(CorrectionArea);
constexpr DWORD kAdjustmentAnswer = sizeof(COLORADJUSTMENT);
constexpr DWORD kAdjustmentWords = sizeof(COLORADJUSTMENT) / sizeof(LONG);
static_assert(kAdjustmentWords <= kSettingWords);

constexpr DWORD kHighestDuplexMode = 2;
constexpr DWORD kHighestWatermarkKey = 10;  // key numbers 1 to 10; 0 turns the watermark off
constexpr DWORD kWatermarkTileBits = 0xFFFFFF;
constexpr DWORD kPatchPositions = 24;
constexpr DWORD kNoPatchPosition = kPatchPositions + 1;
constexpr LONG kMostCopies = 32767;
constexpr LONG kLastMagStartPosition = 80000;
constexpr DWORD kBendSolutionBit = 0x1;
constexpr DWORD kEncodeOnlyBit = 0x2;

LONG SetDuplexMode(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const LONG mode = request.W(1);
    if (!AtMost(mode, kHighestDuplexMode))
        return RefuseSetting();
    pdev.Devmode.priv.duplexMode = static_cast<SHORT>(mode);
    pdev.Devmode.dm.dmDuplex = mode == 1 ? DMDUP_VERTICAL : DMDUP_SIMPLEX;
    return kSettingDone;
}

// w2 the key number, kept as number - 1; 0 turns the watermark off.
LONG SetWatermark(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const std::optional<CardSide> side = SideNamed(request.W(1));
    const LONG key = request.W(2);
    if (!side || !AtMost(key, kHighestWatermarkKey))
        return RefuseSetting();
    SideSettings& settings = SideOf(pdev.Devmode.priv, *side);
    settings.watermarkOn = key != 0 ? 1 : 0;
    settings.watermarkKey = static_cast<SHORT>(key - 1);
    return kSettingDone;
}

// The key number while the side's overcoat and watermark are both on, else 0.
LONG GetWatermark(PDEV& pdev, const SettingRequest& request, const FieldSetting&, BYTE* answer) {
    const std::optional<CardSide> side = SideNamed(request.W(1));
    if (!side)
        return RefuseSetting();
    const SideSettings& settings = SideOf(pdev.Devmode.priv, *side);
    const bool on = settings.overcoat != 0 && settings.watermarkOn != 0;
    AnswerWord(answer, on ? static_cast<WORD>(settings.watermarkKey + 1) : 0);
    return kSettingDone;
}

LONG SetWatermarkMap(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const std::optional<CardSide> side = SideNamed(request.W(1));
    if (!side)
        return RefuseSetting();
    SideOf(pdev.Devmode.priv, *side).watermarkMap =
        static_cast<DWORD>(request.W(2)) & kWatermarkTileBits;
    return kSettingDone;
}

// Position n sets bit n - 1; position 0 turns the patch off, its bit shifted modulo 32.
LONG SetPatchPosition(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const LONG position = request.W(1);
    if (!AtMost(position, kPatchPositions))
        return RefuseSetting();
    SideSettings& front = pdev.Devmode.priv.front;
    front.patchOn = position != 0 ? 1 : 0;
    front.patchPosition = DWORD{1} << ((position - 1) & 31);
    return kSettingDone;
}

// The lowest position whose bit is set, 25 when none of the 24 is; 0 while the patch is off.
LONG GetPatchPosition(PDEV& pdev, const SettingRequest&, const FieldSetting&, BYTE* answer) {
    const SideSettings& front = pdev.Devmode.priv.front;
    DWORD position = 0;
    if (front.patchOn != 0) {
        position = 1;
        while (position <= kPatchPositions && !(front.patchPosition & (DWORD{1} << (position - 1))))
            ++position;
    }
    AnswerWord(answer, std::min(position, kNoPatchPosition));
    return kSettingDone;
}

// A lock that cannot be written is refused with the error of the failing call.
LONG SetUserLock(PDEV&, const SettingRequest& request, const FieldSetting&) {
    return WriteUserSettingsLock(request.W(1) != 0) ? kSettingDone : kSettingRefused;
}

LONG GetUserLock(PDEV&, const SettingRequest&, const FieldSetting&, BYTE* answer) {
    AnswerWord(answer, ReadUserSettingsLock());
    return kSettingDone;
}

LONG SetPrinterLock(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    return WritePrinterSettingsLock(pdev, request.W(1) != 0) ? kSettingDone : kSettingRefused;
}

LONG GetPrinterLock(PDEV& pdev, const SettingRequest&, const FieldSetting&, BYTE* answer) {
    AnswerWord(answer, ReadPrinterSettingsLock(pdev) ? 1 : 0);
    return kSettingDone;
}

// The 24 bytes after the sub-command, brought into range like a merged DEVMODE's.
LONG SetColourAdjustment(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    COLORADJUSTMENT adjustment;
    std::memcpy(&adjustment, request.words, sizeof(adjustment));
    SanitizeColourAdjustment(adjustment);
    pdev.Devmode.priv.colourAdjustment = adjustment;
    TakeColourAdjustment(pdev);
    return kSettingDone;
}

LONG GetColourAdjustment(PDEV& pdev, const SettingRequest&, const FieldSetting&, BYTE* answer) {
    OutputDebugStringW(u" GetColourAdjust     >>>>>>>>>>\n\r");
    AnswerRecord(answer, pdev.Devmode.priv.colourAdjustment);
    return kSettingDone;
}

// Bit 0 "Bend Solution", bit 1 encode only: the same bits both ways, the answer written whole.
LONG SetFlags(PDEV& pdev, const SettingRequest& request, const FieldSetting&) {
    const auto flags = static_cast<DWORD>(request.W(1));
    pdev.Devmode.priv.bendSolution = (flags & kBendSolutionBit) ? 1 : 0;
    pdev.Devmode.priv.encodeOnly = (flags & kEncodeOnlyBit) ? 1 : 0;
    return kSettingDone;
}

LONG GetFlags(PDEV& pdev, const SettingRequest&, const FieldSetting&, BYTE* answer) {
    OutputDebugStringW(u" GetFlags     >>>>>>>>>>\n\r");
    const PrivateDevmode& priv = pdev.Devmode.priv;
    AnswerWord(answer, (priv.bendSolution != 0 ? kBendSolutionBit : 0) |
                           (priv.encodeOnly != 0 ? kEncodeOnlyBit : 0));
    return kSettingDone;
}

SettingField ColourFormatField(DriverDevmode& devmode, CardSide side) {
    return FieldOf(ColourFormatOf(devmode.priv, side));
}

struct SettingEntry {
    DWORD subCommand;
    SettingShape shape;
    SetSetting set;
    GetSetting get;
    FieldSetting field;  // what SetField and GetField work on
};

constexpr SettingEntry Whole(DWORD subCommand, Rule rule, LONG low, LONG high, FieldAccess field,
                             bool keepsSign = false) {
    return {subCommand,
            {0, 1, kWordAnswer},
            SetField,
            GetField,
            {false, rule, low, high, keepsSign, field}};
}

constexpr SettingEntry PerSide(DWORD subCommand, Rule rule, LONG low, LONG high,
                               FieldAccess field) {
    return {
        subCommand, {1, 2, kWordAnswer}, SetField, GetField, {true, rule, low, high, false, field}};
}

constexpr SettingEntry Special(DWORD subCommand, SettingShape shape, SetSetting set, GetSetting get,
                               FieldSetting field = {}) {
    return {subCommand, shape, set, get, field};
}

constexpr SettingEntry kSettings[] = {
    Special(0, {0, 1, kWordAnswer}, SetDuplexMode, GetField,
            {false, Rule::Limit, 0, kHighestDuplexMode, false,
             PrivateField<&PrivateDevmode::duplexMode>}),
    Whole(1, Rule::Clamp, 1, kMostCopies, PublicField<&DEVMODEW::dmCopies>),
    Whole(2, Rule::Limit, 0, SHRT_MAX, PublicField<&DEVMODEW::dmPaperSize>),
    PerSide(3, Rule::Clamp, 0, 2, ColourFormatField),
    PerSide(4, Rule::Clamp, 0, 1, SideField<&SideSettings::overcoat>),
    PerSide(5, Rule::Clamp, 0, 1, SideField<&SideSettings::rotate180>),
    PerSide(6, Rule::Limit, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE,
            SideField<&SideSettings::sideOrientation>),
    Whole(7, Rule::Limit, -2, 2, PrivateField<&PrivateDevmode::sharpness>, true),
    Whole(8, Rule::Limit, 0, 8, PrivateField<&PrivateDevmode::colourCorrection>),
    Whole(9, Rule::Limit, 0, 2, PrivateField<&PrivateDevmode::printSpeed>),
    Whole(10, Rule::Limit, 0, 100, PrivateField<&PrivateDevmode::colourPower>),
    Whole(11, Rule::Limit, 0, 100, PrivateField<&PrivateDevmode::resinPower>),
    Whole(12, Rule::Limit, 0, 100, PrivateField<&PrivateDevmode::overcoatPower>),
    Special(13, {3, 7, kAreaAnswer}, SetOvercoatArea, GetOvercoatArea),
    Special(14, {2, 6, kAreaAnswer}, SetResinArea, GetResinArea),
    Special(15, {1, 2, kWordAnswer}, SetWatermark, GetWatermark),
    Special(16, {1, 2, kWordAnswer}, SetWatermarkMap, GetField,
            {true, Rule::Flag, 0, 0, false, SideField<&SideSettings::watermarkMap>}),
    PerSide(17, Rule::Clamp, 0, 3, SideField<&SideSettings::watermarkRotation>),
    PerSide(18, Rule::Clamp, 0, 1, SideField<&SideSettings::customKeyOff>),
    PerSide(19, Rule::Clamp, 0, 1, SideField<&SideSettings::watermarkLaminate>),
    Special(20, {0, 1, kWordAnswer}, SetPatchPosition, GetPatchPosition),
    Whole(21, Rule::Clamp, 0, 1, FrontField<&SideSettings::colourHole>),
    Whole(22, Rule::Flag, 0, 1, PrivateField<&PrivateDevmode::eraseBeforePrint>),
    Special(23, {0, 4, kAreaAnswer}, SetEraseArea, GetEraseArea),
    Whole(24, Rule::Limit, 0, 100, PrivateField<&PrivateDevmode::eraseStartPower>),
    Whole(25, Rule::Limit, 0, 100, PrivateField<&PrivateDevmode::eraseEndPower>),
    Whole(26, Rule::Limit, 0, 100, PrivateField<&PrivateDevmode::writePower>),
    Special(27, {0, 1, kWordAnswer}, SetUserLock, GetUserLock),
    Special(28, {0, 1, kWordAnswer}, SetPrinterLock, GetPrinterLock),
    Whole(29, Rule::Flag, 0, 1, PrivateField<&PrivateDevmode::handFeed>),
    Special(30, {0, kAdjustmentWords, kAdjustmentAnswer}, SetColourAdjustment, GetColourAdjustment),
    Special(31, {0, 1, kWordAnswer}, SetFlags, GetFlags),
    Special(32, {2, 7, kCorrectionAnswer}, SetCorrectionArea, GetCorrectionArea),
    Whole(33, Rule::Clamp, 0, kLastMagStartPosition,
          PrivateField<&PrivateDevmode::magStartPosition>),
};

const SettingEntry* EntryOf(DWORD subCommand) {
    const auto entry =
        std::find_if(std::begin(kSettings), std::end(kSettings),
                     [&](const SettingEntry& e) { return e.subCommand == subCommand; });
    return entry != std::end(kSettings) ? entry : nullptr;
}

}  // namespace

std::optional<SettingShape> ShapeOfSetting(DWORD subCommand) {
    const SettingEntry* entry = EntryOf(subCommand);
    return entry != nullptr ? std::optional(entry->shape) : std::nullopt;
}

LONG GetDriverSetting(PDEV& pdev, const SettingRequest& request, BYTE* answer) {
    const SettingEntry* entry = EntryOf(request.subCommand);
    return entry != nullptr ? entry->get(pdev, request, entry->field, answer) : RefuseSetting();
}

LONG SetDriverSetting(PDEV& pdev, const SettingRequest& request) {
    const SettingEntry* entry = EntryOf(request.subCommand);
    return entry != nullptr ? entry->set(pdev, request, entry->field) : RefuseSetting();
}
