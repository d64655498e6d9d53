// The test card driver: see test_card_driver.h.
#include "test_card_driver.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/winddi.h"
#include "gdi/winddiui.h"
#include "gdi/wingdi.h"
#include "spooler/winspool.h"

namespace {

// Page sizes in pixels; landscape swaps the two sides.
constexpr SIZEL kPortraitPage{120, 200};
constexpr SIZEL kLandscapePage{200, 120};
// Operations passed to EngAssociateSurface, so the engine calls this driver's functions for them;
// each function journals and then forwards to the matching Eng call.
constexpr FLONG kHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                         HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_LINETO |
                         HOOK_COPYBITS;

// Set through the control table. answer is what DrvDocumentEvent returns by default, failingEvent
// 0 means none, and answersFilter stays false until filterEvents gets a count of zero or more.
struct Settings {
    int answer = 1;
    int failingEvent = 0;
    std::vector<DWORD> filter;
    bool answersFilter = false;
    int escapeAtEndPage = 0;
};

// Shared by every PDEV in the module. Note takes the mutex to append, and pdevsMade numbers PDEVs
// from 1 for the journal.
struct State {
    std::mutex mutex;
    std::string journal;
    Settings settings;
    int pdevsMade = 0;
};

// Built on first use, so the state exists before any entry point needs it.
State& Driver() {
    static State state;
    return state;
}

void Note(const std::string& line) {
    std::lock_guard lock(Driver().mutex);
    Driver().journal += line + "\n";
}

// Keeps the low byte of each WCHAR; null text gives an empty string.
std::string Narrow(LPCWSTR text) {
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// Uppercase hex without a prefix: 0x1234 gives "1234".
std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%X", value);
    return text;
}

// serial names the PDEV in journal lines. device comes from DrvCompletePDEV and surface from
// DrvEnableSurface. pagesSent counts the pages written to printer.
struct Pdev {
    int serial;
    HDEV device = nullptr;
    HPALETTE palette = nullptr;
    HSURF surface = nullptr;
    SIZEL page{};
    HANDLE printer = nullptr;
    int pagesSent = 0;
};

// dhpdev holds the Pdev pointer that EnablePdev returned.
Pdev* PdevOf(SURFOBJ* surface) {
    return static_cast<Pdev*>(static_cast<void*>(surface->dhpdev));
}

void FillGdiInfo(const SIZEL& page, GDIINFO& info) {
    info.ulVersion = 0x101;
    info.ulTechnology = DT_RASPRINTER;
    // Millimetres at 300 dots per inch, with integer division: 120 pixels give 120 * 254 / 3000 =
    // 10, and 200 give 16.
    info.ulHorzSize = static_cast<ULONG>(page.cx * 254 / 3000);
    info.ulVertSize = static_cast<ULONG>(page.cy * 254 / 3000);
    info.ulHorzRes = static_cast<ULONG>(page.cx);
    info.ulVertRes = static_cast<ULONG>(page.cy);
    info.cBitsPixel = 24;
    info.cPlanes = 1;
    info.ulNumColors = 8;
    info.ulLogPixelsX = 300;
    info.ulLogPixelsY = 300;
    info.ulAspectX = 300;
    info.ulAspectY = 300;
    info.ulAspectXY = 424;
    info.xStyleStep = 1;
    info.yStyleStep = 1;
    info.denStyleStep = 12;
    // The physical size is the page plus twice the offset: 130 by 214 for portrait.
    info.ptlPhysOffset = {5, 7};
    info.szlPhysSize = {page.cx + 10, page.cy + 14};
}

DHPDEV APIENTRY EnablePdev(DEVMODEW* devmode, LPWSTR, ULONG, HSURF*, ULONG gdiInfoSize,
                           ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV device,
                           LPWSTR deviceName, HANDLE printer) {
    // Landscape needs a device mode that both sets DM_ORIENTATION and asks for DMORIENT_LANDSCAPE;
    // anything else gives portrait.
    const bool landscape = devmode && (devmode->dmFields & DM_ORIENTATION) &&
                           devmode->dmOrientation == DMORIENT_LANDSCAPE;
    // The call is journaled before the size check, so a rejected call still leaves its line.
    Note("DrvEnablePDEV " + Narrow(deviceName) +
         " devmode=" + (devmode ? Narrow(devmode->dmDeviceName) : "none") + " landscape=" +
         std::to_string(landscape) + " printer=" + std::to_string(printer != nullptr) +
         " device=" + std::to_string(device != nullptr));
    // A GDIINFO or DEVINFO buffer that is too small fails the call with a null PDEV; gdiInfo is
    // then read as a whole GDIINFO.
    if (gdiInfoSize < sizeof(GDIINFO) || devInfoSize < sizeof(DEVINFO))
        return nullptr;
    // The first PDEV gets serial 1.
    auto* pdev = new Pdev{++Driver().pdevsMade};
    pdev->printer = printer;
    pdev->page = landscape ? kLandscapePage : kPortraitPage;
    FillGdiInfo(pdev->page, *reinterpret_cast<GDIINFO*>(gdiInfo));
    // The PAL_RGB palette becomes the device default and is deleted in DisablePdev.
    pdev->palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    devInfo->flGraphicsCaps =
        GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE | GCAPS_OPAQUERECT;
    devInfo->iDitherFormat = BMF_24BPP;
    devInfo->hpalDefault = pdev->palette;
    return reinterpret_cast<DHPDEV>(pdev);
}

// DrvCompletePDEV must come before DrvEnableSurface, which passes this HDEV to
// EngAssociateSurface.
VOID APIENTRY CompletePdev(DHPDEV dhpdev, HDEV device) {
    reinterpret_cast<Pdev*>(dhpdev)->device = device;
    Note("DrvCompletePDEV " + std::to_string(reinterpret_cast<Pdev*>(dhpdev)->serial));
}

HSURF APIENTRY EnableSurface(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    Note("DrvEnableSurface " + std::to_string(pdev->serial));
    // A top-down 24 bpp bitmap of the page size, matching cBitsPixel and iDitherFormat.
    pdev->surface =
        reinterpret_cast<HSURF>(EngCreateBitmap(pdev->page, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    EngAssociateSurface(pdev->surface, pdev->device, kHooks);
    return pdev->surface;
}

VOID APIENTRY DisableSurface(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    Note("DrvDisableSurface " + std::to_string(pdev->serial));
    EngDeleteSurface(pdev->surface);
}

BOOL APIENTRY ResetPdev(DHPDEV old, DHPDEV replacement) {
    Note("DrvResetPDEV " + std::to_string(reinterpret_cast<Pdev*>(old)->serial) + " " +
         std::to_string(reinterpret_cast<Pdev*>(replacement)->serial));
    return TRUE;
}

// Frees the palette and the Pdev, so dhpdev must not be used afterwards.
VOID APIENTRY DisablePdev(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    Note("DrvDisablePDEV " + std::to_string(pdev->serial));
    EngDeletePalette(pdev->palette);
    delete pdev;
}

VOID APIENTRY DisableDriver() {
    Note("DrvDisableDriver");
}

// Only whether a job id exists is journaled, not its value.
BOOL APIENTRY StartDoc(SURFOBJ*, LPWSTR name, DWORD jobId) {
    Note("DrvStartDoc " + (name ? Narrow(name) : std::string("(none)")) +
         " job=" + std::to_string(jobId != 0));
    return TRUE;
}

BOOL APIENTRY StartPage(SURFOBJ* surface) {
    Note("DrvStartPage");
    RECTL page{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
    // 0xFFFFFF has all three bytes equal, so the page clears to the same colour in either RGB or
    // BGR order.
    return EngEraseSurface(surface, &page, 0xFFFFFF);
}

// Each page sends a line to the job through the printer handle of DrvEnablePDEV.
BOOL APIENTRY SendPage(SURFOBJ* surface) {
    Note("DrvSendPage");
    // The counter rises before formatting, so the first page writes "page 1"; the page succeeds
    // only if WritePrinter does.
    std::string line = "page " + std::to_string(++PdevOf(surface)->pagesSent) + "\n";
    DWORD written = 0;
    return WritePrinter(PdevOf(surface)->printer, line.data(), static_cast<DWORD>(line.size()),
                        &written);
}

BOOL APIENTRY EndDoc(SURFOBJ*, FLONG flags) {
    Note("DrvEndDoc " + std::to_string(flags));
    return TRUE;
}

ULONG APIENTRY Escape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input, ULONG, PVOID) {
    const std::string data(static_cast<const char*>(input), inputSize);
    Note("DrvEscape " + Hex(escape) + " pdev=" + std::to_string(PdevOf(surface)->serial) +
         " input=" + std::to_string(inputSize));
    // QUERYESCSUPPORT reads a DWORD escape number and answers 1 only for QUERYESCSUPPORT and
    // PASSTHROUGH.
    if (escape == QUERYESCSUPPORT && inputSize >= sizeof(DWORD)) {
        const DWORD asked = *static_cast<const DWORD*>(input);
        return asked == QUERYESCSUPPORT || asked == PASSTHROUGH ? 1 : 0;
    }
    // PASSTHROUGH answers with the first two input bytes read as a WORD.
    if (escape == PASSTHROUGH && inputSize >= 2)
        return *static_cast<const WORD*>(input);
    return 0;
}

// Journals the call and always answers 7, without drawing.
ULONG APIENTRY DrawEscape(SURFOBJ*, ULONG escape, CLIPOBJ* clip, RECTL*, ULONG inputSize, PVOID) {
    Note("DrvDrawEscape " + Hex(escape) + " clip=" + std::to_string(clip != nullptr) +
         " input=" + std::to_string(inputSize));
    return 7;
}

BOOL APIENTRY BitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                     XLATEOBJ* xlate, RECTL* area, POINTL* sourcePoint, POINTL* maskPoint,
                     BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
    // BitBlt may get no source, so the format is journaled as none in that case.
    Note("DrvBitBlt rop=" + Hex(rop4) +
         " source=" + (source ? std::to_string(source->iBitmapFormat) : std::string("none")));
    return EngBitBlt(target, source, mask, clip, xlate, area, sourcePoint, maskPoint, brush,
                     brushOrigin, rop4);
}

BOOL APIENTRY CopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                       RECTL* area, POINTL* sourcePoint) {
    // source must not be null here.
    Note("DrvCopyBits source=" + std::to_string(source->iBitmapFormat));
    return EngCopyBits(target, source, clip, xlate, area, sourcePoint);
}

BOOL APIENTRY StretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                         XLATEOBJ* xlate, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                         RECTL* to, RECTL* from, POINTL* maskPoint, ULONG mode) {
    // A missing colour adjustment journals -999 as its contrast.
    Note("DrvStretchBlt mode=" + std::to_string(mode) +
         " source=" + std::to_string(source->iBitmapFormat) +
         " adjustment=" + std::to_string(adjustment ? adjustment->caContrast : -999));
    return EngStretchBlt(target, source, mask, clip, xlate, adjustment, halftoneOrigin, to, from,
                         maskPoint, mode);
}

