// Single settings of the device context's DEVMODE, read and changed by sub-command number: how
// outside card applications change a job without a property sheet. A change affects the pages
// rendered after it.
#pragma once

#include <optional>

#include "pdev.h"

constexpr LONG kSettingDone = 1;
constexpr LONG kSettingRefused = -1;
constexpr int kSettingWords = 7;

// A request: the sub-command and the words w1 to w7 after it (those not given are 0).
struct SettingRequest {
    DWORD subCommand;
    LONG words[kSettingWords];

    LONG W(int number) const { return words[number - 1]; }
};

// What a sub-command reads and answers: its request words for a get and for a set, and the
// bytes of its answer.
struct SettingShape {
    DWORD getWords;
    DWORD setWords;
    DWORD answerBytes;
};

// Nothing for an unknown sub-command.
std::optional<SettingShape> ShapeOfSetting(DWORD subCommand);

// kSettingDone with the answer written, or kSettingRefused (ERROR_INVALID_PARAMETER) for an
// unknown sub-command, a side, kind or index out of range or a value outside its limits; the
// answer holds the sub-command's answer bytes.
LONG GetDriverSetting(PDEV& pdev, const SettingRequest& request, BYTE* answer);
// kSettingDone, or kSettingRefused as above with nothing changed.
LONG SetDriverSetting(PDEV& pdev, const SettingRequest& request);
