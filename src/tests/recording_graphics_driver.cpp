// The recording graphics driver: see recording_graphics_driver.h.
#include "recording_graphics_driver.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "files/file_api.h"
#include "gdi/winddi.h"
#include "gdi/wingdi.h"
#include "spooler/winspool.h"

namespace {

constexpr ULONG kOutputToFileEscape = 0x7FFD0000;
constexpr SIZEL kPage{1016, 642};

struct Settings {
    bool failStartDoc = false;
    int failingPassThrough = 0;
    bool holdFronts = false;
};

struct Recorder {
    std::mutex mutex;
    std::string journal;
    Settings settings;
};

Recorder& Recording() {
    static Recorder recorder;
    return recorder;
}

void Note(const std::string& line) {
    std::lock_guard lock(Recording().mutex);
    Recording().journal += line + "\n";
}

struct Pdev {
    HANDLE printer = nullptr;
    HDEV device = nullptr;
    HPALETTE palette = nullptr;
    HSURF surface = nullptr;
    HANDLE outputFile = nullptr;
    int pagesSent = 0;
    int passThroughs = 0;
    std::string heldFront;
};

Pdev& PdevOf(SURFOBJ* surface) {
    return *reinterpret_cast<Pdev*>(surface->dhpdev);
}

BOOL Write(Pdev& pdev, const void* data, DWORD size) {
    DWORD written = 0;
    const BOOL done = pdev.outputFile
                          ? WriteFile(pdev.outputFile, data, size, &written, nullptr)
                          : WritePrinter(pdev.printer, const_cast<void*>(data), size, &written);
    return done && written == size;
}

void FillGdiInfo(GDIINFO& info) {
    info.ulVersion = 0x101;
    info.ulTechnology = DT_RASPRINTER;
    info.ulHorzSize = 86;
    info.ulVertSize = 54;
    info.ulHorzRes = kPage.cx;
    info.ulVertRes = kPage.cy;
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
    info.szlPhysSize = kPage;
}

DHPDEV APIENTRY EnablePdev(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG gdiInfoSize, ULONG* gdiInfo,
                           ULONG devInfoSize, DEVINFO* devInfo, HDEV, LPWSTR, HANDLE printer) {
    if (gdiInfoSize < sizeof(GDIINFO) || devInfoSize < sizeof(DEVINFO))
        return nullptr;
    auto* pdev = new Pdev;
    pdev->printer = printer;
    FillGdiInfo(*reinterpret_cast<GDIINFO*>(gdiInfo));
    pdev->palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    devInfo->iDitherFormat = BMF_24BPP;
    devInfo->hpalDefault = pdev->palette;
    return reinterpret_cast<DHPDEV>(pdev);
}

VOID APIENTRY CompletePdev(DHPDEV dhpdev, HDEV device) {
    reinterpret_cast<Pdev*>(dhpdev)->device = device;
}

HSURF APIENTRY EnableSurface(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    pdev->surface =
        reinterpret_cast<HSURF>(EngCreateBitmap(kPage, 0, BMF_24BPP, BMF_TOPDOWN, nullptr));
    EngAssociateSurface(pdev->surface, pdev->device, 0);
    return pdev->surface;
}

VOID APIENTRY DisableSurface(DHPDEV dhpdev) {
    EngDeleteSurface(reinterpret_cast<Pdev*>(dhpdev)->surface);
}

VOID APIENTRY DisablePdev(DHPDEV dhpdev) {
    auto* pdev = reinterpret_cast<Pdev*>(dhpdev);
    EngDeletePalette(pdev->palette);
    delete pdev;
}

VOID APIENTRY DisableDriver() {}

std::string Narrow(LPCWSTR text) {
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

BOOL APIENTRY StartDoc(SURFOBJ* surface, LPWSTR name, DWORD) {
    Note("StartDoc " + Narrow(name));
    PdevOf(surface).pagesSent = 0;
    PdevOf(surface).passThroughs = 0;
    return !Recording().settings.failStartDoc;
}

BOOL APIENTRY StartPage(SURFOBJ*) {
    return TRUE;
}

BOOL APIENTRY SendPage(SURFOBJ* surface) {
    Pdev& pdev = PdevOf(surface);
    const int page = ++pdev.pagesSent;
    const std::string text = "page " + std::to_string(page) + "\n";
    if (Recording().settings.holdFronts && page % 2 == 1) {
        pdev.heldFront = text;
        return TRUE;
    }
    const std::string output = pdev.heldFront + text;
    pdev.heldFront.clear();
    return Write(pdev, output.data(), static_cast<DWORD>(output.size()));
}

BOOL APIENTRY EndDoc(SURFOBJ* surface, FLONG flags) {
    Note("EndDoc " + std::to_string(flags));
    Pdev& pdev = PdevOf(surface);
    const std::string held = std::move(pdev.heldFront);
    pdev.heldFront.clear();
    return held.empty() || Write(pdev, held.data(), static_cast<DWORD>(held.size()));
}

ULONG TakeOutputFile(Pdev& pdev, ULONG inputSize, const void* input) {
    DWORD value = 0;
    if (inputSize >= sizeof(value))
        std::copy_n(static_cast<const BYTE*>(input), sizeof(value),
                    reinterpret_cast<BYTE*>(&value));
    const auto handle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value));
    const std::string prefix = "OutputToFile input=" + std::to_string(inputSize) + " ";
    if (value != 0 && !platform::IsWritableFileHandle(handle)) {
        Note(prefix + "refused");
        return 0;
    }
    pdev.outputFile = handle;
    Note(prefix + (handle ? "file" : "spooler"));
    return 1;
}

