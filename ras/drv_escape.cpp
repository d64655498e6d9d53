// Escapes from applications: the standard ones the driver supports and its private ones.
#include <algorithm>
#include <cstring>
#include <iterator>

#include <platform_extensions.h>

#include "escapes.h"
#include "hooks.h"

namespace {

constexpr ULONG kGetDevmode = 15000;
constexpr ULONG kSetDevmode = 15001;
constexpr ULONG kDevmodeSize = 15002;
constexpr ULONG kPrinterName = 15003;
constexpr ULONG kGetSetting = 65537;
constexpr ULONG kSetSetting = 65538;
constexpr ULONG kOutputToFile = 0x7FFD0000;
constexpr ULONG kRawData = 0x7FFF0000;
// Reported as supported, but they do nothing.
constexpr ULONG kIgnoredEscapes[] = {42, 9001};

constexpr ULONG kSupportedFully = 1;
constexpr ULONG kMostCopies = 32767;
constexpr char kTechnology[] = "PCL";

// The escapes that QUERYESCSUPPORT reports by their low 16 bits; SETCOPYCOUNT answers the most
// copies instead.
constexpr WORD kReportedEscapes[] = {QUERYESCSUPPORT,    PASSTHROUGH,        GETTECHNOLOGY,
                                     kIgnoredEscapes[0], kIgnoredEscapes[1], kGetDevmode,
                                     kSetDevmode,        kDevmodeSize,       kPrinterName};

ULONG QueryEscapeSupport(const EscapeCall& call) {
    const auto asked = call.Read<WORD>(0);
    if (!asked)
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    if (*asked == SETCOPYCOUNT)
        return kMostCopies;
    return std::find(std::begin(kReportedEscapes), std::end(kReportedEscapes), *asked) !=
                   std::end(kReportedEscapes)
               ? kSupportedFully
               : 0;
}

ULONG GetTechnology(const EscapeCall& call) {
    if (!call.OutputHolds(sizeof(kTechnology)))
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    std::memcpy(call.output, kTechnology, sizeof(kTechnology));
    return kSupportedFully;
}

// A negative count is refused like a missing one.
ULONG SetCopyCount(PDEV& pdev, const EscapeCall& call) {
    const auto copies = call.Read<LONG>(0);
    if (!copies || *copies < 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, kEscapeRefused);
    pdev.CopyCount = std::clamp<LONG>(*copies, 1, kMostCopies);
    if (call.OutputHolds(sizeof(pdev.CopyCount)))
        std::memcpy(call.output, &pdev.CopyCount, sizeof(pdev.CopyCount));
    return kSupportedFully;
}

ULONG DoNothing(PDEV&, const EscapeCall&) {
    return 0;
}

struct EscapeEntry {
    ULONG escape;
    ULONG (*withoutPdev)(const EscapeCall& call);  // escapes that need no PDEV
    ULONG (*withPdev)(PDEV& pdev, const EscapeCall& call);
};

constexpr EscapeEntry kEscapes[] = {
    {QUERYESCSUPPORT, QueryEscapeSupport, nullptr}, {GETTECHNOLOGY, GetTechnology, nullptr},
    {SETCOPYCOUNT, nullptr, SetCopyCount},          {PASSTHROUGH, nullptr, PassThroughEscape},
    {kIgnoredEscapes[0], nullptr, DoNothing},       {kIgnoredEscapes[1], nullptr, DoNothing},
    {kGetDevmode, nullptr, GetDevmodeEscape},       {kSetDevmode, nullptr, SetDevmodeEscape},
    {kDevmodeSize, nullptr, DevmodeSizeEscape},     {kPrinterName, nullptr, PrinterNameEscape},
    {kGetSetting, nullptr, GetSettingEscape},       {kSetSetting, nullptr, SetSettingEscape},
    {kOutputToFile, nullptr, OutputFileEscape},     {kRawData, nullptr, PassThroughEscape},
};

}  // namespace

ULONG APIENTRY DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input,
                         ULONG outputSize, PVOID output) try {
    const auto entry = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                    [&](const EscapeEntry& e) { return e.escape == escape; });
    if (entry == std::end(kEscapes))
        return 0;
    const EscapeCall call{inputSize, static_cast<const BYTE*>(input), outputSize,
                          static_cast<BYTE*>(output)};
    if (entry->withoutPdev != nullptr)
        return entry->withoutPdev(call);
    PDEV* pdev = ValidPdev(surface);
    if (pdev == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    return entry->withPdev(*pdev, call);
}
EXPORT_GUARD(DDI_ERROR)