BOOL APIENTRY TextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                      RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* back, POINTL* origin, MIX mix) {
    // string and fore must not be null.
    Note("DrvTextOut glyphs=" + std::to_string(string->cGlyphs) +
         " fore=" + Hex(fore->iSolidColor) + " opaque=" + std::to_string(opaque != nullptr));
    return EngTextOut(surface, string, font, clip, extra, opaque, fore, back, origin, mix);
}

BOOL APIENTRY Paint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin, MIX mix) {
    Note("DrvPaint");
    return EngPaint(surface, clip, brush, origin, mix);
}

BOOL APIENTRY StrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                         BRUSHOBJ* brush, POINTL* origin, LINEATTRS* line, MIX mix) {
    // line must not be null; only its LA_GEOMETRIC bit is journaled.
    Note("DrvStrokePath geometric=" + std::to_string((line->fl & LA_GEOMETRIC) != 0));
    return EngStrokePath(surface, path, clip, xform, brush, origin, line, mix);
}

BOOL APIENTRY FillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                       POINTL* origin, MIX mix, FLONG options) {
    Note("DrvFillPath");
    return EngFillPath(surface, path, clip, brush, origin, mix, options);
}

BOOL APIENTRY StrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                                BRUSHOBJ* stroke, LINEATTRS* line, BRUSHOBJ* fill, POINTL* origin,
                                MIX mix, FLONG options) {
    Note("DrvStrokeAndFillPath");
    return EngStrokeAndFillPath(surface, path, clip, xform, stroke, line, fill, origin, mix,
                                options);
}

