#include "firmware_suffix.h"

#include "printer_data.h"

namespace {

constexpr DWORD kLongestValue = 100;
constexpr size_t kLongestSuffix = 20;

bool IsSuffixCharacter(WCHAR c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

}  // namespace

std::optional<std::string> ReadFirmwareVersionSuffix(const PDEV& pdev) {
    const auto value = ReadPdevPrinterData(pdev, u"ES_FWVersion", kLongestValue);
    if (!value || value->type != REG_SZ) {
        return std::nullopt;
    }
    std::string suffix;
    for (size_t i = 0; i + 1 < value->bytes.size(); i += sizeof(WCHAR)) {
        const WCHAR c = static_cast<WCHAR>(value->bytes[i] | value->bytes[i + 1] << 8);
        if (c == u'\0') {
            break;
        }
        if (IsSuffixCharacter(c) && suffix.size() < kLongestSuffix) {
            suffix.push_back(static_cast<char>(c));
        }
    }
    return suffix;
}
