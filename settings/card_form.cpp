#include "card_form.h"

#include <cstdlib>
#include <string_view>

#include <platform_extensions.h>

namespace {

constexpr LONG kThousandthsPerTenth = 100;
constexpr LONG kCardSizeTolerance = 100;  // 0.1 mm in thousandths
constexpr std::u16string_view kReservedFormPrefix = u"Reserv";

LONG Tenths(LONG thousandths) {
    return thousandths / kThousandthsPerTenth;
}

bool IsCardForm(const FORM_INFO_1W& form) {
    const bool sameName = platform::WideView(form.pName) == kCardForm.name;
    const bool sameSize =
        std::labs(form.Size.cx - kCardForm.width * kThousandthsPerTenth) <= kCardSizeTolerance &&
        std::labs(form.Size.cy - kCardForm.height * kThousandthsPerTenth) <= kCardSizeTolerance;
    return sameName || sameSize;
}

}  // namespace

void FillFormRecord(FormRecord& record, const FORM_INFO_1W& form) {
    record = FormRecord{};
    CopyWideName32(record.name, platform::WideView(form.pName));
    record.width = Tenths(form.Size.cx);
    record.height = Tenths(form.Size.cy);
    record.left = Tenths(form.ImageableArea.left);
    record.right = Tenths(form.ImageableArea.right);
    record.top = record.height - Tenths(form.ImageableArea.top);
    record.bottom = record.height - Tenths(form.ImageableArea.bottom);
}

void FillFormRecordForCard(FormRecord& record, const FORM_INFO_1W& form,
                           const CardFormTable& card) {
    FillFormRecord(record, form);
    WideToAnsiName32(record.narrowName, record.name);
    record.left = 0;
    record.bottom = 0;
    record.right = card.width;
    record.top = card.height;
}

BOOL CheckFormFitsCard(const FORM_INFO_1W& form, FormRecord& record) {
    if (form.Size.cy > kCardForm.height * kThousandthsPerTenth ||
        platform::WideView(form.pName).starts_with(kReservedFormPrefix)) {
        return FALSE;
    }
    if (IsCardForm(form)) {
        FillFormRecordForCard(record, form, kCardForm);
    }
    return TRUE;
}