BOOL APIENTRY LineTo(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, LONG x1, LONG y1, LONG x2,
                     LONG y2, RECTL* bounds, MIX mix) {
    Note("DrvLineTo " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
         "," + std::to_string(y2));
    return EngLineTo(surface, clip, brush, x1, y1, x2, y2, bounds, mix);
}

// Turns any function pointer into a PFN through a plain function pointer type, so the DRVFN table
// can hold every signature.
template <typename Function>
PFN Entry(Function function) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function));
}

// Index and entry pairs that DrvEnableDriver hands to the engine.
const DRVFN kFunctions[] = {
    {INDEX_DrvEnablePDEV, Entry(EnablePdev)},
    {INDEX_DrvCompletePDEV, Entry(CompletePdev)},
    {INDEX_DrvResetPDEV, Entry(ResetPdev)},
    {INDEX_DrvDisablePDEV, Entry(DisablePdev)},
    {INDEX_DrvEnableSurface, Entry(EnableSurface)},
    {INDEX_DrvDisableSurface, Entry(DisableSurface)},
    {INDEX_DrvDisableDriver, Entry(DisableDriver)},
    {INDEX_DrvStartDoc, Entry(StartDoc)},
    {INDEX_DrvStartPage, Entry(StartPage)},
    {INDEX_DrvSendPage, Entry(SendPage)},
    {INDEX_DrvEndDoc, Entry(EndDoc)},
    {INDEX_DrvEscape, Entry(Escape)},
    {INDEX_DrvDrawEscape, Entry(DrawEscape)},
    {INDEX_DrvBitBlt, Entry(BitBlt)},
    {INDEX_DrvCopyBits, Entry(CopyBits)},
    {INDEX_DrvStretchBlt, Entry(StretchBlt)},
    {INDEX_DrvTextOut, Entry(TextOut)},
    {INDEX_DrvPaint, Entry(Paint)},
    {INDEX_DrvStrokePath, Entry(StrokePath)},
    {INDEX_DrvFillPath, Entry(FillPath)},
    {INDEX_DrvStrokeAndFillPath, Entry(StrokeAndFillPath)},
    {INDEX_DrvLineTo, Entry(LineTo)},
};

