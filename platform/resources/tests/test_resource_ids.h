// Ids of the resources in test_resources.rc, shared by the script and the tests.
#pragma once

#define IDS_PLAIN 100
#define IDS_NON_ASCII 101
#define IDS_TWO_LINES 102
#define IDS_UNUSED_IN_BLOCK 103
#define IDS_LAST_IN_BLOCK 111
#define IDS_IN_NO_BLOCK 5000
#define IDS_LANGUAGE 200

#define IDR_GREETING 300
#define IDR_ENGLISH_ONLY 301

#define IDD_SAMPLE 400
#define IDC_NAME_LABEL 1001
#define IDC_NAME 1002
#define IDC_COLOUR 1003
#define IDC_PREVIEW 1004

#define IDB_SAMPLE 500