ULONG PassThrough(Pdev& pdev, ULONG inputSize, const void* input) {
    WORD count = 0;
    if (inputSize >= sizeof(count))
        std::copy_n(static_cast<const BYTE*>(input), sizeof(count),
                    reinterpret_cast<BYTE*>(&count));
    Note("PassThrough " + std::to_string(count));
    if (inputSize < sizeof(count) + count ||
        ++pdev.passThroughs == Recording().settings.failingPassThrough) {
        return static_cast<ULONG>(-1);
    }
    return Write(pdev, static_cast<const BYTE*>(input) + sizeof(count), count)
               ? count
               : static_cast<ULONG>(-1);
}

ULONG APIENTRY Escape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input, ULONG, PVOID) {
    if (escape == kOutputToFileEscape)
        return TakeOutputFile(PdevOf(surface), inputSize, input);
    if (escape == PASSTHROUGH)
        return PassThrough(PdevOf(surface), inputSize, input);
    return 0;
}

template <typename Function>
PFN Entry(Function function) {
    return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function));
}

const DRVFN kFunctions[] = {
    {INDEX_DrvEnablePDEV, Entry(EnablePdev)},
    {INDEX_DrvCompletePDEV, Entry(CompletePdev)},
    {INDEX_DrvDisablePDEV, Entry(DisablePdev)},
    {INDEX_DrvEnableSurface, Entry(EnableSurface)},
    {INDEX_DrvDisableSurface, Entry(DisableSurface)},
    {INDEX_DrvDisableDriver, Entry(DisableDriver)},
    {INDEX_DrvStartDoc, Entry(StartDoc)},
    {INDEX_DrvStartPage, Entry(StartPage)},
    {INDEX_DrvSendPage, Entry(SendPage)},
    {INDEX_DrvEndDoc, Entry(EndDoc)},
    {INDEX_DrvEscape, Entry(Escape)},
};

}  // namespace

DLLEXPORT BOOL APIENTRY DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) {
    if (engineVersion < DDI_DRIVER_VERSION_NT4 || size < sizeof(DRVENABLEDATA))
        return FALSE;
    data->iDriverVersion = DDI_DRIVER_VERSION_NT4;
    data->c = sizeof(kFunctions) / sizeof(kFunctions[0]);
    data->pdrvfn = const_cast<DRVFN*>(kFunctions);
    return TRUE;
}

DLLEXPORT const RecordingDriverControls* RecordingDriverControlTable() {
    static const RecordingDriverControls controls{
        [] { return Recording().journal.c_str(); },
        [] { Recording().journal.clear(); },
        [](bool fail) { Recording().settings.failStartDoc = fail; },
        [](int number) { Recording().settings.failingPassThrough = number; },
        [](bool hold) { Recording().settings.holdFronts = hold; },
    };
    return &controls;
}
