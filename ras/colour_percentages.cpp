#include "colour_percentages.h"

#include <mutex>
#include <optional>

#include "user_settings_key.h"

namespace {

constexpr WORD kFullPercentage = 100;

struct ProcessPercentages {
    std::mutex lock;
    ColourPercentages values{kFullPercentage, kFullPercentage, kFullPercentage};
};

ProcessPercentages& LastRead() {
    static ProcessPercentages percentages;
    return percentages;
}

std::optional<WORD> ReadPercentage(HKEY key, const WCHAR* name) {
    DWORD value = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value) || value == 0 || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<WORD>(value);
}

void UpdateFrom(HKEY key, ColourPercentages& values) {
    const struct {
        const WCHAR* name;
        WORD& percentage;
    } readings[] = {
        {u"CAdjust", values.cyan},
        {u"MAdjust", values.magenta},
        {u"YAdjust", values.yellow},
    };
    for (const auto& reading : readings) {
        reading.percentage = ReadPercentage(key, reading.name).value_or(reading.percentage);
    }
}

}  // namespace

void TakeColourPercentages(PDEV& pdev) {
    ProcessPercentages& process = LastRead();
    const std::lock_guard<std::mutex> hold(process.lock);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUserSettingsKey, 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        UpdateFrom(key, process.values);
        RegCloseKey(key);
    }
    pdev.Colour.adjust = process.values;
}
