#include "match_devmode_form.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include <platform_extensions.h>
#include <windows.h>

#include "card_papers.h"
#include "devmode_sanitize.h"
#include "model_table.h"
#include "paper_codes.h"
#include "printer_forms.h"

namespace {

constexpr LONG kThousandthsPerTenth = 100;
constexpr LONG kSizeTolerance = 1000;  // 1 mm in thousandths
constexpr DWORD kPaperDimensionFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
// A paper code that is matched by the form name rather than by the model's papers.
constexpr SHORT kPaperMatchedByName = 269;
constexpr SHORT kCardPaperWidth = 544;
constexpr SHORT kCardPaperLength = 860;
// The public fields read and written here end with dmFormName.
constexpr size_t kPublicFieldsUsed = offsetof(DEVMODEW, dmLogPixels);

SHORT TenthsOf(LONG thousandths) {
    const LONG tenths = thousandths / kThousandthsPerTenth;
    return static_cast<SHORT>(std::clamp<LONG>(tenths, 0, std::numeric_limits<SHORT>::max()));
}

bool HasPaperDimensions(const DEVMODEW& dm) {
    return (dm.dmFields & kPaperDimensionFields) == kPaperDimensionFields && dm.dmPaperLength > 0 &&
           dm.dmPaperWidth > 0;
}

bool IsWithin(LONG a, LONG b, LONG tolerance) {
    return std::labs(a - b) <= tolerance;
}

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && _wcsnicmp(a.data(), b.data(), a.size()) == 0;
}

// The model's fields of a private part that has this driver's size.
SHORT PrivateField(const DEVMODEW& dm, size_t offset) {
    SHORT value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&dm) + dm.dmSize + offset, sizeof(value));
    return value;
}

void TakeSpoolerForm(DEVMODEW& dm, const FORM_INFO_1W& spoolerForm, size_t position,
                     MatchedForm& form) {
    form.flags = spoolerForm.Flags;
    CopyWideName32(form.name, platform::WideView(spoolerForm.pName));
    form.size = spoolerForm.Size;
    form.imageableArea = spoolerForm.ImageableArea;
    dm.dmPaperWidth = TenthsOf(spoolerForm.Size.cx);
    dm.dmPaperLength = TenthsOf(spoolerForm.Size.cy);
    dm.dmFields |= DM_FORMNAME;
    dm.dmPaperSize = static_cast<SHORT>(position + 1);
    CopyWideName32(dm.dmFormName, form.name);
}

// A form without a name of the DEVMODE's paper size, printable all over.
void DescribePaperAsForm(const DEVMODEW& dm, MatchedForm& form) {
    form.size = {dm.dmPaperWidth * kThousandthsPerTenth, dm.dmPaperLength * kThousandthsPerTenth};
    form.imageableArea = {0, 0, form.size.cx, form.size.cy};
}

int MatchBySize(const PrinterForms& forms, DEVMODEW& dm, MatchedForm& form) {
    const LONG width = dm.dmPaperWidth * kThousandthsPerTenth;
    const LONG length = dm.dmPaperLength * kThousandthsPerTenth;
    const std::span<const FORM_INFO_1W> list = forms.Forms();
    for (size_t position = 0; position < list.size(); ++position) {
        if (IsWithin(list[position].Size.cx, width, kSizeTolerance) &&
            IsWithin(list[position].Size.cy, length, kSizeTolerance)) {
            TakeSpoolerForm(dm, list[position], position, form);
            return kFormMatched;
        }
    }
    DescribePaperAsForm(dm, form);
    return kFormCustom;
}

// The driver's card form, which every card paper of a model is printed on.
void DescribeCardForm(MatchedForm& form) {
    CopyWideName32(form.name, kCardForm.name);
    form.size = {kCardForm.width * kThousandthsPerTenth, kCardForm.height * kThousandthsPerTenth};
    form.imageableArea = {0, 0, form.size.cx, form.size.cy};
}

// A paper code of this driver: the card's size; a match on the card form when it is one of
// the model's papers.
int MatchByPaperCode(DEVMODEW& dm, MatchedForm& form) {
    if (dm.dmDriverExtra != kPrivateDevmodeSize) {
        return kFormNotMatched;
    }
    const bool tarvoFamily = PrivateField(dm, offsetof(PrivateDevmode, familyCode)) == kFamily4;
    dm.dmPaperWidth = tarvoFamily ? kTarvoCardWidth : kCardPaperWidth;
    dm.dmPaperLength = tarvoFamily ? kTarvoCardLength : kCardPaperLength;
    const SHORT model = PrivateField(dm, offsetof(PrivateDevmode, modelCode));
    if (!IsCardPaperOfModel(model, dm.dmPaperSize)) {
        return kFormNotMatched;
    }
    DescribeCardForm(form);
    return kFormMatched;
}

int MatchByName(const PrinterForms& forms, DEVMODEW& dm, MatchedForm& form) {
    const std::u16string_view wanted(dm.dmFormName, wcsnlen(dm.dmFormName, CCHFORMNAME));
    const std::span<const FORM_INFO_1W> list = forms.Forms();
    for (size_t position = 0; position < list.size(); ++position) {
        if (SameNameIgnoringCase(platform::WideView(list[position].pName), wanted)) {
            TakeSpoolerForm(dm, list[position], position, form);
            return kFormMatched;
        }
    }
    return kFormNotMatched;
}

}  // namespace

FORM_INFO_1W MatchedForm::Info() const {
    return {flags, const_cast<LPWSTR>(name), size, imageableArea};
}

int MatchDevmodeToForms(HANDLE printer, DEVMODEW* devmode, size_t devmodeBytes, MatchedForm& form) {
    form = MatchedForm{};
    if (devmode == nullptr || !DevmodeFitsBuffer(devmode, devmodeBytes) ||
        devmode->dmSize < kPublicFieldsUsed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kFormNotMatched;
    }
    const PrinterForms forms = EnumPrinterForms(printer);
    if (forms.count == 0) {
        return kFormNotMatched;
    }
    DEVMODEW& dm = *devmode;
    if (HasPaperDimensions(dm)) {
        return MatchBySize(forms, dm, form);
    }
    if ((dm.dmFields & DM_PAPERSIZE) && dm.dmPaperSize != kPaperMatchedByName) {
        return MatchByPaperCode(dm, form);
    }
    if (dm.dmFields & DM_FORMNAME) {
        return MatchByName(forms, dm, form);
    }
    return kFormNotMatched;
}

int MatchDevmodeForm(HANDLE printer, DEVMODEW* devmode, size_t devmodeBytes, FormRecord* formOut) {
    MatchedForm form;
    const int match = MatchDevmodeToForms(printer, devmode, devmodeBytes, form);
    if (formOut != nullptr) {
        FillFormRecord(*formOut, form.Info());
    }
    return match;
}
