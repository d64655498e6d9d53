// The graphics library's record per printer device context (PDEV): the job's settings, the
// page and side state, the magnetic track collectors, the panel records and the job output
// buffer, with the signature "CVAD" at both ends. It lives in a private heap of its own.
#pragma once

#include <cstddef>

#include <winddi.h>
#include <windows.h>

#include "driver_devmode.h"
#include "model_table.h"
#include "printer_data_record.h"

constexpr DWORD kPdevSignature = 0x43564144;  // "CVAD"; in memory the bytes "DAVC"

// Bits of PDEV::Flags.
constexpr DWORD kInDocument = 0x4;
constexpr DWORD kAborted = 0x8;
constexpr DWORD kPageStarted = 0x8000;
constexpr DWORD kAfterReset = 0x100000;

constexpr DWORD kOutBufSize = 4096;
// MagTextLineY before any text run of the page opened a streamed magnetic string.
constexpr LONG kNoMagTextLine = -1;
constexpr int kPanelRecords = 8;  // front yellow, magenta, cyan, K, then the same for the back
constexpr int kFrontPanelRecords = 4;
constexpr int kMagTrackSlots = 5;
constexpr size_t kMagTrackTextBytes = 750;
// The longest formatted header command ("REA%u,%u,%u,%u," and the free header text).
constexpr size_t kCommandTextBytes = 300;
// The printer's language code from the language module, in ANSI, with its terminator.
constexpr size_t kLanguageCodeBytes = 21;

// One dye panel of a side, collected line by line.
struct PanelRecord {
    BYTE* data;
    DWORD length;
    DWORD panelType;  // 0 yellow, 1 magenta, 2 cyan, 3 K
    DWORD inked;
};

// A magnetic track collector: the text taken from the page and the track's options.
struct MagTrackSlot {
    LONG startSeen;
    LONG endSeen;
    LONG finished;
    LONG overflow;
    CHAR text[kMagTrackTextBytes];
    DWORD dataCount;
    SHORT startSentinel;
    SHORT endSentinel;
    LONG addStartSentinel;
    LONG addEndSentinel;
    WORD lowestChar;
    WORD highestChar;
    LONG format3;
    DWORD charLimit;
    SHORT charFormat;
    SHORT density;
    SHORT coercivity;
    const DWORD* allowedChars;
};
static_assert(sizeof(MagTrackSlot) == 816);
static_assert(offsetof(MagTrackSlot, dataCount) == 768);
static_assert(offsetof(MagTrackSlot, allowedChars) == 808);

enum class HeadBitOrder { ReversedInBytes, SwappedBytes };

// Where a side's image lies on the printhead, read once per side.
struct PrintheadGeometry {
    LONG offset;         // head position before the image's first dot
    LONG printableDots;  // image dots per line
    HeadBitOrder order;
};

// The line buffers and bitmaps of the side being rendered.
struct SideLineBuffers {
    BYTE* unpackedLines[3];  // yellow, magenta, cyan: LineDots values each
    BYTE* packedLines[3];
    BYTE* packedKLine;
    DWORD colourLineBytes;  // a packed colour line (Tarvo: an 8-bit line)
    DWORD kLineBytes;
    PrintheadGeometry head;
    HBITMAP kBitmap;  // 8-bit, page-sized, 255 where no K; resin modes 1 and 2
    SURFOBJ* kSurface;
    HBITMAP lineBitmap;  // 1-bit, LineDots by LineCount: the dots of K lines
    SURFOBJ* lineSurface;
    HBITMAP turnedMapBitmap;  // 8-bit, the object map in the printer's orientation
    SURFOBJ* turnedMap;
    BYTE* planes[5];  // yellow, magenta, cyan, K copy, hole map: LineDots by LineCount each
};

enum SidePlane { kYellowPlane = 0, kMagentaPlane, kCyanPlane, kKCopyPlane, kHoleMapPlane };

// Where the reader of magnetic text stands in the strings of a page.
struct MagTextParser {
    LONG state;        // 0 looking for "~", 1 after "~", 2 collecting
    LONG currentSlot;  // -1 none
    LONG tildeSeen;
    LONG stringEnded;
    LONG commaSeen;
};

struct ColourArea {
    SHORT colourMatchMode;
    RECTL rect;
};

