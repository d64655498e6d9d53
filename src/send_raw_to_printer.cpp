#include "send_raw_to_printer.h"

#include <string>

#include <platform_extensions.h>

#include "raw_data_job.h"

BOOL SendRawToPrinter(const DriverDevmode& devmode, RawSendKind kind, const WCHAR* fileName,
                      const BYTE* data, DWORD length) {
    const std::u16string printerName(devmode.priv.printerName,
                                     wcsnlen(devmode.priv.printerName, kPrinterNameChars));
    if (printerName.empty())
        return platform::Fail(ERROR_INVALID_PRINTER_NAME);
    const auto bytes = BuildRawSendData(kind, fileName, data, length);
    if (!bytes)
        return FALSE;
    return SendRawDataJob(printerName.c_str(), *bytes);
}
