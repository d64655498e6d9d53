#include "registry/registry_handles.h"

#include "base/handle_table.h"

namespace platform {
namespace {

using OpenedKeys = HandleTable<OpenedKey>;

std::optional<std::pair<RegistryHive, KeyReach>> PredefinedHive(HKEY handle) {
    if (handle == HKEY_LOCAL_MACHINE)
        return std::pair(RegistryHive::LocalMachine, KeyReach::Machine);
    if (handle == HKEY_USERS)
        return std::pair(RegistryHive::Users, KeyReach::AllUsers);
    if (handle == HKEY_CURRENT_USER)
        return std::pair(RegistryHive::CurrentUser, KeyReach::User);
    return std::nullopt;
}

HANDLE AsHandle(HKEY key) {
    return reinterpret_cast<HANDLE>(key);
}

}  // namespace

HKEY AddKeyHandle(service::Session& session, const OpenedKey& key) {
    return reinterpret_cast<HKEY>(session.Keep<OpenedKeys>().Add(std::make_shared<OpenedKey>(key)));
}

std::optional<OpenedKey> FindKeyHandle(service::Session& session,
                                       const RegistryTransaction& transaction, HKEY handle) {
    if (const auto hive = PredefinedHive(handle)) {
        const bool readsOnly = session.IsClient() && hive->second != KeyReach::User;
        return OpenedKey{transaction.HiveKey(hive->first),
                         readsOnly ? static_cast<REGSAM>(KEY_READ) : KEY_ALL_ACCESS, hive->second};
    }
    const std::shared_ptr<OpenedKey> opened = session.Keep<OpenedKeys>().Find(AsHandle(handle));
    return opened ? std::optional(*opened) : std::nullopt;
}

bool CloseKeyHandle(service::Session& session, HKEY handle) {
    return PredefinedHive(handle).has_value() ||
           session.Keep<OpenedKeys>().Remove(AsHandle(handle)) != nullptr;
}

}  // namespace platform
