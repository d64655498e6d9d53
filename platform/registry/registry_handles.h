// HKEY values: the predefined hives and the keys opened through the registry functions.
#pragma once

#include <optional>

#include <windows.h>

#include "registry/registry_store.h"

namespace platform {

struct OpenedKey {
    RegistryKeyId id;
    REGSAM access;
};

HKEY AddKeyHandle(const OpenedKey& key);
// The key a handle stands for; the predefined handles stand for their hives with full access.
// Nothing for an unknown or closed handle.
std::optional<OpenedKey> FindKeyHandle(const RegistryTransaction& transaction, HKEY handle);
// Forgets an opened key's handle; closing a predefined handle does nothing. False for an
// unknown handle.
bool CloseKeyHandle(HKEY handle);

}  // namespace platform