// Answers unsupported unless a filter is set and the buffer holds the header. cElementsNeeded is
// the full count, and only up to cElementsAllocated calls are copied. Example: three set events
// and two allocated slots give 3 needed and 2 returned.
int AnswerFilter(ULONG outputSize, PVOID output) {
    const Settings& settings = Driver().settings;
    if (!settings.answersFilter || outputSize < sizeof(DOCEVENT_FILTER))
        return DOCUMENTEVENT_UNSUPPORTED;
    auto* filter = static_cast<DOCEVENT_FILTER*>(output);
    filter->cElementsNeeded = static_cast<UINT>(settings.filter.size());
    filter->cElementsReturned =
        std::min<UINT>(filter->cElementsAllocated, static_cast<UINT>(settings.filter.size()));
    // The calls start at aDocEventCall; the caller's buffer must have room for cElementsAllocated
    // of them.
    auto* calls = reinterpret_cast<DWORD*>(static_cast<BYTE*>(output) +
                                           offsetof(DOCEVENT_FILTER, aDocEventCall));
    for (UINT i = 0; i < filter->cElementsReturned; ++i)
        calls[i] = settings.filter[i];
    return DOCUMENTEVENT_SUCCESS;
}

// CREATEDCPRE adds the device name and the IC flag, ESCAPE adds the escape in hex, and other
// events except QUERYFILTER note a null hdc.
std::string EventLine(HDC hdc, int event, PVOID input) {
    std::string line = "Event " + std::to_string(event);
    if (event == DOCUMENTEVENT_CREATEDCPRE) {
        const auto* pre = static_cast<const DOCEVENT_CREATEDCPRE*>(input);
        line += " " + Narrow(pre->pszDevice) + " ic=" + std::to_string(pre->bIC);
    } else if (event == DOCUMENTEVENT_ESCAPE) {
        line += " " + Hex(static_cast<const DOCEVENT_ESCAPE*>(input)->iEscape);
    } else if (event != DOCUMENTEVENT_QUERYFILTER && !hdc) {
        line += " hdc=null";
    }
    return line;
}

