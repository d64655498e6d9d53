// The driver's card form among the spooler's forms.
#pragma once

#include <windows.h>

// Adds the card form once per printer: when the printer-data value "Forms" is not yet set,
// adds the form and sets "Forms" to 2. TRUE when the form is there; a failed add leaves
// "Forms" unset, so that the next call tries again.
BOOL AddCardForm(HANDLE printer);
