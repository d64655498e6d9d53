// The printer's firmware version ("ES_FWVersion", which the language monitor stores) as the
// suffix of the header's driver version.
#pragma once

#include <optional>
#include <string>

#include "pdev.h"

// The version of the PDEV's printer, kept to its letters, digits, "." and "-" and to 20
// bytes; nothing when the value is missing, not REG_SZ or longer than 100 bytes.
std::optional<std::string> ReadFirmwareVersionSuffix(const PDEV& pdev);