void EscapeBack(HDC hdc, int escape) {
    // Sends these four bytes back to the same DC through ExtEscape, ignoring its answer.
    const DWORD handle = 0x1234;
    ExtEscape(hdc, escape, sizeof(handle), reinterpret_cast<LPCSTR>(&handle), 0, nullptr);
}

}  // namespace

DLLEXPORT BOOL APIENTRY DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) {
    Note("DrvEnableDriver " + Hex(engineVersion));
    // Engines older than DDI_DRIVER_VERSION_NT4 and short DRVENABLEDATA buffers are refused, after
    // the version is journaled.
    if (engineVersion < DDI_DRIVER_VERSION_NT4 || size < sizeof(DRVENABLEDATA))
        return FALSE;
    data->iDriverVersion = DDI_DRIVER_VERSION_NT4;
    data->c = sizeof(kFunctions) / sizeof(kFunctions[0]);
    data->pdrvfn = const_cast<DRVFN*>(kFunctions);
    return TRUE;
}

DLLEXPORT int DrvDocumentEvent(HANDLE printer, HDC hdc, int event, ULONG, PVOID input,
                               ULONG outputSize, PVOID output) {
    Note(EventLine(hdc, event, input) + (printer ? "" : " printer=null"));
    // The settings are read once into a copy that the rest of the call uses.
    const Settings settings = Driver().settings;
    // QUERYFILTER is answered before the failing event is checked, so failEvent cannot make it
    // fail.
    if (event == DOCUMENTEVENT_QUERYFILTER)
        return AnswerFilter(outputSize, output);
    if (event == settings.failingEvent)
        return DOCUMENTEVENT_FAILURE;
    // The escape goes back only at DOCUMENTEVENT_ENDPAGE and only when it is nonzero; the event
    // still returns the default answer.
    if (event == DOCUMENTEVENT_ENDPAGE && settings.escapeAtEndPage)
        EscapeBack(hdc, settings.escapeAtEndPage);
    return settings.answer;
}

DLLEXPORT const TestDriverControls* TestDriverControlTable() {
    // Lambdas without captures convert to the table's plain function pointers. The journal pointer
    // stays valid only until the next journal line or clear.
    static const TestDriverControls controls{
        [] { return Driver().journal.c_str(); },
        [] { Driver().journal.clear(); },
        [](int answer) { Driver().settings.answer = answer; },
        [](int event) { Driver().settings.failingEvent = event; },
        [](const DWORD* events, int count) {
            // A negative count turns the filter off and empties it. Zero or more turns it on, so
            // zero answers success with no calls. events must hold count DWORDs.
            Driver().settings.answersFilter = count >= 0;
            Driver().settings.filter.assign(events, events + std::max(count, 0));
        },
        [](int escape) { Driver().settings.escapeAtEndPage = escape; },
    };
    return &controls;
}
