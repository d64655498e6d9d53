// The system's metrics: sizes of the screen and of the parts of windows, at the screen's
// resolution (sizes of parts that scale are given for 96 dpi and scaled).
#include <windows.h>

#include "gdi_application/device_caps.h"

namespace {

struct Metric {
    int index;
    int value;    // at 96 dpi
    bool scales;  // grows with the screen's resolution
};

constexpr Metric kMetrics[] = {
    {SM_CXVSCROLL, 17, true},      {SM_CYHSCROLL, 17, true},   {SM_CYCAPTION, 23, true},
    {SM_CXBORDER, 1, false},       {SM_CYBORDER, 1, false},    {SM_CXDLGFRAME, 3, false},
    {SM_CYDLGFRAME, 3, false},     {SM_CYVTHUMB, 17, true},    {SM_CXHTHUMB, 17, true},
    {SM_CXICON, 32, true},         {SM_CYICON, 32, true},      {SM_CXCURSOR, 32, true},
    {SM_CYCURSOR, 32, true},       {SM_CYMENU, 20, true},      {SM_CYVSCROLL, 17, true},
    {SM_CXHSCROLL, 17, true},      {SM_SWAPBUTTON, 0, false},  {SM_CXMIN, 136, true},
    {SM_CYMIN, 39, true},          {SM_CXSIZE, 36, true},      {SM_CYSIZE, 22, true},
    {SM_CXFRAME, 4, false},        {SM_CYFRAME, 4, false},     {SM_CXMINTRACK, 136, true},
    {SM_CYMINTRACK, 39, true},     {SM_CXDOUBLECLK, 4, false}, {SM_CYDOUBLECLK, 4, false},
    {SM_CXEDGE, 2, false},         {SM_CYEDGE, 2, false},      {SM_CXSMICON, 16, true},
    {SM_CYSMICON, 16, true},       {SM_CYSMCAPTION, 23, true}, {SM_CXSMSIZE, 22, true},
    {SM_CYSMSIZE, 22, true},       {SM_CXDRAG, 4, false},      {SM_CYDRAG, 4, false},
    {SM_CXMENUCHECK, 13, true},    {SM_CYMENUCHECK, 13, true}, {SM_CMONITORS, 1, false},
    {SM_CXPADDEDBORDER, 4, false},
};

}  // namespace

int GetSystemMetrics(int index) {
    const GDIINFO screen = platform::gdi::DisplayCaps();
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CXMAXIMIZED:
            return static_cast<int>(screen.ulHorzRes);
        case SM_CYSCREEN:
        case SM_CYFULLSCREEN:
        case SM_CYVIRTUALSCREEN:
        case SM_CYMAXIMIZED:
            return static_cast<int>(screen.ulVertRes);
        default:
            break;
    }
    for (const Metric& metric : kMetrics) {
        if (metric.index == index)
            return metric.scales ? MulDiv(metric.value, static_cast<int>(screen.ulLogPixelsY), 96)
                                 : metric.value;
    }
    return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID pvParam, UINT) {
    if (action == SPI_GETWORKAREA && pvParam) {
        *static_cast<RECT*>(pvParam) = {0, 0, GetSystemMetrics(SM_CXSCREEN),
                                        GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
