#include "registry/registry_store.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <string>

#include <sqlite3.h>

#include <platform_extensions.h>
#include <windows.h>

namespace platform {
namespace {

constexpr DWORD kDefaultBusyTimeoutMs = 10000;
// The parent of the hives.
constexpr RegistryKeyId kTop = 0;

// Names are the UTF-16 bytes as created; `folded` is their upper-case form, which lookups
// and uniqueness use. AUTOINCREMENT never gives a deleted row's id again, so a handle to a
// deleted key never reaches a later key of the same name, and value ids order values by
// creation.
constexpr const char* kSchema = R"(
    CREATE TABLE IF NOT EXISTS keys (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        parent INTEGER NOT NULL,
        name BLOB NOT NULL,
        folded BLOB NOT NULL,
        UNIQUE (parent, folded));
    CREATE TABLE IF NOT EXISTS key_values (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        key INTEGER NOT NULL,
        name BLOB NOT NULL,
        folded BLOB NOT NULL,
        type INTEGER NOT NULL,
        data BLOB NOT NULL,
        UNIQUE (key, folded));)";

// The key and all keys below it, as the table `tree`; ?1 is the key.
constexpr std::string_view kTreeOf = R"(
    WITH RECURSIVE tree (id) AS (
        SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) )";

struct Connection {
    sqlite3* db = nullptr;
    pid_t owner = 0;
    std::filesystem::path path;
    std::array<RegistryKeyId, 3> hives{};
};

std::mutex storeMutex;
Connection connection;                        // guarded by storeMutex
DWORD busyTimeoutMs = kDefaultBusyTimeoutMs;  // guarded by storeMutex

LSTATUS StatusOf(int result) {
    switch (result & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_BUSY;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our statements do not fit the file: not a registry database
            return ERROR_REGISTRY_CORRUPT;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

void ApplyBusyTimeout() {
    sqlite3_busy_timeout(connection.db, static_cast<int>(std::min<DWORD>(busyTimeoutMs, INT_MAX)));
}

// Statements still open keep a closed connection alive until they are finalized.
void CloseConnection() {
    sqlite3_close_v2(connection.db);
    connection = {};
}

// Reports a failed SQLite call with one line of debug output and throws its status. A
// database that cannot be used as it is gets closed, so that the next call opens it afresh.
[[noreturn]] void Fail(int result) {
    const LSTATUS status = StatusOf(result);
    const char* message =
        connection.db != nullptr ? sqlite3_errmsg(connection.db) : sqlite3_errstr(result);
    const std::string line =
        "registry: database " + connection.path.string() + ": " + message + "\n";
    OutputDebugStringW(Utf8ToUtf16(line).c_str());
    if (status != ERROR_BUSY)
        CloseConnection();
    throw RegistryError(status);
}

void Exec(const char* sql) {
    const int result = sqlite3_exec(connection.db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        Fail(result);
}

std::span<const BYTE> AsBytes(std::u16string_view text) {
    return {reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(char16_t)};
}

std::u16string Folded(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded)
        c = towupper(c);
    return folded;
}

// A prepared statement on the connection, with parameters bound in order.
class Statement {
public:
    explicit Statement(std::string_view sql) {
        const int result = sqlite3_prepare_v2(connection.db, sql.data(),
                                              static_cast<int>(sql.size()), &statement_, nullptr);
        if (result != SQLITE_OK)
            Fail(result);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int64_t number) {
        Check(sqlite3_bind_int64(statement_, ++bound_, number));
        return *this;
    }
    Statement& Bind(std::span<const BYTE> bytes) {
        // An empty blob is bound as such; a null pointer would bind NULL.
        Check(bytes.empty() ? sqlite3_bind_zeroblob(statement_, ++bound_, 0)
                            : sqlite3_bind_blob64(statement_, ++bound_, bytes.data(), bytes.size(),
                                                  SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(std::u16string_view name) { return Bind(AsBytes(name)); }

    // Steps to the next row; false when there is none.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            Fail(result);
        return result == SQLITE_ROW;
    }

    int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::vector<BYTE> Bytes(int column) const {
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(statement_, column));
        return std::vector<BYTE>(data, data + sqlite3_column_bytes(statement_, column));
    }
    std::u16string Name(int column) const {
        const std::vector<BYTE> bytes = Bytes(column);
        std::u16string name(bytes.size() / sizeof(char16_t), u'\0');
        std::copy_n(bytes.begin(), name.size() * sizeof(char16_t),
                    reinterpret_cast<BYTE*>(name.data()));
        return name;
    }

private:
    void Check(int result) {
        if (result != SQLITE_OK)
            Fail(result);
    }

    sqlite3_stmt* statement_ = nullptr;
    int bound_ = 0;
};

std::optional<RegistryKeyId> FindKey(RegistryKeyId parent, std::u16string_view name) {
    Statement find("SELECT id FROM keys WHERE parent = ? AND folded = ?");
    find.Bind(parent).Bind(Folded(name));
    return find.Step() ? std::optional(find.Integer(0)) : std::nullopt;
}

RegistryKeyId CreateKey(RegistryKeyId parent, std::u16string_view name) {
    Statement("INSERT INTO keys (parent, name, folded) VALUES (?, ?, ?)")
        .Bind(parent)
        .Bind(name)
        .Bind(Folded(name))
        .Step();
    return sqlite3_last_insert_rowid(connection.db);
}

RegistryKeyId FindOrCreateKey(RegistryKeyId parent, std::u16string_view name) {
    const std::optional<RegistryKeyId> found = FindKey(parent, name);
    return found ? *found : CreateKey(parent, name);
}

std::array<RegistryKeyId, 3> OpenHives() {
    const RegistryKeyId machine = FindOrCreateKey(kTop, u"HKEY_LOCAL_MACHINE");
    const RegistryKeyId users = FindOrCreateKey(kTop, u"HKEY_USERS");
    const RegistryKeyId user = FindOrCreateKey(users, Utf8ToUtf16(std::to_string(getuid())));
    return {machine, users, user};
}

// A child must not use its parent's SQLite connection, nor SQLite's record of the parent's
// file locks, which it does not hold: the connection is closed before a fork and opened
// again on next use.
void RegisterForkHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        pthread_atfork(
            [] {
                storeMutex.lock();
                CloseConnection();
            },
            [] { storeMutex.unlock(); }, [] { storeMutex.unlock(); });
    });
}

