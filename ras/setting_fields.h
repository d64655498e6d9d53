// The building blocks of the single settings: reading sides, kinds and indexes from a request,
// writing answers, and the settings that are one field of the DEVMODE with a rule for its value.
#pragma once

#include <cstring>
#include <optional>

#include "driver_settings.h"

// kSettingRefused with ERROR_INVALID_PARAMETER.
LONG RefuseSetting();

// Sides, kinds and indexes are compared unsigned, so that a negative one is out of range too.
bool AtMost(LONG value, DWORD highest);
// Side 0 is the front, 1 the back; nothing for another value.
std::optional<CardSide> SideNamed(LONG value);

void AnswerWord(BYTE* answer, DWORD value);
template <typename Record>
void AnswerRecord(BYTE* answer, const Record& record) {
    std::memcpy(answer, &record, sizeof(record));
}

// Where a field of the DEVMODE is, and how wide (16 or 32 bits).
struct SettingField {
    void* at;
    size_t width;
};

template <typename Field>
SettingField FieldOf(Field& field) {
    static_assert(sizeof(Field) == sizeof(SHORT) || sizeof(Field) == sizeof(LONG));
    return {&field, sizeof(Field)};
}

using FieldAccess = SettingField (*)(DriverDevmode& devmode, CardSide side);

template <auto Member>
SettingField PublicField(DriverDevmode& devmode, CardSide) {
    return FieldOf(devmode.dm.*Member);
}

template <auto Member>
SettingField PrivateField(DriverDevmode& devmode, CardSide) {
    return FieldOf(devmode.priv.*Member);
}

template <auto Member>
SettingField SideField(DriverDevmode& devmode, CardSide side) {
    return FieldOf(SideOf(devmode.priv, side).*Member);
}

template <auto Member>
SettingField FrontField(DriverDevmode& devmode, CardSide) {
    return FieldOf(devmode.priv.front.*Member);
}

enum class Rule {
    Clamp,  // below `low` refused, above `high` stored as `high`
    Limit,  // outside `low` to `high` refused
    Flag,   // non-zero stored as 1
};

// A setting that is one field of the DEVMODE, or of the side that w1 names; its value is the
// word after. The get widens a 16-bit field with zeros, or with its sign when `keepsSign`.
struct FieldSetting {
    bool perSide;
    Rule rule;
    LONG low;
    LONG high;
    bool keepsSign;
    FieldAccess field;
};

using SetSetting = LONG (*)(PDEV& pdev, const SettingRequest& request, const FieldSetting& setting);
using GetSetting = LONG (*)(PDEV& pdev, const SettingRequest& request, const FieldSetting& setting,
                            BYTE* answer);

LONG SetField(PDEV& pdev, const SettingRequest& request, const FieldSetting& setting);
LONG GetField(PDEV& pdev, const SettingRequest& request, const FieldSetting& setting, BYTE* answer);
