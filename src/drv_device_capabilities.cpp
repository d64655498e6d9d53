#include "drv_device_capabilities.h"

#include <algorithm>
#include <span>

#include <platform_extensions.h>
#include <windows.h>

#include "card_papers.h"
#include "devmode_defaults.h"
#include "devmode_merge.h"
#include "devmode_sanitize.h"
#include "language_dll.h"
#include "language_strings.h"
#include "printer_info.h"

namespace {

constexpr LONG kResolution = 300;
constexpr LONG kMinimumPaperSize = 1;
constexpr LONG kMaximumPaperWidth = 544;
constexpr LONG kMaximumPaperLength = 3048;
constexpr DWORD kLandscapeRotation = 270;
constexpr DWORD kMaximumCopies = 0x7FFF;

// The printer's driver defaults (by the driver's name, else the device name) with the
// caller's DEVMODE over them.
bool BuildWorkDevmode(HANDLE printer, const WCHAR* deviceName, const DEVMODEW* caller,
                      DriverDevmode& work) {
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(printer);
    BuildDefaultDevmode(work, info ? info->pDriverName : deviceName);
    return MergeDevmode(work, caller, StatedDevmodeSize(caller));
}

// Writes a zero-filled name of `chars` characters; a missing text gives an empty name.
void WriteName(WCHAR* slot, size_t chars, const WCHAR* text) {
    const size_t length = text == nullptr ? 0 : wcsnlen(text, chars - 1);
    std::fill(std::copy_n(text, length, slot), slot + chars, u'\0');
}

template <typename Item, typename Write>
DWORD ListItems(std::span<const Item> items, PVOID output, Write write) {
    if (output != nullptr) {
        for (size_t index = 0; index < items.size(); ++index) {
            write(output, index, items[index]);
        }
    }
    return static_cast<DWORD>(items.size());
}

template <typename Item>
DWORD ListNames(std::span<const Item> items, size_t nameChars, PVOID output, PrivateDevmode& priv) {
    if (!ReloadLanguageDll(priv, LanguageDllUser::UserInterface)) {
        return 0;
    }
    return ListItems(items, output, [nameChars](PVOID out, size_t index, const Item& item) {
        WriteName(static_cast<WCHAR*>(out) + index * nameChars, nameChars,
                  LoadLangString(item.nameId));
    });
}

DWORD ListPapers(WORD capability, DriverDevmode& work, PVOID output) {
    const std::span<const CardPaper> papers = CardPapersOfModel(work.priv.modelCode);
    switch (capability) {
        case DC_PAPERS:
            return ListItems(papers, output, [](PVOID out, size_t index, const CardPaper& paper) {
                static_cast<WORD*>(out)[index] = paper.code;
            });
        case DC_PAPERSIZE:
            return ListItems(papers, output, [](PVOID out, size_t index, const CardPaper& paper) {
                static_cast<POINT*>(out)[index] = {paper.width, paper.length};
            });
        default:
            return ListNames(papers, kPaperNameChars, output, work.priv);
    }
}

DWORD ListBins(WORD capability, DriverDevmode& work, PVOID output) {
    const std::span<const CardBin> bins = CardBinsOfModel(work.priv.modelCode);
    if (capability == DC_BINS) {
        return ListItems(bins, output, [](PVOID out, size_t index, const CardBin& bin) {
            static_cast<WORD*>(out)[index] = bin.code;
        });
    }
    return ListNames(bins, kBinNameChars, output, work.priv);
}

DWORD WriteEmptyText(PVOID output) {
    if (output != nullptr) {
        *static_cast<WCHAR*>(output) = u'\0';
    }
    return 0;
}

DWORD WriteResolution(PVOID output) {
    if (output != nullptr) {
        static_cast<LONG*>(output)[0] = kResolution;
        static_cast<LONG*>(output)[1] = kResolution;
    }
    return 1;
}

DWORD Answer(WORD capability, DriverDevmode& work, const DEVMODEW* caller, PVOID output) {
    switch (capability) {
        case DC_PAPERS:
        case DC_PAPERSIZE:
        case DC_PAPERNAMES:
        case DC_MEDIAREADY: {
            const bool foreignPrivatePart =
                caller != nullptr && caller->dmDriverExtra != kPrivateDevmodeSize;
            return foreignPrivatePart ? 0 : ListPapers(capability, work, output);
        }
        case DC_BINS:
        case DC_BINNAMES:
            return ListBins(capability, work, output);
        case DC_FIELDS:
            return work.dm.dmFields;
        case DC_MINEXTENT:
            return MAKELONG(kMinimumPaperSize, kMinimumPaperSize);
        case DC_MAXEXTENT:
            return MAKELONG(kMaximumPaperWidth, kMaximumPaperLength);
        case DC_DUPLEX:
        case DC_TRUETYPE:
        case DC_EMF_COMPLIANT:
        case DC_COLORDEVICE:
            return 1;
        case DC_SIZE:
            return work.dm.dmSize;
        case DC_EXTRA:
            return work.dm.dmDriverExtra;
        case DC_VERSION:
            return work.dm.dmSpecVersion;
        case DC_DRIVER:
            return work.dm.dmDriverVersion;
        case DC_ENUMRESOLUTIONS:
            return WriteResolution(output);
        case DC_FILEDEPENDENCIES:
        case DC_DATATYPE_PRODUCED:
            return WriteEmptyText(output);
        case DC_ORIENTATION:
            return kLandscapeRotation;
        case DC_COPIES:
            return kMaximumCopies;
        case DC_BINADJUST:
        case DC_COLLATE:
        case DC_STAPLE:
            return 0;
        default:
            return GDI_ERROR;
    }
}

}  // namespace

DLLEXPORT DWORD DrvDeviceCapabilities(HANDLE printer, PWSTR deviceName, WORD capability,
                                      PVOID output, PDEVMODEW devmode) try {
    DriverDevmode work;
    if (!BuildWorkDevmode(printer, deviceName, devmode, work)) {
        return GDI_ERROR;
    }
    return Answer(capability, work, devmode, output);
}
EXPORT_GUARD(GDI_ERROR)