// Two processes opening a new database at once may both try to switch it to WAL; the losers
// fail at once, without the busy timeout, and try again until the switch is made. Like the
// busy timeout, this waits for other processes and so in real time.
void UseWriteAheadLog() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        const int result =
            sqlite3_exec(connection.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return;
        if ((result & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            Fail(result);
        }
        sqlite3_sleep(1);
    }
}

// Opens the database on first use in this process and makes sure of its tables and hives.
void OpenConnection() {
    if (connection.owner != getpid()) {
        connection = {};  // inherited by a child made without the fork handlers: not ours
    }
    if (connection.db != nullptr)
        return;
    RegisterForkHandlers();
    connection.owner = getpid();
    connection.path = RegistryDatabasePath();
    std::error_code ignored;
    std::filesystem::create_directories(connection.path.parent_path(), ignored);
    const int result = sqlite3_open_v2(connection.path.c_str(), &connection.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK)
        Fail(result);
    sqlite3_extended_result_codes(connection.db, 1);
    ApplyBusyTimeout();
    try {
        UseWriteAheadLog();
        Exec("PRAGMA synchronous = FULL");
        Exec("BEGIN IMMEDIATE");
        Exec(kSchema);
        connection.hives = OpenHives();
        Exec("COMMIT");
    } catch (const RegistryError&) {
        CloseConnection();
        throw;
    }
}

RegistryValue ValueOf(const Statement& row) {
    return {row.Name(0), static_cast<DWORD>(row.Integer(1)), row.Bytes(2)};
}

}  // namespace

std::filesystem::path RegistryDatabasePath() {
    return RootDirectory() / "registry.db";
}

