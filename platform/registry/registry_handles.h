// HKEY values: the predefined hives and the keys a session opened through the registry
// functions. A client of the spooler service holds its user's rights only: it reads the
// machine's keys but does not write them, and of HKEY_USERS it reaches its own hive alone.
#pragma once

#include <optional>

#include <windows.h>

#include "registry/registry_store.h"
#include "service/session.h"

namespace platform {

// Where a key lies: under HKEY_LOCAL_MACHINE, HKEY_USERS itself, or a user's hive.
enum class KeyReach { Machine, AllUsers, User };

struct OpenedKey {
    RegistryKeyId id;
    REGSAM access;
    KeyReach reach;
};

HKEY AddKeyHandle(service::Session& session, const OpenedKey& key);
// The key a handle of the session stands for; the predefined handles stand for their hives
// (HKEY_CURRENT_USER for the session's user). Nothing for an unknown or closed handle.
std::optional<OpenedKey> FindKeyHandle(service::Session& session,
                                       const RegistryTransaction& transaction, HKEY handle);
// Forgets an opened key's handle; closing a predefined handle does nothing. False for an
// unknown handle.
bool CloseKeyHandle(service::Session& session, HKEY handle);

}  // namespace platform
