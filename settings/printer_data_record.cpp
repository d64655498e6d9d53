#include "printer_data_record.h"

#include "printer_data_values.h"

PrinterDataRecord NewPrinterDataRecord() {
    PrinterDataRecord record{};
    record.version = kPrinterDataRecordVersion;
    record.size = kPrinterDataRecordSize;
    record.flags = kPrinterDataDefaultFlags;
    return record;
}

BOOL StorePrinterDataRecord(HANDLE printer, const PrinterDataRecord& record) {
    return WritePrinterDword(printer, u"PrinterDataSize", kPrinterDataRecordSize) &&
           WritePrinterBinary(printer, u"PrinterData", &record, sizeof(record));
}
