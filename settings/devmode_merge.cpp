#include "devmode_merge.h"

#include <platform_extensions.h>
#include <windows.h>

#include "devmode_convert.h"
#include "devmode_sanitize.h"
#include "model_table.h"
#include "name_fields.h"
#include "paper_codes.h"

namespace {

constexpr DWORD kPaperDimensionFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
constexpr WORD kSheetPrivateSize = kSheetDevmodeBufferSize - kPublicDevmodeSize;

// The caller's DEVMODE in this driver's layout, over a copy of `devmode`.
bool ConvertCaller(const DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes,
                   DriverDevmode& converted) {
    converted = devmode;
    if (ConvertDevmodeVersion(caller, callerBytes, &converted.dm, sizeof(converted)) <= 0)
        return platform::Fail(ERROR_INVALID_PARAMETER, false);
    return true;
}

bool RunsInRemoteDesktopClient() {
    WCHAR program[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    return wcsstr(program, u"mstsc.exe") != nullptr;
}

bool FollowsCardTypeChoice(SHORT model) {
    return (model >= 7 && model <= 21) || (model >= 23 && model <= 39) ||
           (model >= 42 && model <= 47) || (model >= 53 && model <= 56);
}

SHORT ExtendedSizePaper(SHORT cardTypeChoice) {
    switch (cardTypeChoice) {
        case 0:
            return kPaperExtendedStandard;
        case 1:
            return kPaperExtendedDuplex;
        default:
            return kPaperCustom;
    }
}

SHORT CardTypePaper(SHORT cardTypeChoice) {
    switch (cardTypeChoice) {
        case 1:
            return kPaperCr79;
        case 2:
            return kPaperCr80WhiteBorder;
        default:
            return kPaperCr80;
    }
}

SHORT MergedPaperSize(const PrivateDevmode& priv, SHORT callerPaper, SHORT currentPaper) {
    const SHORT model = priv.modelCode;
    if (priv.familyCode == kFamily3 && IsExtendedSizeModel(model)) {
        return ExtendedSizePaper(priv.cardTypeChoice);
    }
    if (callerPaper >= kPaperEdgeToEdge && callerPaper <= kPaperLastCardCode) {
        return callerPaper;
    }
    if (model == 0) {
        return kPaperEdgeToEdge;
    }
    if (model == 1 || IsTarvoModel(model)) {
        return kPaperCr80;
    }
    return FollowsCardTypeChoice(model) ? CardTypePaper(priv.cardTypeChoice) : currentPaper;
}

void SetCustomPaper(DEVMODEW& dm, SHORT length, SHORT width) {
    dm.dmPaperSize = kPaperCustom;
    dm.dmPaperLength = length;
    dm.dmPaperWidth = width;
    dm.dmFields = (dm.dmFields | kPaperDimensionFields) & ~(DM_PAPERSIZE | DM_FORMNAME);
}

void MergePaperSize(DriverDevmode& merged, const DEVMODEW& from) {
    DEVMODEW& dm = merged.dm;
    dm.dmPaperSize = MergedPaperSize(merged.priv, from.dmPaperSize, dm.dmPaperSize);
    dm.dmPaperLength = from.dmPaperLength;
    dm.dmPaperWidth = from.dmPaperWidth;
    dm.dmFields = (dm.dmFields | DM_PAPERSIZE) & ~(kPaperDimensionFields | DM_FORMNAME);
    if (from.dmPaperSize > kPaperCustom && RunsInRemoteDesktopClient()) {
        if (IsTarvoModel(merged.priv.modelCode)) {
            SetCustomPaper(dm, kTarvoCardLength, kTarvoCardWidth);
        } else {
            SetCustomPaper(dm, kCr80FormLength, kCr80FormWidth);
        }
    }
}

void MergePaper(DriverDevmode& merged, const DEVMODEW& from) {
    if (from.dmFields & DM_PAPERSIZE) {
        MergePaperSize(merged, from);
    } else if ((from.dmFields & kPaperDimensionFields) == kPaperDimensionFields &&
               from.dmPaperLength > 0 && from.dmPaperWidth > 0) {
        SetCustomPaper(merged.dm, from.dmPaperLength, from.dmPaperWidth);
    }
}

void MergeSelectedFields(DriverDevmode& merged, const DEVMODEW& from) {
    DEVMODEW& dm = merged.dm;
    const DWORD selected = from.dmFields;
    auto take = [&](DWORD field, auto apply) {
        if (selected & field) {
            apply();
            dm.dmFields |= field;
        }
    };
    take(DM_DEFAULTSOURCE, [&] { dm.dmDefaultSource = from.dmDefaultSource; });
    take(DM_ORIENTATION, [&] {
        const bool known =
            from.dmOrientation == DMORIENT_PORTRAIT || from.dmOrientation == DMORIENT_LANDSCAPE;
        dm.dmOrientation = known ? from.dmOrientation : DMORIENT_PORTRAIT;
    });
    take(DM_TTOPTION, [&] { dm.dmTTOption = from.dmTTOption; });
    take(DM_ICMMETHOD, [&] { dm.dmICMMethod = from.dmICMMethod; });
    take(DM_ICMINTENT, [&] { dm.dmICMIntent = from.dmICMIntent; });
    take(DM_DITHERTYPE, [&] { dm.dmDitherType = from.dmDitherType; });
    MergePaper(merged, from);
    take(DM_COPIES, [&] { dm.dmCopies = from.dmCopies < 1 ? 1 : from.dmCopies; });
    take(DM_YRESOLUTION, [&] { dm.dmYResolution = from.dmYResolution; });
    take(DM_DUPLEX, [&] { dm.dmDuplex = from.dmDuplex == 0 ? DMDUP_SIMPLEX : from.dmDuplex; });
}

// Two-sided printing follows dmDuplex, but a caller's "back only" stays.
void ApplyDuplexRule(DriverDevmode& merged) {
    if (merged.priv.duplexMode != 2) {
        merged.priv.duplexMode = merged.dm.dmDuplex != DMDUP_SIMPLEX ? 1 : 0;
    }
}

}  // namespace

BOOL MergeDevmode(DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes) {
    if (caller == nullptr) {
        return TRUE;
    }
    DriverDevmode converted;
    if (!ConvertCaller(devmode, caller, callerBytes, converted)) {
        return FALSE;
    }
    DriverDevmode merged = devmode;
    const bool callerPrivateIsOurs = converted.priv.signature == kPrivateSignature;
    if (callerPrivateIsOurs) {
        merged.priv = converted.priv;
    }
    // Brought into range before the public fields, so that the paper rules see a known model.
    SanitizeMergedDevmode(merged, devmode.priv.modelCode);
    MergeSelectedFields(merged, converted.dm);
    if (callerPrivateIsOurs) {
        ApplyDuplexRule(merged);
    }
    devmode = merged;
    return TRUE;
}

BOOL MergePublicDevmodeFields(DriverDevmode& devmode, const DEVMODEW* caller, size_t callerBytes) {
    if (caller == nullptr) {
        return TRUE;
    }
    DriverDevmode converted;
    if (!ConvertCaller(devmode, caller, callerBytes, converted)) {
        return FALSE;
    }
    DEVMODEW& dm = devmode.dm;
    const DEVMODEW& from = converted.dm;
    const DWORD common = from.dmFields & dm.dmFields;
    auto take = [&](DWORD field, auto apply) {
        if (common & field) {
            apply();
        }
    };
    if (from.dmOrientation == DMORIENT_PORTRAIT || from.dmOrientation == DMORIENT_LANDSCAPE) {
        take(DM_ORIENTATION, [&] { dm.dmOrientation = from.dmOrientation; });
    }
    take(DM_PAPERSIZE, [&] { dm.dmPaperSize = from.dmPaperSize; });
    take(DM_COPIES, [&] { dm.dmCopies = from.dmCopies; });
    take(DM_DEFAULTSOURCE, [&] { dm.dmDefaultSource = from.dmDefaultSource; });
    take(DM_PRINTQUALITY, [&] { dm.dmPrintQuality = from.dmPrintQuality; });
    take(DM_DUPLEX, [&] { dm.dmDuplex = from.dmDuplex; });
    take(DM_COLLATE, [&] { dm.dmCollate = from.dmCollate; });
    take(DM_FORMNAME, [&] { CopyWideName32(dm.dmFormName, from.dmFormName); });
    if (caller->dmSpecVersion == kDriverSpecVersion && caller->dmSize == kPublicDevmodeSize &&
        caller->dmDriverExtra == kSheetPrivateSize) {
        devmode.priv.carriedWord = converted.priv.carriedWord;
    }
    return TRUE;
}
