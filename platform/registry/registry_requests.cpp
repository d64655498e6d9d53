// The engine's side of the registry functions: each request is one transaction of the
// session's user on the registry file.
#include "registry/registry_requests.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <platform_extensions.h>
#include <windows.h>

#include "registry/registry_handles.h"
#include "registry/registry_store.h"
#include "service/requests.h"

namespace platform {
namespace {

using service::MessageReader;
using service::MessageWriter;
using service::Session;
using Kind = RegistryTransaction::Kind;

// Rights that change a key or what it holds.
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

void Require(bool condition, LSTATUS failure) {
    if (!condition)
        throw RegistryError(failure);
}

// Runs `work` in one transaction of the session's user, committing a write; a failure of the
// registry becomes the call's status.
template <typename Work>
BOOL Transacted(Session& session, Kind kind, const Work& work) {
    try {
        RegistryTransaction transaction(kind, session.Who().uid);
        work(transaction);
        if (kind == Kind::Write)
            transaction.Commit();
        return TRUE;
    } catch (const RegistryError& error) {
        return Fail(static_cast<DWORD>(error.status()));
    }
}

OpenedKey Opened(Session& session, RegistryTransaction& transaction, HKEY handle) {
    const std::optional<OpenedKey> key = FindKeyHandle(session, transaction, handle);
    Require(key.has_value(), ERROR_INVALID_HANDLE);
    Require(transaction.KeyExists(key->id), ERROR_KEY_DELETED);
    return *key;
}

// The key of a handle that was opened with the `needed` access rights.
OpenedKey OpenedWith(Session& session, RegistryTransaction& transaction, HKEY handle,
                     REGSAM needed) {
    const OpenedKey key = Opened(session, transaction, handle);
    Require((key.access & needed) == needed, ERROR_ACCESS_DENIED);
    return key;
}

// A client of the service writes only its own user's keys, as a user without rights on the
// system: the machine's keys and HKEY_USERS itself are read-only to it.
void RequireMayWrite(const Session& session, KeyReach reach) {
    Require(!session.IsClient() || reach == KeyReach::User, ERROR_ACCESS_DENIED);
}

REGSAM Granted(const Session& session, KeyReach reach, REGSAM access) {
    if (access & kWriteRights)
        RequireMayWrite(session, reach);
    return access;
}

// The key names of a path such as "Software\Corvanta Ltd."; a trailing backslash is allowed.
std::vector<std::u16string_view> PathNames(std::u16string_view path) {
    std::vector<std::u16string_view> names;
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find(u'\\', start), path.size());
        Require(end > start, ERROR_BAD_PATHNAME);
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Where the key at `names` below `parent` lies. Below HKEY_USERS the first name is a user's;
// a client reaches only its own.
KeyReach ReachBelow(const Session& session, const OpenedKey& parent,
                    const std::vector<std::u16string_view>& names) {
    if (parent.reach != KeyReach::AllUsers || names.empty())
        return parent.reach;
    const std::u16string own = Utf8ToUtf16(std::to_string(session.Who().uid));
    Require(!session.IsClient() || names.front() == own, ERROR_ACCESS_DENIED);
    return KeyReach::User;
}

RegistryKeyId ExistingKey(RegistryTransaction& transaction, RegistryKeyId key,
                          const std::vector<std::u16string_view>& names) {
    for (const std::u16string_view name : names) {
        const std::optional<RegistryKeyId> subkey = transaction.FindSubkey(key, name);
        Require(subkey.has_value(), ERROR_FILE_NOT_FOUND);
        key = *subkey;
    }
    return key;
}

void PutValue(MessageWriter& out, const RegistryValue& value) {
    out.Put(value.name).Put(value.type).Put(value.data);
}

BOOL ServeCreateKey(Session& session, MessageReader& in, MessageWriter& out) {
    const auto parentHandle = reinterpret_cast<HKEY>(in.Handle());
    const std::u16string path = in.Text();
    const REGSAM access = in.Number();
    OpenedKey key{};
    bool created = false;
    const BOOL done = Transacted(session, Kind::Write, [&](RegistryTransaction& transaction) {
        const OpenedKey parent = Opened(session, transaction, parentHandle);
        const std::vector<std::u16string_view> names = PathNames(path);
        const KeyReach reach = ReachBelow(session, parent, names);
        key = {parent.id, Granted(session, reach, access), reach};
        for (const std::u16string_view name : names) {
            const std::optional<RegistryKeyId> existing = transaction.FindSubkey(key.id, name);
            created = !existing.has_value();
            if (created) {
                Require((parent.access & KEY_CREATE_SUB_KEY) != 0, ERROR_ACCESS_DENIED);
                RequireMayWrite(session, key.reach);
            }
            key.id = created ? transaction.CreateSubkey(key.id, name) : *existing;
        }
    });
    if (!done)
        return FALSE;
    out.Put(AddKeyHandle(session, key))
        .Put(created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY);
    return TRUE;
}

BOOL ServeOpenKey(Session& session, MessageReader& in, MessageWriter& out) {
    const auto parentHandle = reinterpret_cast<HKEY>(in.Handle());
    const std::u16string path = in.Text();
    const REGSAM access = in.Number();
    OpenedKey key{};
    const BOOL done = Transacted(session, Kind::Read, [&](RegistryTransaction& transaction) {
        const OpenedKey parent = Opened(session, transaction, parentHandle);
        const std::vector<std::u16string_view> names = PathNames(path);
        const KeyReach reach = ReachBelow(session, parent, names);
        key = {ExistingKey(transaction, parent.id, names), Granted(session, reach, access), reach};
    });
    if (done)
        out.Put(AddKeyHandle(session, key));
    return done;
}

BOOL ServeCloseKey(Session& session, MessageReader& in, MessageWriter&) {
    return CloseKeyHandle(session, reinterpret_cast<HKEY>(in.Handle()))
               ? TRUE
               : Fail(ERROR_INVALID_HANDLE);
}

BOOL ServeQueryValue(Session& session, MessageReader& in, MessageWriter& out) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const std::u16string name = in.Text();
    return Transacted(session, Kind::Read, [&](RegistryTransaction& transaction) {
        const OpenedKey key = OpenedWith(session, transaction, handle, KEY_QUERY_VALUE);
        const std::optional<RegistryValue> value = transaction.FindValue(key.id, name);
        Require(value.has_value(), ERROR_FILE_NOT_FOUND);
        PutValue(out, *value);
    });
}

BOOL ServeSetValue(Session& session, MessageReader& in, MessageWriter&) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const std::u16string name = in.Text();
    const DWORD type = in.Number();
    const std::span<const BYTE> data = in.Block();
    return Transacted(session, Kind::Write, [&](RegistryTransaction& transaction) {
        const OpenedKey key = OpenedWith(session, transaction, handle, KEY_SET_VALUE);
        RequireMayWrite(session, key.reach);
        transaction.SetValue(key.id, name, type, data);
    });
}

