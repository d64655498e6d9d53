// The ids of the sample dialog's template and controls.
#pragma once

#define IDD_PRINT_OPTIONS 100
#define IDC_PRINTER_LABEL 1001
#define IDC_PRINTER 1002
#define IDC_COPIES_LABEL 1003
#define IDC_COPIES 1004
#define IDC_SIDES_GROUP 1005
#define IDC_ONE_SIDE 1006
#define IDC_BOTH_SIDES 1007
#define IDC_OVERLAY 1008
#define IDC_ROTATE 1009
#define IDC_RIBBON_LABEL 1010
#define IDC_RIBBONS 1011
#define IDC_NOTE 1012
