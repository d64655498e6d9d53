// The attributes of a DC that drawing calls read: colours, modes, alignment, origins and the
// colour adjustment, and SaveDC and RestoreDC, which keep and bring them back.
#include <platform_extensions.h>
#include <windows.h>

#include "gdi_application/device_context.h"

using namespace platform::gdi;

namespace {

struct Range {
    int least;
    int most;
    bool operator()(int value) const { return value >= least && value <= most; }
};

bool AnyColor(COLORREF) {
    return true;
}

bool IsTextAlign(UINT align) {
    return (align & ~(TA_UPDATECP | TA_CENTER | TA_BASELINE | TA_RTLREADING)) == 0;
}

template <typename Value, typename Valid>
Value Exchange(HDC hdc, Value DcAttributes::*member, Value value, Value failure, Valid valid) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return failure;
    if (!valid(value))
        return platform::Fail(ERROR_INVALID_PARAMETER, failure);
    const Value previous = dc->attributes.*member;
    dc->attributes.*member = value;
    return previous;
}

template <typename Value>
Value Read(HDC hdc, Value DcAttributes::*member, Value failure) {
    const auto dc = FindDc(hdc);
    return dc ? dc->attributes.*member : failure;
}

BOOL ExchangePoint(HDC hdc, POINT DcAttributes::*member, POINT value, LPPOINT previous) {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->attributes.*member;
    dc->attributes.*member = value;
    return TRUE;
}

BOOL ReadPoint(HDC hdc, POINT DcAttributes::*member, LPPOINT point) {
    const auto dc = FindDc(hdc);
    if (!dc || !point)
        return FALSE;
    *point = dc->attributes.*member;
    return TRUE;
}

bool IsColorAdjustment(const COLORADJUSTMENT& a) {
    const Range adjustment{COLOR_ADJ_MIN, COLOR_ADJ_MAX};
    const Range gamma{RGB_GAMMA_MIN, RGB_GAMMA_MAX};
    return a.caSize == sizeof(COLORADJUSTMENT) &&
           (a.caFlags & ~(CA_NEGATIVE | CA_LOG_FILTER)) == 0 &&
           a.caIlluminantIndex <= ILLUMINANT_MAX_INDEX && gamma(a.caRedGamma) &&
           gamma(a.caGreenGamma) && gamma(a.caBlueGamma) &&
           Range{REFERENCE_BLACK_MIN, REFERENCE_BLACK_MAX}(a.caReferenceBlack) &&
           Range{REFERENCE_WHITE_MIN, REFERENCE_WHITE_MAX}(a.caReferenceWhite) &&
           adjustment(a.caContrast) && adjustment(a.caBrightness) && adjustment(a.caColorfulness) &&
           adjustment(a.caRedGreenTint);
}

// Hands the bitmap selection over when RestoreDC brings back another bitmap.
void MoveBitmapSelection(DeviceContext& dc, const DcAttributes& restored) {
    Bitmap* current = dc.attributes.bitmap.object.get();
    Bitmap* next = restored.bitmap.object.get();
    if (current == next || dc.printer)
        return;
    if (!IsStockObject(dc.attributes.bitmap.handle))
        current->selectedInto = nullptr;
    if (!IsStockObject(restored.bitmap.handle))
        next->selectedInto = dc.handle;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) try {
    return Exchange(hdc, &DcAttributes::textColor, color, COLORREF{CLR_INVALID}, AnyColor);
}
EXPORT_GUARD(CLR_INVALID)

COLORREF GetTextColor(HDC hdc) try {
    return Read(hdc, &DcAttributes::textColor, COLORREF{CLR_INVALID});
}
EXPORT_GUARD(CLR_INVALID)

COLORREF SetBkColor(HDC hdc, COLORREF color) try {
    return Exchange(hdc, &DcAttributes::backgroundColor, color, COLORREF{CLR_INVALID}, AnyColor);
}
EXPORT_GUARD(CLR_INVALID)

COLORREF GetBkColor(HDC hdc) try {
    return Read(hdc, &DcAttributes::backgroundColor, COLORREF{CLR_INVALID});
}
EXPORT_GUARD(CLR_INVALID)

int SetBkMode(HDC hdc, int mode) try {
    return Exchange(hdc, &DcAttributes::backgroundMode, mode, 0, Range{TRANSPARENT, OPAQUE});
}
EXPORT_GUARD(0)

