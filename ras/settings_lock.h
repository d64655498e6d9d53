// The settings lock "GUIDISABLE": non-zero for the user (HKCU "SOFTWARE\Corvanta Ltd.") or for
// the printer (its printer data) makes every page of the driver's property sheets read-only.
#pragma once

#include "pdev.h"

// Writes the user's lock, creating the key when it is missing; FALSE when it cannot be written.
BOOL WriteUserSettingsLock(bool locked);
// The user's lock; written as 0 when it cannot be read, and 0 when the key does not open.
DWORD ReadUserSettingsLock();

// Writes the lock of the PDEV's printer, opened for administering with the caller's own rights;
// FALSE when the printer does not open so or the value cannot be written.
BOOL WritePrinterSettingsLock(const PDEV& pdev, bool locked);
// Whether the PDEV's printer holds a non-zero four-byte lock.
bool ReadPrinterSettingsLock(const PDEV& pdev);
