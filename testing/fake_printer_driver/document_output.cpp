#include "document_output.h"

#include <algorithm>
#include <string>

#include <platform_extensions.h>

#include "driver_state.h"

namespace fake_driver {
namespace {

constexpr ULONG kOutputToFileEscape = 0x7FFD0000;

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

// Within a document the data goes to the job; outside one it is dropped.
ULONG PassThrough(Pdev& pdev, ULONG inputSize, const void* input) {
    WORD count = 0;
    if (inputSize >= sizeof(count))
        std::copy_n(static_cast<const BYTE*>(input), sizeof(count),
                    reinterpret_cast<BYTE*>(&count));
    Note("PassThrough " + std::to_string(count));
    if (inputSize < sizeof(count) + count ||
        ++pdev.passThroughs == Driver().settings.failingPassThrough) {
        return static_cast<ULONG>(-1);
    }
    if (!pdev.inDocument)
        return count;
    return Write(pdev, static_cast<const BYTE*>(input) + sizeof(count), count)
               ? count
               : static_cast<ULONG>(-1);
}

}  // namespace

BOOL APIENTRY StartDoc(SURFOBJ* surface, LPWSTR name, DWORD jobId) {
    Note("DrvStartDoc " + (name ? Narrow(name) : std::string("(none)")) +
         " job=" + std::to_string(jobId != 0));
    Pdev& pdev = PdevOf(surface);
    pdev.inDocument = true;
    pdev.pagesSent = 0;
    pdev.passThroughs = 0;
    return !Driver().settings.failStartDoc;
}

BOOL APIENTRY StartPage(SURFOBJ* surface) {
    Note("DrvStartPage");
    RECTL page{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
    return EngEraseSurface(surface, &page, 0xFFFFFF);
}

BOOL APIENTRY SendPage(SURFOBJ* surface) {
    Note("DrvSendPage");
    Pdev& pdev = PdevOf(surface);
    const int page = ++pdev.pagesSent;
    const std::string text = "page " + std::to_string(page) + "\n";
    if (Driver().settings.holdFronts && page % 2 == 1) {
        pdev.heldFront = text;
        return TRUE;
    }
    const std::string output = pdev.heldFront + text;
    pdev.heldFront.clear();
    return Write(pdev, output.data(), static_cast<DWORD>(output.size()));
}

BOOL APIENTRY EndDoc(SURFOBJ* surface, FLONG flags) {
    Note("DrvEndDoc " + std::to_string(flags));
    Pdev& pdev = PdevOf(surface);
    pdev.inDocument = false;
    const std::string held = std::move(pdev.heldFront);
    pdev.heldFront.clear();
    return held.empty() || Write(pdev, held.data(), static_cast<DWORD>(held.size()));
}

ULONG APIENTRY Escape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input, ULONG, PVOID) {
    Pdev& pdev = PdevOf(surface);
    Note("DrvEscape " + Hex(escape) + " pdev=" + std::to_string(pdev.serial) +
         " input=" + std::to_string(inputSize));
    if (escape == QUERYESCSUPPORT && inputSize >= sizeof(DWORD)) {
        const DWORD asked = *static_cast<const DWORD*>(input);
        return asked == QUERYESCSUPPORT || asked == PASSTHROUGH ? 1 : 0;
    }
    if (escape == kOutputToFileEscape)
        return TakeOutputFile(pdev, inputSize, input);
    if (escape == PASSTHROUGH)
        return PassThrough(pdev, inputSize, input);
    return 0;
}

ULONG APIENTRY DrawEscape(SURFOBJ*, ULONG escape, CLIPOBJ* clip, RECTL*, ULONG inputSize, PVOID) {
    Note("DrvDrawEscape " + Hex(escape) + " clip=" + std::to_string(clip != nullptr) +
         " input=" + std::to_string(inputSize));
    return 7;
}

}  // namespace fake_driver