void SetRegistryBusyTimeout(DWORD milliseconds) {
    std::lock_guard lock(storeMutex);
    busyTimeoutMs = milliseconds;
    if (connection.db != nullptr)
        ApplyBusyTimeout();
}

RegistryTransaction::RegistryTransaction(Kind kind) : lock_(storeMutex) {
    OpenConnection();
    Exec(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

RegistryTransaction::~RegistryTransaction() {
    if (!committed_ && connection.db != nullptr && !sqlite3_get_autocommit(connection.db)) {
        sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void RegistryTransaction::Commit() {
    Exec("COMMIT");
    committed_ = true;
}

RegistryKeyId RegistryTransaction::HiveKey(RegistryHive hive) const {
    return connection.hives[static_cast<size_t>(hive)];
}

bool RegistryTransaction::KeyExists(RegistryKeyId key) {
    return Statement("SELECT 1 FROM keys WHERE id = ?").Bind(key).Step();
}

std::optional<RegistryKeyId> RegistryTransaction::FindSubkey(RegistryKeyId parent,
                                                             std::u16string_view name) {
    return FindKey(parent, name);
}

RegistryKeyId RegistryTransaction::CreateSubkey(RegistryKeyId parent, std::u16string_view name) {
    return CreateKey(parent, name);
}

bool RegistryTransaction::HasSubkeys(RegistryKeyId key) {
    return Statement("SELECT 1 FROM keys WHERE parent = ? LIMIT 1").Bind(key).Step();
}

std::optional<std::u16string> RegistryTransaction::SubkeyNameAt(RegistryKeyId parent, DWORD index) {
    Statement find("SELECT name FROM keys WHERE parent = ? ORDER BY id LIMIT 1 OFFSET ?");
    find.Bind(parent).Bind(index);
    return find.Step() ? std::optional(find.Name(0)) : std::nullopt;
}

void RegistryTransaction::DeleteTree(RegistryKeyId key, bool keepKey) {
    const std::string tree(kTreeOf);
    const RegistryKeyId kept = keepKey ? key : kTop;
    // Hives are the keys at the top and the users' keys under HKEY_USERS.
    Statement hive(tree +
                   "SELECT 1 FROM keys WHERE id IN tree AND id <> ?2 AND parent IN (?3, ?4)");
    if (hive.Bind(key).Bind(kept).Bind(kTop).Bind(HiveKey(RegistryHive::Users)).Step()) {
        throw RegistryError(ERROR_ACCESS_DENIED);
    }
    Statement(tree + "DELETE FROM key_values WHERE key IN tree").Bind(key).Step();
    Statement(tree + "DELETE FROM keys WHERE id IN tree AND id <> ?2").Bind(key).Bind(kept).Step();
}

std::optional<RegistryValue> RegistryTransaction::FindValue(RegistryKeyId key,
                                                            std::u16string_view name) {
    Statement find("SELECT name, type, data FROM key_values WHERE key = ? AND folded = ?");
    find.Bind(key).Bind(Folded(name));
    return find.Step() ? std::optional(ValueOf(find)) : std::nullopt;
}

std::optional<RegistryValue> RegistryTransaction::ValueAt(RegistryKeyId key, DWORD index) {
    Statement find(
        "SELECT name, type, data FROM key_values WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?");
    find.Bind(key).Bind(index);
    return find.Step() ? std::optional(ValueOf(find)) : std::nullopt;
}

void RegistryTransaction::SetValue(RegistryKeyId key, std::u16string_view name, DWORD type,
                                   std::span<const BYTE> data) {
    Statement(
        "INSERT INTO key_values (key, name, folded, type, data) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, data = excluded.data")
        .Bind(key)
        .Bind(name)
        .Bind(Folded(name))
        .Bind(type)
        .Bind(data)
        .Step();
}

bool RegistryTransaction::DeleteValue(RegistryKeyId key, std::u16string_view name) {
    Statement("DELETE FROM key_values WHERE key = ? AND folded = ?")
        .Bind(key)
        .Bind(Folded(name))
        .Step();
    return sqlite3_changes(connection.db) > 0;
}

}  // namespace platform
