#include "printer_remote.h"

#include <string_view>

#include <platform_extensions.h>

#include "printer_info.h"

namespace {

constexpr DWORD kSharedNetworkPrinter = PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_NETWORK;

}  // namespace

LONG IsPrinterRemote(HANDLE printer) {
    const InfoBlock<PRINTER_INFO_2W> info = GetPrinterInfo2(printer);
    if (!info) {
        return 0;
    }
    if (platform::WideView(info->pPortName).starts_with(u"TS")) {
        return 1;
    }
    return (info->Attributes & kSharedNetworkPrinter) == kSharedNetworkPrinter ? 1 : 0;
}