int GetBkMode(HDC hdc) try { return Read(hdc, &DcAttributes::backgroundMode, 0); }
EXPORT_GUARD(0)

int SetROP2(HDC hdc, int rop2) try {
    return Exchange(hdc, &DcAttributes::rop2, rop2, 0, Range{R2_BLACK, R2_WHITE});
}
EXPORT_GUARD(0)

int GetROP2(HDC hdc) try { return Read(hdc, &DcAttributes::rop2, 0); }
EXPORT_GUARD(0)

int SetPolyFillMode(HDC hdc, int mode) try {
    return Exchange(hdc, &DcAttributes::polyFillMode, mode, 0, Range{ALTERNATE, WINDING});
}
EXPORT_GUARD(0)

int GetPolyFillMode(HDC hdc) try { return Read(hdc, &DcAttributes::polyFillMode, 0); }
EXPORT_GUARD(0)

int SetStretchBltMode(HDC hdc, int mode) try {
    return Exchange(hdc, &DcAttributes::stretchMode, mode, 0, Range{BLACKONWHITE, HALFTONE});
}
EXPORT_GUARD(0)

int GetStretchBltMode(HDC hdc) try { return Read(hdc, &DcAttributes::stretchMode, 0); }
EXPORT_GUARD(0)

UINT SetTextAlign(HDC hdc, UINT align) try {
    return Exchange(hdc, &DcAttributes::textAlign, align, UINT{GDI_ERROR}, IsTextAlign);
}
EXPORT_GUARD(GDI_ERROR)

UINT GetTextAlign(HDC hdc) try { return Read(hdc, &DcAttributes::textAlign, UINT{GDI_ERROR}); }
EXPORT_GUARD(GDI_ERROR)

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) try {
    return ExchangePoint(hdc, &DcAttributes::brushOrigin, {x, y}, previous);
}
EXPORT_GUARD(FALSE)

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) try {
    return ExchangePoint(hdc, &DcAttributes::viewportOrigin, {x, y}, previous);
}
EXPORT_GUARD(FALSE)

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) try {
    return ReadPoint(hdc, &DcAttributes::viewportOrigin, origin);
}
EXPORT_GUARD(FALSE)

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) try {
    return ExchangePoint(hdc, &DcAttributes::windowOrigin, {x, y}, previous);
}
EXPORT_GUARD(FALSE)

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) try {
    return ReadPoint(hdc, &DcAttributes::windowOrigin, origin);
}
EXPORT_GUARD(FALSE)

int SetMapMode(HDC hdc, int mode) try {
    if (!FindDc(hdc))
        return 0;
    if (mode != MM_TEXT)
        return platform::Fail(ERROR_NOT_SUPPORTED, 0);
    return MM_TEXT;
}
EXPORT_GUARD(0)

int GetMapMode(HDC hdc) try { return FindDc(hdc) ? MM_TEXT : 0; }
EXPORT_GUARD(0)

BOOL SetColorAdjustment(HDC hdc, const COLORADJUSTMENT* adjustment) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (!adjustment || !IsColorAdjustment(*adjustment))
        return platform::Fail(ERROR_INVALID_PARAMETER);
    dc->attributes.colorAdjustment = *adjustment;
    return TRUE;
}
EXPORT_GUARD(FALSE)

BOOL GetColorAdjustment(HDC hdc, COLORADJUSTMENT* adjustment) try {
    const auto dc = FindDc(hdc);
    if (!dc || !adjustment)
        return FALSE;
    *adjustment = dc->attributes.colorAdjustment;
    return TRUE;
}
EXPORT_GUARD(FALSE)

int SaveDC(HDC hdc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return 0;
    dc->savedAttributes.push_back(dc->attributes);
    return static_cast<int>(dc->savedAttributes.size());
}
EXPORT_GUARD(0)

// A positive level restores the state that SaveDC answered with that number, a negative one
// counts back from the latest.
BOOL RestoreDC(HDC hdc, int savedDc) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const auto depth = static_cast<int>(dc->savedAttributes.size());
    const int level = savedDc < 0 ? depth + 1 + savedDc : savedDc;
    if (level < 1 || level > depth)
        return platform::Fail(ERROR_INVALID_PARAMETER);
    DcAttributes restored = std::move(dc->savedAttributes[level - 1]);
    dc->savedAttributes.resize(level - 1);
    MoveBitmapSelection(*dc, restored);
    dc->attributes = std::move(restored);
    return TRUE;
}
EXPORT_GUARD(FALSE)
