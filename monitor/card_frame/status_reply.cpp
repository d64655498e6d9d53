#include "status_reply.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <windows.h>

#include "card_command_frame.h"

namespace card_frame {
namespace {

constexpr std::string_view kStatusTag = "STA$$";
constexpr size_t kFieldsStart = 1 + kStatusTag.size();

enum class SlotKind { Number, Text, WideText, Density, StatusFlag, Unstored };

struct FieldSlot {
    SlotKind kind;
    size_t offset;
    size_t size;  // bytes of a text slot
};

constexpr FieldSlot Number(size_t offset) {
    return {SlotKind::Number, offset, sizeof(uint32_t)};
}
constexpr FieldSlot Text(size_t offset, size_t size) {
    return {SlotKind::Text, offset, size};
}

// Fields 8 to 20 fill the consecutive values from HandFeed on.
constexpr size_t NumberAfterHandFeed(unsigned field) {
    return offsetof(BaltremStatusRecord, HandFeed) + (field - 8) * sizeof(uint32_t);
}
// Fields 25 to 32 fill the consecutive values from ColourLength on.
constexpr size_t NumberAfterColourLength(unsigned field) {
    return offsetof(BaltremStatusRecord, ColourLength) + (field - 25) * sizeof(uint32_t);
}

FieldSlot SlotOf(unsigned field) {
    using R = BaltremStatusRecord;
    switch (field) {
        case 0:
            return Number(offsetof(R, Model));
        case 1:
            return Text(offsetof(R, ModelName), sizeof(R::ModelName));
        case 2:
            return Number(offsetof(R, field2));
        case 3:
            return Text(offsetof(R, PrinterSerial), sizeof(R::PrinterSerial));
        case 4:
            return Text(offsetof(R, PrintheadSerial), sizeof(R::PrintheadSerial));
        case 5:
            return Text(offsetof(R, field5), sizeof(R::field5));
        case 6:
            return {SlotKind::WideText, offsetof(R, FirmwareVersion), sizeof(R::FirmwareVersion)};
        case 7:
            return {SlotKind::Density, offsetof(R, Density), sizeof(uint32_t)};
        case 21:
            return Text(offsetof(R, field21), sizeof(R::field21));
        case 22:
            return Number(offsetof(R, FilmShots));
        case 23:
            return Number(offsetof(R, FilmShotsUsed));
        case 24:
            return Text(offsetof(R, FilmType), sizeof(R::FilmType));
        case 33:
        case 37:
        case 38:
        case 39:
            return {SlotKind::StatusFlag, offsetof(R, StatusFlags), sizeof(uint32_t)};
        case 34:
            return Number(offsetof(R, field34));
        case 36:
            return Number(offsetof(R, field36));
        default:
            break;
    }
    if (field >= 8 && field <= 20) {
        return Number(NumberAfterHandFeed(field));
    }
    if (field >= 25 && field <= 32) {
        return Number(NumberAfterColourLength(field));
    }
    return {SlotKind::Unstored, 0, 0};
}

uint32_t& NumberAt(BaltremStatusRecord& record, size_t offset) {
    return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(&record) + offset);
}

void StoreText(std::string_view text, char* slot, size_t size) {
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(slot, text.data(), length);
    slot[length] = '\0';
}

// The ANSI text widened from the ANSI code page, cut to fit the slot with its zero.
void StoreWideText(std::string_view text, char16_t* slot, size_t units) {
    std::vector<WCHAR> wide(text.size() + 1);
    const int length =
        text.empty() ? 0
                     : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    const size_t kept = std::min(static_cast<size_t>(std::max(length, 0)), units - 1);
    std::copy_n(wide.data(), kept, slot);
    slot[kept] = u'\0';
}

// Field 7: "3" and a separator character, then the density; anything else the default.
void StoreDensity(std::string_view text, BaltremStatusRecord& record) {
    if (text.starts_with('3')) {
        ParseDecimal(text.size() > 2 ? text.substr(2) : std::string_view(), record.Density);
    } else {
        record.Density = kDefaultDensity;
    }
}

void StoreStatusFlag(unsigned field, std::string_view text, BaltremStatusRecord& record) {
    const char first = text.empty() ? '\0' : text.front();
    switch (field) {
        case 33:
            record.StatusFlags = first == '0' ? 1 : first == '1' ? 2 : 0;
            return;
        case 37:
            record.StatusFlags |= first == '1' ? kStatusFlagField37 : 0;
            return;
        case 38:
            record.StatusFlags |= first == '1' ? kStatusFlagField38 : 0;
            return;
        default:
            record.StatusFlags |= first == '1' ? kStatusFlagField39 : 0;
            return;
    }
}

void StoreField(unsigned field, std::string_view text, BaltremStatusRecord& record) {
    const FieldSlot slot = SlotOf(field);
    char* bytes = reinterpret_cast<char*>(&record);
    switch (slot.kind) {
        case SlotKind::Number:
            ParseDecimal(text, NumberAt(record, slot.offset));
            return;
        case SlotKind::Text:
            StoreText(text, bytes + slot.offset, slot.size);
            return;
        case SlotKind::WideText:
            StoreWideText(text, record.FirmwareVersion, std::size(record.FirmwareVersion));
            return;
        case SlotKind::Density:
            StoreDensity(text, record);
            return;
        case SlotKind::StatusFlag:
            StoreStatusFlag(field, text, record);
            return;
        case SlotKind::Unstored:
            return;
    }
}

bool IsSeparator(char c) {
    return c == ',' || c == ':' || c == kEtx;
}

}  // namespace

bool ParseDecimal(std::string_view text, uint32_t& value) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    uint32_t parsed = 0;
    for (char digit : text) {
        parsed = parsed * 10 + static_cast<uint32_t>(digit - '0');
    }
    value = parsed;
    return true;
}

bool IsStatusReply(std::string_view reply) {
    return reply.size() >= kFieldsStart && reply.substr(1, kStatusTag.size()) == kStatusTag;
}

void ParseStatusReply(std::string_view fields, BaltremStatusRecord& record,
                      const StatusFieldHook& hook) {
    record.Present = 1;
    fields = fields.substr(0, fields.find('\0'));
    unsigned field = 0;
    size_t start = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!IsSeparator(fields[i])) {
            continue;
        }
        const std::string_view text = fields.substr(start, i - start);
        StoreField(field, text, record);
        if (hook) {
            hook(field, text, record);
        }
        ++field;
        start = i + 1;
    }
}

bool ReadStatusReply(std::string_view reply, BaltremStatusRecord& record,
                     const StatusFieldHook& hook) {
    if (!IsStatusReply(reply)) {
        record.Present = 0;
        return false;
    }
    ParseStatusReply(reply.substr(kFieldsStart), record, hook);
    return true;
}

}  // namespace card_frame
