// Ids of the user-interface library's own texts (cvaui.rc): why DevQueryPrintEx refuses a job.
#pragma once

#define IDS_SETTINGS_UNREADABLE 207
#define IDS_FORM_NOT_FOR_MANUAL_FEED 208
#define IDS_NO_MATCHING_FORM 209
#define IDS_NO_MEMORY 215
#define IDS_CUSTOM_SIZE_TOO_LARGE 217
