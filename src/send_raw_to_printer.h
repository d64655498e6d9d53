// Raw sends to the printer named in a DEVMODE: commands, files and watermark images go out
// unchanged as a pass-through job.
#pragma once

#include "driver_devmode.h"
#include "raw_send_data.h"

// Builds the data of the kind (BuildRawSendData) and prints it on the printer of the DEVMODE's
// `printerName` (SendRawDataJob). FALSE, with the last error, when nothing or not all of it
// reached the spooler.
BOOL SendRawToPrinter(const DriverDevmode& devmode, RawSendKind kind, const WCHAR* fileName,
                      const BYTE* data, DWORD length);
