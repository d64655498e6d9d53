// The legacy printer-data record "PrinterData": 3640 bytes, stored at every driver upgrade.
#pragma once

#include <cstddef>

#include <windows.h>

constexpr WORD kPrinterDataRecordVersion = 1024;
constexpr WORD kPrinterDataRecordSize = 3640;
constexpr DWORD kPrinterDataDefaultFlags = 0x7;
constexpr DWORD kPrinterDataHalftoneFlag = 0x2;  // also stored alone as "PrinterHT"

#pragma pack(push, 1)
struct PrinterDataRecord {
    WORD version;
    WORD size;
    DWORD flags;
    DWORD freeMemory;  // bytes
    BYTE reserved[3628];
};
#pragma pack(pop)

static_assert(sizeof(PrinterDataRecord) == kPrinterDataRecordSize);
static_assert(offsetof(PrinterDataRecord, size) == 2 && offsetof(PrinterDataRecord, flags) == 4);
static_assert(offsetof(PrinterDataRecord, freeMemory) == 8);
static_assert(offsetof(PrinterDataRecord, reserved) == 12);

// The default record: version 1024, size 3640, flags 7, everything else zero.
PrinterDataRecord NewPrinterDataRecord();

// Writes "PrinterDataSize" (3640), then "PrinterData" (the record); TRUE when both are written.
BOOL StorePrinterDataRecord(HANDLE printer, const PrinterDataRecord& record);
