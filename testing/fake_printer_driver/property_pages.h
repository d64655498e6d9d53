// Ids of the fake driver's two property pages (property_pages.rc).
#pragma once

#define IDD_CARD_PAGE 101
#define IDD_LAYOUT_PAGE 102

#define IDC_COPIES 201
#define IDC_COPIES_SPIN 202
#define IDC_DARKNESS 203
#define IDC_ROTATE 204
#define IDC_ONE_SIDE 206
#define IDC_BOTH_SIDES 207
#define IDC_FILM_LEFT 209

#define IDC_AREAS 301
#define IDC_ADDRESS 302
