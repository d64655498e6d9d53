// The spooler's question whether a job fits the printer.
#pragma once

#include <cstddef>

#include <winddiui.h>
#include <winspool.h>

#include "cvaui_text_ids.h"

// Ids of the refusal texts in this library's string table.
constexpr UINT kTextSettingsUnreadable = IDS_SETTINGS_UNREADABLE;
constexpr UINT kTextFormNotForManualFeed = IDS_FORM_NOT_FOR_MANUAL_FEED;
constexpr UINT kTextNoMatchingForm = IDS_NO_MATCHING_FORM;
constexpr UINT kTextNoMemory = IDS_NO_MEMORY;
constexpr UINT kTextCustomSizeTooLarge = IDS_CUSTOM_SIZE_TOO_LARGE;

// TRUE when the job's DEVMODE (taken at its stated size, never changed) fits the printer's
// forms and the card. Otherwise FALSE with the reason in the error buffer, cut to
// cchErrorStr characters and terminated, and the characters it needs in cchNeeded.
DLLEXPORT BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO info);
