// The registry's database: one SQLite file under the root, shared by every process of the
// user. Keys form a tree of rows; the hives HKEY_LOCAL_MACHINE and HKEY_USERS are its tops
// and each Linux user's HKEY_CURRENT_USER is HKEY_USERS\<uid>. Names keep the case they were
// created with and are looked up through their case-folded form.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

struct sqlite3_stmt;

namespace platform {

using RegistryKeyId = int64_t;

enum class RegistryHive { LocalMachine, Users, CurrentUser };

struct RegistryValue {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// A subkey as enumeration finds it. A damaged one (its stored lookup name disagrees with its
// name) cannot be found by its name.
struct Subkey {
    RegistryKeyId id = 0;
    std::u16string name;
    bool damaged = false;
};

// A failed registry operation, carrying the status the API function returns.
class RegistryError : public std::exception {
public:
    explicit RegistryError(LSTATUS status) : status_(status) {}
    LSTATUS status() const { return status_; }
    const char* what() const noexcept override { return "registry operation failed"; }

private:
    LSTATUS status_;
};

// The database file: <root>/registry.db.
std::filesystem::path RegistryDatabasePath();

// How long an operation waits for another process's write to finish before it fails with
// ERROR_BUSY (default 10 seconds).
void SetRegistryBusyTimeout(DWORD milliseconds);

// One API call's transaction. It holds the store's lock for its lifetime and rolls back
// unless committed. Database failures throw RegistryError after one line of debug output. The
// first transaction of a process opens the database, making a new one when there is none;
// a file without the registry's tables is damage (ERROR_REGISTRY_CORRUPT), never replaced.
class RegistryTransaction {
public:
    // An unsynced write commits without waiting for the disk: a crash of the system may lose
    // it, never tear it, and the next synced commit makes it lasting too. For bookkeeping whose
    // loss harms nothing, such as a count of pages.
    enum class Kind { Read, Write, UnsyncedWrite };

    // `user` is the one whose hive HKEY_CURRENT_USER is (made when missing).
    explicit RegistryTransaction(Kind kind, uid_t user = getuid());
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    void Commit();

    RegistryKeyId HiveKey(RegistryHive hive) const;
    // False for a deleted key; ERROR_REGISTRY_CORRUPT (with a debug line) for a key whose
    // parents do not lead to its hive (damage made a cycle).
    bool KeyExists(RegistryKeyId key);
    std::optional<RegistryKeyId> FindSubkey(RegistryKeyId parent, std::u16string_view name);
    RegistryKeyId CreateSubkey(RegistryKeyId parent, std::u16string_view name);
    bool HasSubkeys(RegistryKeyId key);
    // Subkeys and values are enumerated in creation order. A damaged subkey is reported with
    // a debug line.
    std::optional<Subkey> SubkeyAt(RegistryKeyId parent, DWORD index);
    // Deletes the key's values and all its subkeys, and the key itself unless `keepKey`.
    // Hives (the top keys and the users' keys under HKEY_USERS) are never deleted: a tree
    // that holds one fails with ERROR_ACCESS_DENIED.
    void DeleteTree(RegistryKeyId key, bool keepKey);

    std::optional<RegistryValue> FindValue(RegistryKeyId key, std::u16string_view name);
    std::optional<RegistryValue> ValueAt(RegistryKeyId key, DWORD index);
    // Creates the value, or replaces the type and data of the existing one (its name and
    // position stay).
    void SetValue(RegistryKeyId key, std::u16string_view name, DWORD type,
                  std::span<const BYTE> data);
    bool DeleteValue(RegistryKeyId key, std::u16string_view name);

private:
    void RestoreSync() noexcept;

    std::unique_lock<std::mutex> lock_;
    uid_t user_;
    bool committed_ = false;
    // Prepared when the transaction begins, on the connection it began on.
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* restoreSync_ = nullptr;  // an unsynced write's way back to synced commits
    uint64_t connection_ = 0;
};

}  // namespace platform
