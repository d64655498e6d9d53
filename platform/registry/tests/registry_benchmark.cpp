// What registry calls cost against SQLite itself doing the same work on the same database with
// statements prepared once: reading a value, enumerating a key's values (at 1,000 to 8,000
// values, where the time should grow with the count) and writing a value (one transaction,
// the same journal and sync).
#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <platform_extensions.h>
#include <windows.h>

#include "benchmark_ratio.h"
#include "name_at.h"
#include "registry/registry_store.h"
#include "temp_root.h"

namespace {

using testing_support::Compare;
using testing_support::Measure;

constexpr int kValueCounts[] = {1000, 2000, 4000, 8000};
constexpr int kSubkeyCounts[] = {250, 500, 1000, 2000};

HKEY CreateKey(const std::u16string& path) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    return key;
}

std::u16string ValueName(int index) {
    return platform::Utf8ToUtf16("Value " + std::to_string(index));
}

// A name's lookup form as the registry stores it: its UTF-16 bytes in upper case.
std::u16string Folded(std::u16string name) {
    for (char16_t& c : name)
        c = towupper(c);
    return name;
}

void BindName(sqlite3_stmt* statement, int index, const std::u16string& name) {
    sqlite3_bind_blob(statement, index, name.data(), static_cast<int>(name.size() * 2),
                      SQLITE_TRANSIENT);
}

