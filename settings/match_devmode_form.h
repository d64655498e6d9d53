// Matching a DEVMODE's paper against the spooler's forms.
#pragma once

#include <cstddef>

#include "card_form.h"
#include "driver_devmode.h"

enum FormMatch : int {
    kFormMatched = 0,
    kFormCustom = 1,
    kFormNotMatched = 2,
};

// The form a DEVMODE matched, in the spooler's units (thousandths of a millimetre), with its
// own copy of the name (empty for a custom form).
struct MatchedForm {
    DWORD flags = 0;
    WCHAR name[kNameFieldChars] = {};
    SIZEL size = {};
    RECTL imageableArea = {};

    // A FORM_INFO_1 view whose name points into this record.
    FORM_INFO_1W Info() const;
};

// Matches the DEVMODE in a buffer of `devmodeBytes` to the printer's forms:
// - with a paper length and width: the first form within 1 mm of them (kFormMatched), else a
//   custom form of that size (kFormCustom);
// - else with a paper code: one of the model's card papers matches the card form
//   (kFormMatched), the paper size becoming the model's card size;
// - else with a form name: the form of that name, ignoring case (kFormMatched).
// A matched form's size, position (paper code = position + 1) and name go into the DEVMODE.
// No forms, no match, or a DEVMODE that does not fit its buffer (ERROR_INVALID_PARAMETER):
// kFormNotMatched.
int MatchDevmodeToForms(HANDLE printer, DEVMODEW* devmode, size_t devmodeBytes, MatchedForm& form);

// The same, with the form as a form record (not written when `formOut` is null).
int MatchDevmodeForm(HANDLE printer, DEVMODEW* devmode, size_t devmodeBytes, FormRecord* formOut);
