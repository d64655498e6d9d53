#include "registry/registry_store.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <sqlite3.h>

#include <platform_extensions.h>
#include <windows.h>

#include "paths/root_directory.h"
#include "service/session.h"

namespace platform {
namespace {

constexpr DWORD kDefaultBusyTimeoutMs = 10000;
constexpr const char* kFullSync = "PRAGMA synchronous = FULL";
// The parent of the hives.
constexpr RegistryKeyId kTop = 0;
// Deeper than the system allows: a chain of parents this long can only be a cycle.
constexpr int kMaxDepth = 1024;

// Names are the UTF-16 bytes as created; `folded` is their upper-case form, which lookups
// and uniqueness use. AUTOINCREMENT never gives a deleted row's id again, so a handle to a
// deleted key never reaches a later key of the same name, and value ids order values by
// creation.
constexpr const char* kSchema = R"(
    CREATE TABLE keys (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        parent INTEGER NOT NULL,
        name BLOB NOT NULL,
        folded BLOB NOT NULL,
        UNIQUE (parent, folded));
    CREATE TABLE key_values (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        key INTEGER NOT NULL,
        name BLOB NOT NULL,
        folded BLOB NOT NULL,
        type INTEGER NOT NULL,
        data BLOB NOT NULL,
        UNIQUE (key, folded));)";

// Enumeration walks a key's subkeys and values in id order; databases made without these
// indexes get them when opened.
constexpr const char* kOrderIndexes = R"(
    CREATE INDEX IF NOT EXISTS keys_in_order ON keys (parent, id);
    CREATE INDEX IF NOT EXISTS key_values_in_order ON key_values (key, id);)";

// The key and all keys below it, as the table `tree`; ?1 is the key. UNION ends even where
// damage made a cycle.
constexpr std::string_view kTreeOf = R"(
    WITH RECURSIVE tree (id) AS (
        SELECT ?1 UNION SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) )";

// The key's chain of parents up to the top (id 0), at most kMaxDepth long, as the table `up`.
constexpr std::string_view kParentsOf = R"(
    WITH RECURSIVE up (id, depth) AS (
        SELECT parent, 1 FROM keys WHERE id = ?1
        UNION ALL
        SELECT keys.parent, up.depth + 1 FROM keys JOIN up ON keys.id = up.id
        WHERE up.id <> 0 AND up.depth < ?2) )";

// Below every row id: where enumeration starts.
constexpr int64_t kBeforeFirstRow = std::numeric_limits<int64_t>::min();

// Where enumeration of an owner's subkeys or values stands: the id of the row handed out for
// `index`, valid while the database stays at `dataVersion`.
struct EnumerationCursor {
    DWORD index = 0;
    int64_t row = kBeforeFirstRow;
    unsigned dataVersion = 0;
};

// The cursors of the owners enumerated lately, so that enumerations of several keys can take
// turns (a key's subkeys, and each subkey's own) and each still go on from where it stands.
struct EnumerationCursors {
    static constexpr size_t kKept = 64;
    std::unordered_map<RegistryKeyId, EnumerationCursor> byOwner;
};

// Statements by their SQL text, looked up without copying the text.
struct SqlHash {
    using is_transparent = void;
    size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
};
using PreparedStatements = std::unordered_map<std::string, sqlite3_stmt*, SqlHash, std::equal_to<>>;

// Keys known to lead up to their hive while the database stays at `dataVersion`.
struct ReachableKeys {
    unsigned dataVersion = 0;
    std::unordered_set<RegistryKeyId> keys;
};

struct Connection {
    sqlite3* db = nullptr;
    pid_t owner = 0;
    std::filesystem::path path;
    RegistryKeyId machine = 0;
    RegistryKeyId users = 0;
    std::map<uid_t, RegistryKeyId> userHives;  // HKEY_USERS\<uid> of the users met so far
    PreparedStatements statements;             // prepared once
    EnumerationCursors subkeys;
    EnumerationCursors values;
    ReachableKeys reachable;
};

std::mutex storeMutex;
Connection connection;                        // guarded by storeMutex
uint64_t connectionsClosed = 0;               // guarded by storeMutex
DWORD busyTimeoutMs = kDefaultBusyTimeoutMs;  // guarded by storeMutex