BOOL ServeDeleteValue(Session& session, MessageReader& in, MessageWriter&) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const std::u16string name = in.Text();
    return Transacted(session, Kind::Write, [&](RegistryTransaction& transaction) {
        const OpenedKey key = OpenedWith(session, transaction, handle, KEY_SET_VALUE);
        RequireMayWrite(session, key.reach);
        Require(transaction.DeleteValue(key.id, name), ERROR_FILE_NOT_FOUND);
    });
}

BOOL ServeEnumValue(Session& session, MessageReader& in, MessageWriter& out) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const DWORD index = in.Number();
    return Transacted(session, Kind::Read, [&](RegistryTransaction& transaction) {
        const OpenedKey key = OpenedWith(session, transaction, handle, KEY_QUERY_VALUE);
        const std::optional<RegistryValue> value = transaction.ValueAt(key.id, index);
        Require(value.has_value(), ERROR_NO_MORE_ITEMS);
        PutValue(out, *value);
    });
}

BOOL ServeEnumKey(Session& session, MessageReader& in, MessageWriter& out) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const DWORD index = in.Number();
    return Transacted(session, Kind::Read, [&](RegistryTransaction& transaction) {
        const OpenedKey key = OpenedWith(session, transaction, handle, KEY_ENUMERATE_SUB_KEYS);
        // The users of the machine are not a client's business.
        Require(!session.IsClient() || key.reach != KeyReach::AllUsers, ERROR_ACCESS_DENIED);
        const std::optional<Subkey> subkey = transaction.SubkeyAt(key.id, index);
        Require(subkey.has_value(), ERROR_NO_MORE_ITEMS);
        Require(!subkey->damaged, ERROR_REGISTRY_CORRUPT);
        out.Put(subkey->name);
    });
}

BOOL ServeDeleteKey(Session& session, MessageReader& in, MessageWriter&) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const std::u16string path = in.Text();
    return Transacted(session, Kind::Write, [&](RegistryTransaction& transaction) {
        const OpenedKey parent = Opened(session, transaction, handle);
        const std::vector<std::u16string_view> names = PathNames(path);
        RequireMayWrite(session, ReachBelow(session, parent, names));
        const RegistryKeyId target = ExistingKey(transaction, parent.id, names);
        Require(!transaction.HasSubkeys(target), ERROR_ACCESS_DENIED);
        transaction.DeleteTree(target, false);
    });
}

// Without a subkey the key's own values go too, which is a write through its handle.
BOOL ServeDeleteTree(Session& session, MessageReader& in, MessageWriter&) {
    const auto handle = reinterpret_cast<HKEY>(in.Handle());
    const WCHAR* path = in.Optional();
    return Transacted(session, Kind::Write, [&](RegistryTransaction& transaction) {
        const OpenedKey parent =
            OpenedWith(session, transaction, handle, path == nullptr ? KEY_SET_VALUE : 0);
        const std::vector<std::u16string_view> names = PathNames(WideView(path));
        RequireMayWrite(session, ReachBelow(session, parent, names));
        transaction.DeleteTree(ExistingKey(transaction, parent.id, names), path == nullptr);
    });
}

const bool registered = service::RegisterRequests({
    {kRegCreateKey, ServeCreateKey},
    {kRegOpenKey, ServeOpenKey},
    {kRegCloseKey, ServeCloseKey},
    {kRegQueryValue, ServeQueryValue},
    {kRegSetValue, ServeSetValue},
    {kRegDeleteValue, ServeDeleteValue},
    {kRegEnumValue, ServeEnumValue},
    {kRegEnumKey, ServeEnumKey},
    {kRegDeleteKey, ServeDeleteKey},
    {kRegDeleteTree, ServeDeleteTree},
});

}  // namespace
}  // namespace platform