// Colour adjustment percentages for cyan, magenta and yellow.
struct ColourPercentages {
    WORD cyan;
    WORD magenta;
    WORD yellow;
};

struct ColourTable;

// What colour matching of the document reads, taken at its start and kept to its end.
struct DocumentColour {
    const ColourTable* table;  // the document's own outside table; null before it is loaded
    DWORD filmManufacturer;
    ColourPercentages adjust;
};

// The options of the side being rendered, copied from the private DEVMODE.
struct SideOptions {
    SHORT imageBlackPanel;
    SHORT sideOrientation;
    SHORT monoHalftoning;
    SHORT picturesYmcOnly;
    SHORT blackTextResin;
    SHORT monoBitmapResin;
    SHORT blackPolygonResin;
};

// The halftone record of a PDEV: its last 24 bytes hold the job's colour adjustment.
struct HalftoneRecord {
    BYTE reserved[24];
    COLORADJUSTMENT colorAdjustment;
};
static_assert(sizeof(HalftoneRecord) == 48);

struct PDEV {
    DWORD Signature;
    DriverDevmode Devmode;
    PrinterDataRecord* PrinterDataDefaults;  // from GlobalAlloc
    HMODULE ModuleHandle;
    HANDLE Heap;
    HANDLE Printer;
    LONG CopyCount;
    HDEV EngineDevice;
    HSURF PageSurface;
    HPALETTE Palette;
    LONG RemotePrinter;
    LONG PassThrough;
    HBITMAP WorkBitmap;
    SURFOBJ* WorkSurface;
    LONG SideIsFront;
    LONG FrontHeld;
    LONG TarvoEncodeOnly;  // the reverse-transfer card being written carries tracks only
    PanelRecord Panels[kPanelRecords];
    HBITMAP ObjectMapBitmap;
    SURFOBJ* ObjectMap;  // the side's 8-bit object map, locked; null in resin mode 0
    SideLineBuffers LineBuffers;
    RECTL ResinAreas[kResinAreaSlots];
    SHORT ResinAreaCount;
    ColourArea ColourAreas[kCorrectionAreaSlots];
    SHORT ColourAreaCount;
    DocumentColour Colour;
    SideOptions Side;
    MagTrackSlot MagTracks[kMagTrackSlots];
    MagTextParser MagParser;
    LONG MagTextLineY;
    HANDLE OutputFile;
    SHORT LineDots;
    SHORT LineCount;
    LONG Rotate180;
    LONG Landscape;  // the page's orientation as the DEVMODE last gave it
    SHORT ResinMode;
    SHORT BufferError;
    SHORT PageWidthDots;
    SHORT PageHeightDots;
    SHORT PrintableWidthDots;
    SHORT PrintableHeightDots;
    SHORT PrintableOffsetX;
    SHORT PrintableOffsetY;
    DWORD Flags;
    DWORD JobId;
    LONG PageCount;
    LONG DeviceFontCounts[2];
    HalftoneRecord* HalftoneInfo;
    CHAR CommandText[kCommandTextBytes];  // the header's formatting buffer
    CHAR LanguageCode[kLanguageCodeBytes];
    DWORD OutBufSize;
    BYTE* OutBufPos;
    DWORD OutBufCount;
    BYTE OutBuf[kOutBufSize];
    DWORD EndSignature;
};

// The PDEV behind a handle, or behind a surface's device handle, when it carries both
// signatures; null otherwise.
PDEV* ValidPdev(DHPDEV handle);
PDEV* ValidPdev(const SURFOBJ* surface);

// The PDEV of a drawing hook that stops once the job is aborted: null when it is bad (with
// ERROR_INVALID_PARAMETER) or kAborted is set.
PDEV* DrawingPdev(const SURFOBJ* surface);

// Whether the PDEV prints for the reverse-transfer family, whose jobs, lines and placement
// differ from the card printers'.
inline bool IsTarvo(const PDEV& pdev) {
    return pdev.Devmode.priv.familyCode == kFamily4;
}

// A zero-filled PDEV in a new private heap, holding the printer handle and the heap; null
// when either cannot be made.
PDEV* NewPdev(HANDLE printer);
// Frees what the PDEV holds outside its heap, then the heap with the PDEV in it.
void FreePdev(PDEV* pdev);
