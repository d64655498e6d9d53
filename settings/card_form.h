// The driver's card form and the form record of a job.
#pragma once

#include <cstddef>
#include <string_view>

#include <winspool.h>

#include "name_fields.h"

// The one form the driver adds to the spooler's forms; sizes in tenths of a millimetre.
struct CardFormTable {
    std::u16string_view name;
    LONG width;
    LONG height;
};
inline constexpr CardFormTable kCardForm{u"CR80 Card 85.6mm x 54mm", 856, 540};

// The current form of a job. Lengths in tenths of a millimetre; `top` and `bottom` are
// counted from the bottom edge of the form.
#pragma pack(push, 1)
struct FormRecord {
    WCHAR name[kNameFieldChars];
    CHAR narrowName[kNameFieldChars];
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
    LONG width;
    LONG height;
    LONG reserved;
};
#pragma pack(pop)

static_assert(sizeof(FormRecord) == 124);
static_assert(offsetof(FormRecord, narrowName) == 64 && offsetof(FormRecord, left) == 96);
static_assert(offsetof(FormRecord, top) == 100 && offsetof(FormRecord, right) == 104);
static_assert(offsetof(FormRecord, bottom) == 108 && offsetof(FormRecord, width) == 112);
static_assert(offsetof(FormRecord, height) == 116 && offsetof(FormRecord, reserved) == 120);

// The record of a spooler form (sizes in thousandths of a millimetre); the narrow name is
// left empty.
void FillFormRecord(FormRecord& record, const FORM_INFO_1W& form);

// The record of a form that is the card: both names, and the card's whole area as the
// imageable area.
void FillFormRecordForCard(FormRecord& record, const FORM_INFO_1W& form, const CardFormTable& card);

// FALSE when the form is higher than the card (54.0 mm) or its name begins with "Reserv".
// Otherwise TRUE; when the form is the card form (by name, or by size within 0.1 mm) the
// record receives it.
BOOL CheckFormFitsCard(const FORM_INFO_1W& form, FormRecord& record);