// The registry's database through a connection of its own, as the registry opens it.
class RawDatabase {
public:
    RawDatabase() {
        RegCloseKey(CreateKey(u"Software"));  // the registry makes its database first
        sqlite3_open(platform::RegistryDatabasePath().c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    ~RawDatabase() {
        for (sqlite3_stmt* statement : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        statements_.push_back(statement);
        return statement;
    }

    // The key of that name; the benchmark's key names are unique.
    sqlite3_int64 KeyId(const std::u16string& name) {
        sqlite3_stmt* key = Prepare("SELECT id FROM keys WHERE folded = ?");
        BindName(key, 1, Folded(name));
        sqlite3_step(key);
        const sqlite3_int64 id = sqlite3_column_int64(key, 0);
        sqlite3_reset(key);  // ends its read transaction, which would spare the others theirs
        return id;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

void QueryThroughRegistry(benchmark::State& state) {
    const HKEY key = CreateKey(u"Software\\Query");
    const DWORD stored = 7;
    RegSetValueExW(key, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), 4);
    for (auto _ : state) {
        DWORD type = 0;
        DWORD value = 0;
        DWORD size = sizeof(value);
        if (RegQueryValueExW(key, u"Value", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS) {
            state.SkipWithError("the value was not read");
        }
        benchmark::DoNotOptimize(value);
    }
    RegCloseKey(key);
}

void QueryThroughSqlite(benchmark::State& state) {
    RawDatabase database;
    const HKEY key = CreateKey(u"Software\\Query");
    const DWORD stored = 7;
    RegSetValueExW(key, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), 4);
    sqlite3_stmt* query =
        database.Prepare("SELECT type, data FROM key_values WHERE key = ? AND folded = ?");
    const sqlite3_int64 keyId = database.KeyId(u"Query");
    for (auto _ : state) {
        sqlite3_bind_int64(query, 1, keyId);
        BindName(query, 2, Folded(u"Value"));
        if (sqlite3_step(query) != SQLITE_ROW)
            state.SkipWithError("the value was not read");
        DWORD value = 0;
        std::memcpy(&value, sqlite3_column_blob(query, 1), sizeof(value));
        benchmark::DoNotOptimize(sqlite3_column_int64(query, 0) + value);
        sqlite3_reset(query);
    }
    RegCloseKey(key);
}

std::u16string EnumerationKey(int count) {
    return platform::Utf8ToUtf16("Enumerate " + std::to_string(count));
}

HKEY KeyWithValues(int count) {
    const HKEY key = CreateKey(u"Software\\" + EnumerationKey(count));
    for (int index = 0; index < count; ++index) {
        const DWORD data = static_cast<DWORD>(index);
        RegSetValueExW(key, ValueName(index).c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&data), sizeof(data));
    }
    return key;
}

void EnumerateThroughRegistry(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const HKEY key = KeyWithValues(count);
    for (auto _ : state) {
        int found = 0;
        for (;; ++found) {
            WCHAR name[32];
            DWORD chars = 32;
            DWORD type = 0;
            DWORD data = 0;
            DWORD size = sizeof(data);
            if (RegEnumValueW(key, static_cast<DWORD>(found), name, &chars, nullptr, &type,
                              reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS) {
                break;
            }
        }
        if (found != count)
            state.SkipWithError("not every value was enumerated");
    }
    state.SetComplexityN(count);
    RegCloseKey(key);
}

void EnumerateThroughSqlite(benchmark::State& state) {
    RawDatabase database;
    const auto count = static_cast<int>(state.range(0));
    const HKEY key = KeyWithValues(count);
    sqlite3_stmt* values =
        database.Prepare("SELECT name, type, data FROM key_values WHERE key = ? ORDER BY id");
    const sqlite3_int64 keyId = database.KeyId(EnumerationKey(count));
    for (auto _ : state) {
        sqlite3_bind_int64(values, 1, keyId);
        int found = 0;
        for (; sqlite3_step(values) == SQLITE_ROW; ++found) {
            benchmark::DoNotOptimize(sqlite3_column_blob(values, 0));
            benchmark::DoNotOptimize(sqlite3_column_blob(values, 2));
        }
        sqlite3_reset(values);
        if (found != count)
            state.SkipWithError("not every value was enumerated");
    }
    state.SetComplexityN(count);
    RegCloseKey(key);
}

HKEY CreateSubkey(HKEY parent, const std::u16string& name) {
    HKEY key = nullptr;
    RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

// A key with `count` subkeys, each holding two values and a subkey of its own.
HKEY KeyWithSubkeys(int count) {
    const HKEY top = CreateKey(u"Software\\Nested " + platform::Utf8ToUtf16(std::to_string(count)));
    for (int index = 0; index < count; ++index) {
        const HKEY child = CreateSubkey(top, ValueName(index));
        RegCloseKey(CreateSubkey(child, u"Leaf"));
        for (const DWORD data : {1u, 2u}) {
            RegSetValueExW(child, ValueName(static_cast<int>(data)).c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&data), sizeof(data));
        }
        RegCloseKey(child);
    }
    return top;
}

// How many values and subkeys the key has, enumerated one index after the other.
int EnumerateOneKey(HKEY key) {
    int found = 0;
    for (const bool subkeys : {false, true}) {
        for (DWORD index = 0; !NameAt(key, index, subkeys).empty(); ++index)
            ++found;
    }
    return found;
}

// Enumerates the key's subkeys and, for each, its values and subkeys, as a walk of a tree
// does: the enumerations of different keys take turns.
void EnumerateNested(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const HKEY top = KeyWithSubkeys(count);
    for (auto _ : state) {
        DWORD children = 0;
        for (std::u16string name; !(name = NameAt(top, children, true)).empty(); ++children) {
            HKEY child = nullptr;
            RegOpenKeyExW(top, name.c_str(), 0, KEY_READ, &child);
            if (EnumerateOneKey(child) != 3)
                state.SkipWithError("a subkey was not enumerated whole");
            RegCloseKey(child);
        }
        if (children != static_cast<DWORD>(count))
            state.SkipWithError("not every subkey was enumerated");
    }
    state.SetComplexityN(count);
    RegCloseKey(top);
}

void SetThroughRegistry(benchmark::State& state) {
    const HKEY key = CreateKey(u"Software\\Set");
    DWORD data = 0;
    for (auto _ : state) {
        ++data;
        if (RegSetValueExW(key, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                           sizeof(data)) != ERROR_SUCCESS) {
            state.SkipWithError("the value was not written");
        }
    }
    RegCloseKey(key);
}

void SetThroughSqlite(benchmark::State& state) {
    RawDatabase database;
    const HKEY key = CreateKey(u"Software\\Set");
    sqlite3_stmt* begin = database.Prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* set = database.Prepare(
        "INSERT INTO key_values (key, name, folded, type, data) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    sqlite3_stmt* commit = database.Prepare("COMMIT");
    const sqlite3_int64 keyId = database.KeyId(u"Set");
    DWORD data = 0;
    for (auto _ : state) {
        ++data;
        sqlite3_step(begin);
        sqlite3_bind_int64(set, 1, keyId);
        BindName(set, 2, u"Value");
        BindName(set, 3, Folded(u"Value"));
        sqlite3_bind_int64(set, 4, REG_DWORD);
        sqlite3_bind_blob(set, 5, &data, sizeof(data), SQLITE_TRANSIENT);
        const bool written =
            sqlite3_step(set) == SQLITE_DONE && sqlite3_step(commit) == SQLITE_DONE;
        for (sqlite3_stmt* statement : {begin, set, commit})
            sqlite3_reset(statement);
        if (!written)
            state.SkipWithError("the value was not written");
    }
    RegCloseKey(key);
}

void RegisterBenchmarks() {
    Measure("RegQueryValueExW", QueryThroughRegistry);
    Measure("query_sqlite", QueryThroughSqlite);
    Compare("RegQueryValueExW", "RegQueryValueExW", "query_sqlite");

    Measure("RegSetValueExW", SetThroughRegistry);
    Measure("set_sqlite", SetThroughSqlite);
    Compare("RegSetValueExW", "RegSetValueExW", "set_sqlite");

    benchmark::internal::Benchmark* layer = Measure("RegEnumValueW", EnumerateThroughRegistry);
    benchmark::internal::Benchmark* sqlite = Measure("enumerate_sqlite", EnumerateThroughSqlite);
    for (const int count : kValueCounts) {
        const std::string number = std::to_string(count);
        layer->Arg(count);
        sqlite->Arg(count);
        Compare("RegEnumValueW, " + number + " values", "RegEnumValueW/" + number,
                "enumerate_sqlite/" + number);
    }
    for (benchmark::internal::Benchmark* enumeration : {layer, sqlite})
        enumeration->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    // Linear enumeration doubles its time with the count.
    for (size_t step = 1; step < std::size(kValueCounts); ++step) {
        const std::string larger = std::to_string(kValueCounts[step]);
        const std::string smaller = std::to_string(kValueCounts[step - 1]);
        Compare("RegEnumValueW growth, " + larger + " / " + smaller + " values",
                "RegEnumValueW/" + larger, "RegEnumValueW/" + smaller);
    }

    benchmark::internal::Benchmark* nested = Measure("nested enumeration", EnumerateNested);
    for (const int count : kSubkeyCounts)
        nested->Arg(count);
    nested->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    for (size_t step = 1; step < std::size(kSubkeyCounts); ++step) {
        const std::string larger = std::to_string(kSubkeyCounts[step]);
        const std::string smaller = std::to_string(kSubkeyCounts[step - 1]);
        Compare("nested enumeration growth, " + larger + " / " + smaller + " subkeys",
                "nested enumeration/" + larger, "nested enumeration/" + smaller);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::TestRoot();
    RegisterBenchmarks();
    return testing_support::RunMeasurements(argc, argv);
}
