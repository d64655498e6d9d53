#include "drv_query_job_attributes.h"

#include <algorithm>

#include <platform_extensions.h>
#include <windows.h>

namespace {

constexpr DWORD kBorderFlags = 1;
constexpr DWORD kDriverCopies = 999;
constexpr DWORD kDuplexFlags = 2;
constexpr DWORD kNupDirection = 1;
constexpr DWORD kFullScale = 100;
// The public fields read here end with dmYResolution.
constexpr size_t kPublicFieldsUsed = offsetof(DEVMODEW, dmTTOption);

template <typename Info>
void FillPagesAndCopies(Info& info, const DEVMODEW& dm) {
    info.dwJobNumberOfPagesPerSide = 1;
    info.dwDrvNumberOfPagesPerSide = 1;
    info.dwNupBorderFlags = kBorderFlags;
    info.dwJobPageOrderFlags = 0;
    info.dwDrvPageOrderFlags = 0;
    info.dwJobNumberOfCopies = static_cast<DWORD>(std::max<SHORT>(dm.dmCopies, 1));
    info.dwDrvNumberOfCopies = kDriverCopies;
}

template <typename Info>
void FillColourOptimisation(Info& info, const DEVMODEW& dm) {
    FillPagesAndCopies(info, dm);
    info.dwColorOptimization = 0;
}

template <typename Info>
void FillQuality(Info& info, const DEVMODEW& dm) {
    FillColourOptimisation(info, dm);
    info.dmPrintQuality = dm.dmPrintQuality;
    info.dmYResolution = dm.dmYResolution;
}

// Everything but the booklet flags, which stay as the caller had them.
void FillLevel4(ATTRIBUTE_INFO_4& info, const DEVMODEW& dm) {
    FillQuality(info, dm);
    info.dwDuplexFlags = kDuplexFlags;
    info.dwNupDirection = kNupDirection;
    info.dwScalingPercentX = kFullScale;
    info.dwScalingPercentY = kFullScale;
}

}  // namespace

DLLEXPORT BOOL DrvQueryJobAttributes(HANDLE, PDEVMODEW devmode, DWORD level,
                                     LPBYTE attributeInfo) try {
    if (devmode == nullptr || devmode->dmSize < kPublicFieldsUsed || attributeInfo == nullptr)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    switch (level) {
        case 1:
            FillPagesAndCopies(*reinterpret_cast<ATTRIBUTE_INFO_1*>(attributeInfo), *devmode);
            return TRUE;
        case 2:
            FillColourOptimisation(*reinterpret_cast<ATTRIBUTE_INFO_2*>(attributeInfo), *devmode);
            return TRUE;
        case 3:
            FillQuality(*reinterpret_cast<ATTRIBUTE_INFO_3*>(attributeInfo), *devmode);
            return TRUE;
        case 4:
            FillLevel4(*reinterpret_cast<ATTRIBUTE_INFO_4*>(attributeInfo), *devmode);
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_LEVEL);
            return FALSE;
    }
}
EXPORT_GUARD(FALSE)