LSTATUS StatusOf(int result, int systemError) {
    switch (result & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_BUSY;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our statements do not fit the file: not a registry database
            return ERROR_REGISTRY_CORRUPT;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        case SQLITE_IOERR:
            return systemError == ENOSPC || systemError == EDQUOT ? ERROR_DISK_FULL
                                                                  : ERROR_REGISTRY_IO_FAILED;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

void WriteDebugLine(const std::string& message) {
    const std::string line =
        "registry: database " + connection.path.string() + ": " + message + "\n";
    OutputDebugStringW(Utf8ToUtf16(line).c_str());
}

void ApplyBusyTimeout() {
    sqlite3_busy_timeout(connection.db, static_cast<int>(std::min<DWORD>(busyTimeoutMs, INT_MAX)));
}

void CloseConnection() {
    for (const auto& [sql, statement] : connection.statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(connection.db);
    connection = {};
    ++connectionsClosed;
}

// Reports a failed SQLite call with one line of debug output and throws its status. A
// database that cannot be used as it is gets closed, so that the next call opens it afresh.
[[noreturn]] void Fail(int result) {
    const int systemError = connection.db != nullptr ? sqlite3_system_errno(connection.db) : 0;
    const LSTATUS status = StatusOf(result, systemError);
    WriteDebugLine(connection.db != nullptr ? sqlite3_errmsg(connection.db)
                                            : sqlite3_errstr(result));
    if (status != ERROR_BUSY)
        CloseConnection();
    throw RegistryError(status);
}

// Damage that SQLite cannot see: the file holds a database, but not a whole registry.
[[noreturn]] void FailAsDamaged(const std::string& what) {
    WriteDebugLine(what);
    CloseConnection();
    throw RegistryError(ERROR_REGISTRY_CORRUPT);
}

void Exec(const char* sql) {
    const int result = sqlite3_exec(connection.db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        Fail(result);
}

// Damage of one key: the key cannot be used, the rest of the registry can.
[[noreturn]] void ReportDamagedKey(std::u16string_view name, const std::string& what) {
    WriteDebugLine("key \"" + Utf16ToUtf8(name) + "\" " + what);
    throw RegistryError(ERROR_REGISTRY_CORRUPT);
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

// The connection's statement for `sql`, prepared on its first use.
sqlite3_stmt* Prepared(std::string_view sql) {
    auto found = connection.statements.find(sql);
    if (found == connection.statements.end())
        found = connection.statements.emplace(std::string(sql), nullptr).first;
    sqlite3_stmt*& statement = found->second;
    if (statement == nullptr) {
        const int result =
            sqlite3_prepare_v3(connection.db, sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (result != SQLITE_OK)
            Fail(result);
    }
    return statement;
}

// One use of the connection's prepared statement for a SQL text, with parameters bound in
// order; a SQL text has one use at a time.
class Statement {
public:
    explicit Statement(std::string_view sql)
        : statement_(Prepared(sql)), connection_(connectionsClosed) {}
    ~Statement() {
        if (connection_ == connectionsClosed)
            sqlite3_reset(statement_);
    }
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

    // Makes the statement ready to run again with new parameters.
    void Restart() {
        sqlite3_reset(statement_);
        bound_ = 0;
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

    sqlite3_stmt* statement_;
    uint64_t connection_;  // the statement is finalized once this connection closes
    int bound_ = 0;
};

// Changes whenever the database changes, through this connection or any other.
unsigned DataVersion() {
    unsigned version = 0;
    sqlite3_file_control(connection.db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

// Steps `rows` to the owner's row at `index` in id order. The statement's parameters are the
// owner, the id to start after and the rows to skip, and its first column is the id. The
// index after the cursor's goes on from the cursor's row, unless the database changed since;
// any other index counts from the first row.
bool Seek(EnumerationCursors& cursors, Statement& rows, RegistryKeyId owner, DWORD index) {
    const auto kept = cursors.byOwner.find(owner);
    const bool continues = kept != cursors.byOwner.end() && index == kept->second.index + 1;
    const bool found = rows.Bind(owner)
                           .Bind(continues ? kept->second.row : kBeforeFirstRow)
                           .Bind(continues ? 0 : index)
                           .Step();
    if (continues && DataVersion() != kept->second.dataVersion) {
        cursors.byOwner.erase(kept);
        rows.Restart();
        return Seek(cursors, rows, owner, index);
    }
    if (!found) {
        cursors.byOwner.erase(owner);
        return false;
    }
    if (kept == cursors.byOwner.end() && cursors.byOwner.size() >= EnumerationCursors::kKept)
        cursors.byOwner.clear();
    cursors.byOwner[owner] = {index, rows.Integer(0), DataVersion()};
    return true;
}

// A write through this connection changes the data version only once committed: until then
// it forgets the enumeration positions and checked chains itself.
void ForgetPositions() {
    connection.subkeys = {};
    connection.values = {};
    connection.reachable = {};
}

std::optional<RegistryKeyId> FindKey(RegistryKeyId parent, std::u16string_view name) {
    Statement find("SELECT id FROM keys WHERE parent = ? AND folded = ?");
    find.Bind(parent).Bind(Folded(name));
    return find.Step() ? std::optional(find.Integer(0)) : std::nullopt;
}

RegistryKeyId CreateKey(RegistryKeyId parent, std::u16string_view name) {
    ForgetPositions();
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

void OpenHives() {
    connection.machine = FindOrCreateKey(kTop, u"HKEY_LOCAL_MACHINE");
    connection.users = FindOrCreateKey(kTop, u"HKEY_USERS");
}

// A user's hive is made the first time the user is met, in a transaction of its own.
void EnsureUserHive(uid_t user) {
    if (connection.userHives.contains(user))
        return;
    Exec("BEGIN IMMEDIATE");
    try {
        const RegistryKeyId hive =
            FindOrCreateKey(connection.users, Utf8ToUtf16(std::to_string(user)));
        Exec("COMMIT");
        connection.userHives[user] = hive;
    } catch (const RegistryError&) {
        if (connection.db != nullptr && !sqlite3_get_autocommit(connection.db))
            sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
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

[[noreturn]] void FailWithErrno(const std::string& what) {
    const int error = errno;
    WriteDebugLine(what + ": " + std::strerror(error));
    CloseConnection();
    const bool full = error == ENOSPC || error == EDQUOT;
    const bool denied = error == EACCES || error == EPERM;
    throw RegistryError(full     ? ERROR_DISK_FULL
                        : denied ? ERROR_ACCESS_DENIED
                                 : ERROR_REGISTRY_IO_FAILED);
}

void OpenFile(const std::filesystem::path& path, int flags) {
    connection.path = path;
    const int result = sqlite3_open_v2(path.c_str(), &connection.db, flags, nullptr);
    if (result != SQLITE_OK)
        Fail(result);
    sqlite3_extended_result_codes(connection.db, 1);
    ApplyBusyTimeout();
}

// A new registry is made whole under a temporary name (private to the user) and only then
// linked into place, so that a file of the registry's name without its tables can only be
// damage. When another process links its new registry first, that one is used.
void CreateDatabase(const std::filesystem::path& path) {
    connection.path = path;
    if (!EnsureRootDirectory())
        FailWithErrno("cannot create the root directory");
    std::string temporary = path.string() + ".new-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        FailWithErrno("cannot create " + temporary);
    close(fd);
    try {
        OpenFile(temporary, SQLITE_OPEN_READWRITE);
        Exec("BEGIN IMMEDIATE");
        Exec(kSchema);
        FindOrCreateKey(kTop, u"HKEY_LOCAL_MACHINE");
        FindOrCreateKey(kTop, u"HKEY_USERS");
        Exec("COMMIT");
        CloseConnection();
    } catch (const RegistryError&) {
        unlink(temporary.c_str());
        throw;
    }
    connection.path = path;
    const bool linked = link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST;
    unlink(temporary.c_str());
    if (!linked)
        FailWithErrno("cannot create " + path.string());
}

void CheckTables() {
    Statement tables(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', "
        "'key_values')");
    if (!tables.Step() || tables.Integer(0) != 2)
        FailAsDamaged("the file holds no registry (its tables are missing)");
}

// Opens the database on first use in this process, making a new one when there is none.
void OpenConnection() {
    if (connection.owner != service::ThisProcess().pid) {
        connection = {};  // inherited by a child made without the fork handlers: not ours
    }
    if (connection.db != nullptr)
        return;
    RegisterForkHandlers();
    const std::filesystem::path path = RegistryDatabasePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        CreateDatabase(path);
    connection.owner = service::ThisProcess().pid;
    try {
        OpenFile(path, SQLITE_OPEN_READWRITE);
        CheckTables();
        UseWriteAheadLog();
        Exec(kFullSync);
        Exec("BEGIN IMMEDIATE");
        Exec(kOrderIndexes);
        OpenHives();
        Exec("COMMIT");
    } catch (const RegistryError&) {
        CloseConnection();
        throw;
    }
}

// A row of (id, name, type, data).
RegistryValue ValueOf(const Statement& row) {
    return {row.Name(1), static_cast<DWORD>(row.Integer(2)), row.Bytes(3)};
}

// Whether the key's chain of parents ends at the top, as it does unless damage made a cycle.
bool ReachesTheTop(RegistryKeyId key) {
    ReachableKeys& known = connection.reachable;
    if (const unsigned version = DataVersion(); version != known.dataVersion)
        known = {version, {}};
    if (known.keys.contains(key))
        return true;
    Statement top(std::string(kParentsOf) + "SELECT 1 FROM up WHERE id = 0");
    if (!top.Bind(key).Bind(kMaxDepth).Step())
        return false;
    known.keys.insert(key);
    return true;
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

RegistryTransaction::RegistryTransaction(Kind kind, uid_t user) : lock_(storeMutex), user_(user) {
    OpenConnection();
    EnsureUserHive(user);
    rollback_ = Prepared("ROLLBACK");
    connection_ = connectionsClosed;
    if (kind == Kind::UnsyncedWrite) {
        sqlite3_stmt* restore = Prepared(kFullSync);
        Statement("PRAGMA synchronous = NORMAL").Step();
        restoreSync_ = restore;
    }
    try {
        Statement(kind == Kind::Read ? "BEGIN" : "BEGIN IMMEDIATE").Step();
    } catch (const RegistryError&) {
        RestoreSync();
        throw;
    }
}

RegistryTransaction::~RegistryTransaction() {
    if (connection_ != connectionsClosed)
        return;
    if (!committed_ && !sqlite3_get_autocommit(connection.db)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    RestoreSync();
}

// A connection that cannot sync its commits again is closed: the next one does.
void RegistryTransaction::RestoreSync() noexcept {
    if (restoreSync_ == nullptr || connection_ != connectionsClosed)
        return;
    const int restored = sqlite3_step(restoreSync_);
    sqlite3_reset(restoreSync_);
    restoreSync_ = nullptr;
    if (restored != SQLITE_DONE && restored != SQLITE_ROW)
        CloseConnection();
}

void RegistryTransaction::Commit() {
    Statement("COMMIT").Step();
    committed_ = true;
}

RegistryKeyId RegistryTransaction::HiveKey(RegistryHive hive) const {
    switch (hive) {
        case RegistryHive::LocalMachine:
            return connection.machine;
        case RegistryHive::Users:
            return connection.users;
        default:
            return connection.userHives.at(user_);
    }
}

bool RegistryTransaction::KeyExists(RegistryKeyId key) {
    Statement find("SELECT name FROM keys WHERE id = ?");
    if (!find.Bind(key).Step())
        return false;
    if (!ReachesTheTop(key))
        ReportDamagedKey(find.Name(0), "is not reached from its hive: its parents form a cycle");
    return true;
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

std::optional<Subkey> RegistryTransaction::SubkeyAt(RegistryKeyId parent, DWORD index) {
    Statement find(
        "SELECT id, name, folded FROM keys WHERE parent = ? AND id > ? ORDER BY id LIMIT 1 "
        "OFFSET ?");
    if (!Seek(connection.subkeys, find, parent, index))
        return std::nullopt;
    Subkey subkey{find.Integer(0), find.Name(1), false};
    subkey.damaged = find.Name(2) != Folded(subkey.name);
    if (subkey.damaged)
        WriteDebugLine("key \"" + Utf16ToUtf8(subkey.name) + "\" has a damaged lookup name");
    return subkey;
}

void RegistryTransaction::DeleteTree(RegistryKeyId key, bool keepKey) {
    ForgetPositions();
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
    Statement find("SELECT id, name, type, data FROM key_values WHERE key = ? AND folded = ?");
    find.Bind(key).Bind(Folded(name));
    return find.Step() ? std::optional(ValueOf(find)) : std::nullopt;
}

std::optional<RegistryValue> RegistryTransaction::ValueAt(RegistryKeyId key, DWORD index) {
    Statement find(
        "SELECT id, name, type, data FROM key_values WHERE key = ? AND id > ? ORDER BY id "
        "LIMIT 1 OFFSET ?");
    return Seek(connection.values, find, key, index) ? std::optional(ValueOf(find)) : std::nullopt;
}

void RegistryTransaction::SetValue(RegistryKeyId key, std::u16string_view name, DWORD type,
                                   std::span<const BYTE> data) {
    ForgetPositions();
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
    ForgetPositions();
    Statement("DELETE FROM key_values WHERE key = ? AND folded = ?")
        .Bind(key)
        .Bind(Folded(name))
        .Step();
    return sqlite3_changes(connection.db) > 0;
}

}  // namespace platform
