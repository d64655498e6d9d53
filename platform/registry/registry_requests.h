// The registry's requests to the engine that keeps the registry file: the registry functions
// send them (registry_api.cpp), the engine serves them (registry_requests.cpp), in this process
// or in the spooler service.
#pragma once

#include <cstdint>

namespace platform {

enum RegistryRequest : uint32_t {
    kRegCreateKey = 0x100,
    kRegOpenKey,
    kRegCloseKey,
    kRegQueryValue,
    kRegSetValue,
    kRegDeleteValue,
    kRegEnumValue,
    kRegEnumKey,
    kRegDeleteKey,
    kRegDeleteTree,
};

}  // namespace platform
