#include "gdi_application/device_caps.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <platform_extensions.h>
#include <platform_test_controls.h>

#include "gdi_application/device_context.h"

namespace platform::gdi {
namespace {

// What the engine adds to every device: it draws curves, lines, polygons and bitmaps itself.
constexpr int kCurveCaps = CC_CIRCLES | CC_PIE | CC_CHORD | CC_ELLIPSES | CC_WIDE | CC_STYLED |
                           CC_WIDESTYLED | CC_INTERIORS | CC_ROUNDRECT;
constexpr int kLineCaps =
    LC_POLYLINE | LC_MARKER | LC_POLYMARKER | LC_WIDE | LC_STYLED | LC_WIDESTYLED | LC_INTERIORS;
constexpr int kPolygonCaps = PC_POLYGON | PC_RECTANGLE | PC_WINDPOLYGON | PC_SCANLINE | PC_WIDE |
                             PC_STYLED | PC_WIDESTYLED | PC_INTERIORS | PC_POLYPOLYGON | PC_PATHS;
constexpr int kRasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                            RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;

using CapsReader = int (*)(const GDIINFO&);

struct CapsEntry {
    int index;
    CapsReader read;
};

int Value(ULONG value) {
    return static_cast<int>(value);
}

constexpr CapsEntry kCaps[] = {
    {DRIVERVERSION, [](const GDIINFO& g) { return Value(g.ulVersion); }},
    {TECHNOLOGY, [](const GDIINFO& g) { return Value(g.ulTechnology); }},
    {HORZSIZE, [](const GDIINFO& g) { return Value(g.ulHorzSize); }},
    {VERTSIZE, [](const GDIINFO& g) { return Value(g.ulVertSize); }},
    {HORZRES, [](const GDIINFO& g) { return Value(g.ulHorzRes); }},
    {VERTRES, [](const GDIINFO& g) { return Value(g.ulVertRes); }},
    {BITSPIXEL, [](const GDIINFO& g) { return Value(g.cBitsPixel); }},
    {PLANES, [](const GDIINFO& g) { return Value(g.cPlanes); }},
    {NUMBRUSHES, [](const GDIINFO&) { return -1; }},
    {NUMPENS, [](const GDIINFO&) { return -1; }},
    {NUMMARKERS, [](const GDIINFO&) { return 0; }},
    {NUMFONTS, [](const GDIINFO&) { return 0; }},
    {NUMCOLORS, [](const GDIINFO& g) { return Value(g.ulNumColors); }},
    {PDEVICESIZE, [](const GDIINFO&) { return 0; }},
    {CURVECAPS, [](const GDIINFO&) { return kCurveCaps; }},
    {LINECAPS, [](const GDIINFO&) { return kLineCaps; }},
    {POLYGONALCAPS, [](const GDIINFO&) { return kPolygonCaps; }},
    {TEXTCAPS, [](const GDIINFO& g) { return Value(g.flTextCaps); }},
    {CLIPCAPS, [](const GDIINFO&) { return CP_RECTANGLE; }},
    {RASTERCAPS, [](const GDIINFO& g) { return kRasterCaps | Value(g.flRaster); }},
    {ASPECTX, [](const GDIINFO& g) { return Value(g.ulAspectX); }},
    {ASPECTY, [](const GDIINFO& g) { return Value(g.ulAspectY); }},
    {ASPECTXY, [](const GDIINFO& g) { return Value(g.ulAspectXY); }},
    {LOGPIXELSX, [](const GDIINFO& g) { return Value(g.ulLogPixelsX); }},
    {LOGPIXELSY, [](const GDIINFO& g) { return Value(g.ulLogPixelsY); }},
    {SIZEPALETTE, [](const GDIINFO&) { return 0; }},
    {NUMRESERVED, [](const GDIINFO&) { return 0; }},
    {COLORRES, [](const GDIINFO& g) { return Value(g.cBitsPixel * g.cPlanes); }},
    {PHYSICALWIDTH, [](const GDIINFO& g) { return Value(g.szlPhysSize.cx); }},
    {PHYSICALHEIGHT, [](const GDIINFO& g) { return Value(g.szlPhysSize.cy); }},
    {PHYSICALOFFSETX, [](const GDIINFO& g) { return Value(g.ptlPhysOffset.x); }},
    {PHYSICALOFFSETY, [](const GDIINFO& g) { return Value(g.ptlPhysOffset.y); }},
    {SCALINGFACTORX, [](const GDIINFO&) { return 0; }},
    {SCALINGFACTORY, [](const GDIINFO&) { return 0; }},
    {VREFRESH, [](const GDIINFO& g) { return Value(g.ulVRefresh); }},
    {BLTALIGNMENT, [](const GDIINFO& g) { return Value(g.ulBltAlignment); }},
    {SHADEBLENDCAPS, [](const GDIINFO& g) { return Value(g.flShadeBlend); }},
};

std::atomic<LONG> screenDpiX{0};  // 0: not set
std::atomic<LONG> screenDpiY{0};

// PLATFORM_SCREEN_DPI ("120", or "120x144" for different resolutions across and down).
SIZE ResolutionFromEnvironment() {
    const char* setting = std::getenv("PLATFORM_SCREEN_DPI");
    int x = 0;
    int y = 0;
    const int read = setting ? std::sscanf(setting, "%dx%d", &x, &y) : 0;
    if (read < 1 || x < 48 || x > 960)
        return {96, 96};
    if (read < 2 || y < 48 || y > 960)
        y = x;
    return {x, y};
}

}  // namespace

SIZE ScreenResolution() {
    static const SIZE fromEnvironment = ResolutionFromEnvironment();
    const LONG x = screenDpiX.load();
    return x ? SIZE{x, screenDpiY.load()} : fromEnvironment;
}

void SetScreenResolution(int dpiX, int dpiY) {
    screenDpiX = dpiX;
    screenDpiY = dpiY;
}

GDIINFO DisplayCaps() {
    GDIINFO caps{};
    caps.ulVersion = GDI_DRIVER_VERSION;
    caps.ulTechnology = DT_RASDISPLAY;
    caps.ulHorzSize = 508;
    caps.ulVertSize = 286;
    caps.ulHorzRes = 1920;
    caps.ulVertRes = 1080;
    caps.cBitsPixel = 32;
    caps.cPlanes = 1;
    caps.ulNumColors = static_cast<ULONG>(-1);
    const SIZE resolution = ScreenResolution();
    caps.ulLogPixelsX = static_cast<ULONG>(resolution.cx);
    caps.ulLogPixelsY = static_cast<ULONG>(resolution.cy);
    caps.ulAspectX = 36;
    caps.ulAspectY = 36;
    caps.ulAspectXY = 51;
    caps.xStyleStep = 1;
    caps.yStyleStep = 1;
    caps.denStyleStep = 3;
    caps.szlPhysSize = {1920, 1080};
    caps.ulVRefresh = 60;
    caps.ulBltAlignment = 1;
    return caps;
}

}  // namespace platform::gdi

using namespace platform::gdi;

int GetDeviceCaps(HDC hdc, int index) try {
    const auto dc = FindDc(hdc);
    if (!dc)
        return 0;
    for (const CapsEntry& entry : kCaps) {
        if (entry.index == index)
            return entry.read(dc->Caps());
    }
    return 0;
}
EXPORT_GUARD(0)
