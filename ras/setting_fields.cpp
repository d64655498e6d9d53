#include "setting_fields.h"

#include <algorithm>

#include <platform_extensions.h>

namespace {

// Little-endian: a 16-bit field takes the low half of the value.
void Store(SettingField field, LONG value) {
    std::memcpy(field.at, &value, field.width);
}

DWORD Widened(SettingField field, bool keepsSign) {
    if (field.width == sizeof(LONG)) {
        DWORD value;
        std::memcpy(&value, field.at, sizeof(value));
        return value;
    }
    SHORT value;
    std::memcpy(&value, field.at, sizeof(value));
    return keepsSign ? static_cast<DWORD>(static_cast<LONG>(value)) : static_cast<WORD>(value);
}

std::optional<CardSide> SideOfField(const FieldSetting& setting, const SettingRequest& request) {
    return setting.perSide ? SideNamed(request.W(1)) : CardSide::Front;
}

bool Allows(const FieldSetting& setting, LONG value) {
    switch (setting.rule) {
        case Rule::Clamp:
            return value >= setting.low;
        case Rule::Limit:
            return value >= setting.low && value <= setting.high;
        case Rule::Flag:
            return true;
    }
    return false;
}

}  // namespace

LONG RefuseSetting() {
    return platform::Fail(ERROR_INVALID_PARAMETER, kSettingRefused);
}

bool AtMost(LONG value, DWORD highest) {
    return static_cast<DWORD>(value) <= highest;
}

std::optional<CardSide> SideNamed(LONG value) {
    if (!AtMost(value, 1))
        return std::nullopt;
    return value == 0 ? CardSide::Front : CardSide::Back;
}

void AnswerWord(BYTE* answer, DWORD value) {
    AnswerRecord(answer, value);
}

LONG SetField(PDEV& pdev, const SettingRequest& request, const FieldSetting& setting) {
    const std::optional<CardSide> side = SideOfField(setting, request);
    const LONG value = request.W(setting.perSide ? 2 : 1);
    if (!side || !Allows(setting, value))
        return RefuseSetting();
    const LONG stored = setting.rule == Rule::Flag ? (value != 0) : std::min(value, setting.high);
    Store(setting.field(pdev.Devmode, *side), stored);
    return kSettingDone;
}

LONG GetField(PDEV& pdev, const SettingRequest& request, const FieldSetting& setting,
              BYTE* answer) {
    const std::optional<CardSide> side = SideOfField(setting, request);
    if (!side)
        return RefuseSetting();
    AnswerWord(answer, Widened(setting.field(pdev.Devmode, *side), setting.keepsSign));
    return kSettingDone;
}
