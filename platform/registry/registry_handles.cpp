#include "registry/registry_handles.h"

#include "base/handle_table.h"

namespace platform {
namespace {

HandleTable<OpenedKey>& OpenedKeys() {
    static HandleTable<OpenedKey> table;
    return table;
}

std::optional<RegistryHive> PredefinedHive(HKEY handle) {
    if (handle == HKEY_LOCAL_MACHINE)
        return RegistryHive::LocalMachine;
    if (handle == HKEY_USERS)
        return RegistryHive::Users;
    if (handle == HKEY_CURRENT_USER)
        return RegistryHive::CurrentUser;
    return std::nullopt;
}

HANDLE AsHandle(HKEY key) {
    return reinterpret_cast<HANDLE>(key);
}

}  // namespace

HKEY AddKeyHandle(const OpenedKey& key) {
    return reinterpret_cast<HKEY>(OpenedKeys().Add(std::make_shared<OpenedKey>(key)));
}

std::optional<OpenedKey> FindKeyHandle(const RegistryTransaction& transaction, HKEY handle) {
    if (const std::optional<RegistryHive> hive = PredefinedHive(handle)) {
        return OpenedKey{transaction.HiveKey(*hive), KEY_ALL_ACCESS};
    }
    const std::shared_ptr<OpenedKey> opened = OpenedKeys().Find(AsHandle(handle));
    return opened ? std::optional(*opened) : std::nullopt;
}

bool CloseKeyHandle(HKEY handle) {
    return PredefinedHive(handle).has_value() || OpenedKeys().Remove(AsHandle(handle)) != nullptr;
}

}  // namespace platform
