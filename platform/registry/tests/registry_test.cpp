/*
 * Tests a Win32-style registry API whose data lives in an SQLite database file at
 * RegistryDatabasePath. The tests cover name case folding, byte-exact values, size reporting,
 * status codes, access rights, enumeration order and indexes, deletion, hives, ANSI conversion,
 * concurrent and killed writer processes, damaged files and lock contention. Small helpers wrap
 * the API: SetValue and QueryValue move whole Value records, EnumeratedNames gathers Names, and
 * ExpectStatuses checks tables of calls. DebugLines captures the debug output that error paths
 * write, and OtherConnection opens a second SQLite connection that edits or locks the file the way
 * another program would. Child processes from StartChild report their result through their exit
 * code.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "child_process.h"
#include "name_at.h"
#include "registry/registry_store.h"

namespace {

using platform::RegistryDatabasePath;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;
using ::testing::HasSubstr;
using testing_support::ExitCodeOf;
using testing_support::StartChild;
using Bytes = std::vector<BYTE>;
using Names = std::vector<std::u16string>;

// 1 << 18 is 262144 bytes, the buffer QueryValue offers; it is larger than the 200000-byte "Large"
// value written in the byte-exact test.
constexpr DWORD kLargestValue = 1 << 18;
// Key path created under both HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER by the tests below; the
// hive test expects the HKEY_CURRENT_USER copy not to show up under HKEY_LOCAL_MACHINE.
const std::u16string kCompanyKey = u"SOFTWARE\\Corvanta Ltd.";

// The raw UTF-16 code units in memory order, with a terminator only if the view includes one;
// u"Ready" gives 10 bytes, and a view of 6 chars gives 12.
Bytes BytesOf(std::u16string_view text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return {bytes, bytes + text.size() * sizeof(char16_t)};
}

// The narrow bytes exactly as given, with no terminator appended unless the view contains one.
Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A registry type plus its data bytes; the defaulted == lets tests compare type and bytes in one
// EXPECT_EQ.
struct Value {
    DWORD type = REG_NONE;
    Bytes data;
    bool operator==(const Value&) const = default;
};

// Lets gtest print a Value in failure messages as its type number and byte list.
void PrintTo(const Value& value, std::ostream* out) {
    *out << "type " << value.type << " with " << ::testing::PrintToString(value.data);
}

// A 4-byte little-endian REG_DWORD holding only a low byte, e.g. Dword(5) is {5, 0, 0, 0}.
Value Dword(BYTE low) {
    return {REG_DWORD, {low, 0, 0, 0}};
}

// Creates the key or opens it if it exists. A failure is recorded as a non-fatal expectation and
// nullptr is returned, so the calling test goes on. The handle is never closed here.
HKEY CreateKey(HKEY parent, const std::u16string& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << Utf16ToUtf8(path);
    return key;
}

// Opens an existing key with the given rights; as in CreateKey, a failure only marks the test
// failed and returns nullptr.
HKEY OpenKey(HKEY parent, const std::u16string& path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, path.c_str(), 0, access, &key), ERROR_SUCCESS)
        << Utf16ToUtf8(path);
    return key;
}

// Passes exactly value.data.size() bytes, so an empty Bytes stores zero-length data of the given
// type.
LSTATUS SetValue(HKEY key, const std::u16string& name, const Value& value) {
    return RegSetValueExW(key, name.c_str(), 0, value.type, value.data.data(),
                          static_cast<DWORD>(value.data.size()));
}

// Offers a full kLargestValue buffer, then trims it to the size reported. On failure the data
// becomes empty, so a failed read can never equal a stored non-empty value.
LSTATUS QueryValue(HKEY key, const std::u16string& name, Value& value) {
    value.data.assign(kLargestValue, 0);
    DWORD size = kLargestValue;
    const LSTATUS status =
        RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    value.data.resize(status == ERROR_SUCCESS ? size : 0);
    return status;
}

// The names that an enumeration gives for index 0, 1, ... up to ERROR_NO_MORE_ITEMS.
template <typename Enumerate>
Names EnumeratedNames(const Enumerate& enumerate) {
    Names names;
    for (DWORD index = 0;; ++index) {
        // Every enumerated name in these tests fits in 256 WCHARs; chars is reset on each pass
        // because the call overwrites it with the length it copied.
        WCHAR name[256];
        DWORD chars = 256;
        const LSTATUS status = enumerate(index, name, &chars);
        // Any status other than success ends the walk. Anything other than ERROR_NO_MORE_ITEMS is
        // reported as a failure, but the names gathered so far are still returned.
        if (status != ERROR_SUCCESS) {
            EXPECT_EQ(status, ERROR_NO_MORE_ITEMS);
            return names;
        }
        // chars now holds the name's length without its terminator, so the name is copied without
        // a trailing NUL.
        names.emplace_back(name, chars);
    }
}

// Value names of the key in enumeration order, with type and data left unrequested.
Names ValueNames(HKEY key) {
    return EnumeratedNames([key](DWORD index, WCHAR* name, DWORD* chars) {
        return RegEnumValueW(key, index, name, chars, nullptr, nullptr, nullptr, nullptr);
    });
}

// Subkey names of the key in enumeration order.
Names SubkeyNames(HKEY key) {
    return EnumeratedNames([key](DWORD index, WCHAR* name, DWORD* chars) {
        return RegEnumKeyExW(key, index, name, chars, nullptr, nullptr, nullptr, nullptr);
    });
}

// One labelled API call and the status it should return; what is printed when the status differs.
struct Call {
    const char* what;
    std::function<LSTATUS()> run;
    LSTATUS expected;
};

// Runs the calls in list order, so later calls see what earlier ones did, such as a handle closed
// by an earlier entry.
void ExpectStatuses(std::initializer_list<Call> calls) {
    for (const Call& call : calls)
        EXPECT_EQ(call.run(), call.expected) << call.what;
}

// The debug output written while it exists.
class DebugLines {
public:
    // Sends each debug output text, converted to UTF-8, into lines_. The sink captures this, so
    // the object must stay where it is while installed.
    DebugLines() {
        platform::SetDebugOutputSink(
            [this](const std::u16string& text) { lines_.push_back(Utf16ToUtf8(text)); });
    }
    // Removing the sink on destruction keeps later output from reaching a destroyed object.
    ~DebugLines() { platform::SetDebugOutputSink(nullptr); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// A connection of its own to the registry file, as another program would hold it.
class OtherConnection {
public:
    // A separate SQLite handle on the registry's file, independent of any connection the registry
    // code holds in this process.
    OtherConnection() { sqlite3_open(RegistryDatabasePath().c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    // Returns the SQLite result code, SQLITE_OK on success; rows are discarded.
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // The first column of the statement's first row.
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        std::string text;
        // A statement with no row leaves text empty, so an empty string also means "no result".
        if (sqlite3_step(statement) == SQLITE_ROW) {
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Finalizing releases the statement whether or not a row came back.
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* db_ = nullptr;
};

// Case-insensitive matching must hold for Latin, accented, Greek and Cyrillic letters. Folding
// must not expand characters or strip accents: ß does not match "ss", and "Cafe" does not match
// "Café".
TEST(RegistryNameTest, NamesMatchIgnoringCaseAndKeepTheSpellingTheyWereCreatedWith) {
    struct Case {
        std::u16string first;
        std::u16string second;
        bool same;
    };
    // same tells whether the second spelling must reach the first spelling's key and value.
    const Case cases[] = {
        {u"Corvanta Ltd.", u"CORVANTA ltd.", true},
        {u"Ärger Öl", u"äRGER öL", true},
        {u"Σίσυφος", u"ΣΊΣΥΦΟΣ", true},
        {u"Привет", u"пРИВЕТ", true},
        {u"Straße", u"Strasse", false},
        {u"Cafe", u"Café", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.first + u" / " + c.second));
        // Each case gets its own parent under SOFTWARE, so names from earlier cases cannot affect
        // the enumeration checks.
        const HKEY parent = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\" + c.first);
        CreateKey(parent, c.first);
        DWORD disposition = 0;
        HKEY second = nullptr;
        // The disposition shows whether the second create opened the first key or made a new one.
        ASSERT_EQ(RegCreateKeyExW(parent, c.second.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &second, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, c.same ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY);
        // When the spellings match, one entry remains and it keeps the spelling it was created
        // with.
        const Names names = c.same ? Names{c.first} : Names{c.first, c.second};
        EXPECT_EQ(SubkeyNames(parent), names);

        // When the names match, the second SetValue overwrites this one, so the read gives 2;
        // otherwise there are two values and the first keeps 1.
        ASSERT_EQ(SetValue(parent, c.first, Dword(1)), ERROR_SUCCESS);
        ASSERT_EQ(SetValue(parent, c.second, Dword(2)), ERROR_SUCCESS);
        EXPECT_EQ(ValueNames(parent), names);
        Value value;
        EXPECT_EQ(QueryValue(parent, c.first, value), ERROR_SUCCESS);
        EXPECT_EQ(value, Dword(c.same ? 2 : 1));
    }
}

TEST(RegistryValueTest, ValuesReadBackByteExactInThisAndAnotherProcess) {
    // All 256 byte values 0..255, so no byte is altered or treated as special.
    Bytes everyByte(256);
    for (size_t i = 0; i < everyByte.size(); ++i)
        everyByte[i] = static_cast<BYTE>(i);
    // 200000 patterned bytes; the i / 256 term keeps the pattern from repeating every 256 bytes.
    Bytes large(200000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<BYTE>(i * 7 + i / 256);
    // Edge cases for the store: REG_SZ with and without a terminator, odd byte counts, an unnamed
    // default value, zero-length data, and a large blob. Each must come back unchanged, with no
    // terminator added.
    const std::vector<std::pair<std::u16string, Value>> values = {
        {u"Text without terminator", {REG_SZ, BytesOf(u"Ready")}},
        {u"Text with terminator", {REG_SZ, BytesOf(std::u16string_view(u"Ready", 6))}},
        {u"Odd-length text", {REG_SZ, {'A', 0, 'B'}}},
        {u"List", {REG_MULTI_SZ, BytesOf(std::u16string_view(u"a\0bc\0\0", 6))}},
        {u"", {REG_EXPAND_SZ, BytesOf(u"%TEMP%")}},
        {u"Empty", {REG_BINARY, {}}},
        {u"Empty text", {REG_SZ, {}}},
        {u"Every byte", {REG_BINARY, everyByte}},
        {u"Number", {REG_DWORD, {0x78, 0x56, 0x34, 0x12}}},
        {u"Large", {REG_BINARY, large}},
    };
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey);
    for (const auto& [name, value] : values)
        ASSERT_EQ(SetValue(key, name, value), ERROR_SUCCESS);

    for (const auto& [name, value] : values) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        // The buffer is one byte larger than the value and filled with 0xCC. If the last byte is
        // still 0xCC afterwards, the query wrote nothing beyond the value's own size, for example
        // no added terminator.
        Bytes buffer(value.data.size() + 1, 0xCC);
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, buffer.data(), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ((Value{type, Bytes(buffer.begin(), buffer.begin() + size)}), value);
        EXPECT_EQ(buffer.back(), 0xCC) << "written past the value";
    }
    // The child opens the key read-only and returns 1 on the first missing or different value, so
    // exit code 0 means another process read every value exactly.
    const pid_t reader = StartChild([&] {
        const HKEY again = OpenKey(HKEY_LOCAL_MACHINE, kCompanyKey, KEY_READ);
        for (const auto& [name, value] : values) {
            Value read;
            if (QueryValue(again, name, read) != ERROR_SUCCESS || read != value)
                return 1;
        }
        return 0;
    });
    EXPECT_EQ(ExitCodeOf(reader), 0);
}

TEST(RegistryValueTest, SizeQueriesAndShortBuffersReportTheSizeNeeded) {
    const HKEY key = CreateKey(HKEY_CURRENT_USER, kCompanyKey);
    ASSERT_EQ(SetValue(key, u"Status", {REG_SZ, BytesOf(u"Ready")}), ERROR_SUCCESS);
    CreateKey(key, u"Lang");

    DWORD type = REG_NONE;
    DWORD size = 0;
    // A null data pointer with a size pointer asks only for the type and the size.
    EXPECT_EQ(RegQueryValueExW(key, u"Status", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // 10 bytes is the 5 UTF-16 chars of "Ready"; no terminator was stored, and none is counted.
    EXPECT_EQ(size, 10u);
    Bytes buffer(9);
    type = REG_NONE;
    // A buffer one byte short, 9 bytes, must fail with ERROR_MORE_DATA, still report the type, and
    // set size to the 10 bytes needed.
    size = 9;
    EXPECT_EQ(RegQueryValueExW(key, u"Status", nullptr, &type, buffer.data(), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 10u);

    WCHAR name[8];
    DWORD chars = 6;  // "Status" without room for its terminator
    EXPECT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    // Here the name fits (6 chars plus terminator), but the 9-byte data buffer is short. The call
    // fails with ERROR_MORE_DATA, yet it still fills the name and reports the data size.
    chars = 7;
    size = 9;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, &type, buffer.data(), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(std::u16string(name, chars), u"Status");
    EXPECT_EQ(size, 10u);

    chars = 4;  // "Lang" without room for its terminator
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    // 5 leaves room for "Lang" and its terminator, so the same call now succeeds.
    chars = 5;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, chars), u"Lang");
}

TEST(RegistryStatusTest, MissingKeysAndValuesAndBadHandlesGiveTheirCodes) {
    const HKEY key = CreateKey(HKEY_CURRENT_USER, kCompanyKey);
    const HKEY closed = CreateKey(key, u"Closed");
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // A handle value the registry never handed out, used to check how an unknown handle is
    // rejected.
    const HKEY madeUp = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654321));
    // opened starts at a non-null value, so the check at the end shows that failed opens write
    // nullptr into it.
    HKEY opened = madeUp;
    BYTE data[4];
    DWORD size = 0;
    WCHAR name[16];
    DWORD chars = 16;
    // The key holds only the subkey "Closed" and, as these entries expect, no values, so value
    // index 0 and subkey index 1 are past the end. The double close relies on the handle having
    // been closed earlier in the test.
    ExpectStatuses({
        {"open a missing key", [&] { return RegOpenKeyExW(key, u"Missing", 0, KEY_READ, &opened); },
         ERROR_FILE_NOT_FOUND},
        {"open below a missing key",
         [&] { return RegOpenKeyExW(key, u"Missing\\Below", 0, KEY_READ, &opened); },
         ERROR_FILE_NOT_FOUND},
        {"query a missing value",
         [&] { return RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size); },
         ERROR_FILE_NOT_FOUND},
        {"delete a missing value", [&] { return RegDeleteValueW(key, u"Missing"); },
         ERROR_FILE_NOT_FOUND},
        {"delete a missing key", [&] { return RegDeleteKeyW(key, u"Missing"); },
         ERROR_FILE_NOT_FOUND},
        {"delete a missing tree", [&] { return RegDeleteTreeW(key, u"Missing"); },
         ERROR_FILE_NOT_FOUND},
        {"enumerate past the last value",
         [&] { return RegEnumValueW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_NO_MORE_ITEMS},
        {"enumerate past the last subkey",
         [&] { return RegEnumKeyExW(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_NO_MORE_ITEMS},
        {"query through a closed handle",
         [&] { return RegQueryValueExW(closed, u"", nullptr, nullptr, nullptr, &size); },
         ERROR_INVALID_HANDLE},
        {"close a handle twice", [&] { return RegCloseKey(closed); }, ERROR_INVALID_HANDLE},
        {"write through a made-up handle", [&] { return SetValue(madeUp, u"Value", Dword(1)); },
         ERROR_INVALID_HANDLE},
        {"close a predefined key", [&] { return RegCloseKey(HKEY_LOCAL_MACHINE); }, ERROR_SUCCESS},
        {"an empty name inside a path",
         [&] { return RegOpenKeyExW(key, u"Closed\\\\Below", 0, KEY_READ, &opened); },
         ERROR_BAD_PATHNAME},
        {"a data buffer without its size",
         [&] { return RegQueryValueExW(key, u"", nullptr, nullptr, data, nullptr); },
         ERROR_INVALID_PARAMETER},
    });
    EXPECT_EQ(opened, nullptr) << "a failed open hands out no handle";
}

TEST(RegistryAccessTest, HandlesAllowOnlyWhatTheyWereOpenedFor) {
    const HKEY full = CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey);
    ASSERT_EQ(SetValue(full, u"Kept", Dword(1)), ERROR_SUCCESS);
    CreateKey(full, u"Existing");
    // Two further handles to the same key: one with read rights only, one with write rights only.
    const HKEY reader = OpenKey(HKEY_LOCAL_MACHINE, kCompanyKey, KEY_READ);
    const HKEY writer = OpenKey(HKEY_LOCAL_MACHINE, kCompanyKey, KEY_WRITE);
    HKEY subkey = nullptr;
    Value value;
    WCHAR name[16];
    DWORD chars = 16;
    ExpectStatuses({
        {"set through a read-only key", [&] { return SetValue(reader, u"New", Dword(2)); },
         ERROR_ACCESS_DENIED},
        {"delete a value through a read-only key", [&] { return RegDeleteValueW(reader, u"Kept"); },
         ERROR_ACCESS_DENIED},
        {"empty a read-only key", [&] { return RegDeleteTreeW(reader, nullptr); },
         ERROR_ACCESS_DENIED},
        {"create a subkey through a read-only key",
         [&] {
             // Creating a new subkey needs write access on the parent, so a read-only handle is
             // refused.
             return RegCreateKeyExW(reader, u"New", 0, nullptr, 0, KEY_READ, nullptr, &subkey,
                                    nullptr);
         },
         ERROR_ACCESS_DENIED},
        {"open an existing subkey through a read-only key",
         [&] {
             // The same create call on a subkey that already exists only opens it, so read access
             // is enough.
             return RegCreateKeyExW(reader, u"Existing", 0, nullptr, 0, KEY_READ, nullptr, &subkey,
                                    nullptr);
         },
         ERROR_SUCCESS},
        {"read through a read-only key", [&] { return QueryValue(reader, u"Kept", value); },
         ERROR_SUCCESS},
        {"read through a write-only key", [&] { return QueryValue(writer, u"Kept", value); },
         ERROR_ACCESS_DENIED},
        {"enumerate through a write-only key",
         [&] { return RegEnumKeyExW(writer, 0, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_ACCESS_DENIED},
        {"set through a write-only key", [&] { return SetValue(writer, u"Written", Dword(3)); },
         ERROR_SUCCESS},
    });
    // Only the write-only handle's value was added, which shows that each refused call changed
    // nothing.
    EXPECT_EQ(ValueNames(full), (Names{u"Kept", u"Written"}));
    EXPECT_EQ(SubkeyNames(full), Names{u"Existing"});
}

TEST(RegistryEnumerationTest, FollowsCreationOrderAndOverwritesKeepNameAndPlace) {
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey + u"\\Status");
    // Three REG_SZ values, each holding its own name as text.
    for (const std::u16string name : {u"Driver", u"Printer", u"Port"}) {
        ASSERT_EQ(SetValue(key, name, {REG_SZ, BytesOf(name)}), ERROR_SUCCESS);
    }
    // "PRINTER" matches "Printer" when case is ignored. The write replaces that value's type and
    // data, but the value keeps the spelling "Printer" and its place at index 1.
    ASSERT_EQ(SetValue(key, u"PRINTER", Dword(5)), ERROR_SUCCESS);
    ASSERT_EQ(SetValue(key, u"Action", Dword(0)), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (Names{u"Driver", u"Printer", u"Port", u"Action"}));

    WCHAR name[16];
    DWORD chars = 16;
    // An 8-byte buffer, more than the 4 bytes of the DWORD now stored under "Printer".
    Value value{REG_NONE, Bytes(8)};
    DWORD size = 8;
    ASSERT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, &value.type, value.data.data(), &size),
              ERROR_SUCCESS);
    // The buffer is cut to the size returned, so the comparison with Dword(5) sees exactly 4
    // bytes.
    value.data.resize(size);
    EXPECT_EQ(std::u16string(name, chars), u"Printer");
    EXPECT_EQ(value, Dword(5));

    // Deleting matches names regardless of case; the names after the deleted one each move down by
    // one index.
    ASSERT_EQ(RegDeleteValueW(key, u"driver"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (Names{u"Printer", u"Port", u"Action"}));

    // Subkeys are listed in creation order, not sorted: "Zeta" comes before "alpha".
    for (const std::u16string subkey : {u"Zeta", u"alpha", u"Mid"})
        CreateKey(key, subkey);
    EXPECT_EQ(SubkeyNames(key), (Names{u"Zeta", u"alpha", u"Mid"}));
}

// An index counts in the key as it is at the call: when the first name goes in the middle of a
// walk, through this process or another program, index 2 is the fourth name made.
TEST(RegistryEnumerationTest, AnIndexCountsInTheKeyAsItIsAtTheCall) {
    // Each case removes the first-created name "One", either through the API or by changing the
    // database tables directly.
    const struct {
        const char* change;
        bool subkeys;
        std::function<void(HKEY)> dropFirst;
    } cases[] = {
        {"value deleted", false, [](HKEY key) { RegDeleteValueW(key, u"One"); }},
        {"subkey deleted", true, [](HKEY key) { RegDeleteKeyW(key, u"One"); }},
        {"value deleted by another program", false,
         [](HKEY) {
             // A fresh OtherConnection deletes the row straight from the table behind the API. The
             // name is given as a byte literal because names are stored as UTF-16 blobs.
             OtherConnection().Exec("DELETE FROM key_values WHERE name = x'4F006E006500'");
         }},
        {"subkey deleted by another program", true,
         [](HKEY) { OtherConnection().Exec("DELETE FROM keys WHERE name = x'4F006E006500'"); }},
    };
    // Numbers the cases so each gets a fresh key, "Walk 1" to "Walk 4", with no leftovers from an
    // earlier case.
    int walk = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const HKEY key =
            CreateKey(HKEY_CURRENT_USER, u"Software\\Walk " + Utf8ToUtf16(std::to_string(++walk)));
        // Each name becomes both a value and a subkey, so the same expectations hold for either
        // kind.
        for (const std::u16string name : {u"One", u"Two", u"Three", u"Four", u"Five"}) {
            ASSERT_EQ(SetValue(key, name, Dword(1)), ERROR_SUCCESS);
            CreateKey(key, name);
        }
        // Indexes 0 and 1 are read before the change, as in a walk that is already under way.
        EXPECT_EQ(NameAt(key, 0, c.subkeys), u"One");
        EXPECT_EQ(NameAt(key, 1, c.subkeys), u"Two");
        c.dropFirst(key);
        // With "One" gone, index 2 counts in the shortened key and lands on "Four", the fourth
        // name made. "Three" is never handed out in this walk.
        EXPECT_EQ(NameAt(key, 2, c.subkeys), u"Four");
        EXPECT_EQ(NameAt(key, 3, c.subkeys), u"Five");
        // One past the last current entry, NameAt gives an empty name.
        EXPECT_EQ(NameAt(key, 4, c.subkeys), u"");
    }
}

// A walk of a tree takes turns between keys: each key's subkeys and values still come whole
// and in order, and a name removed from one key in between moves that key's later names
// down, as another program's change does.
TEST(RegistryEnumerationTest, WalksOfSeveralKeysTakingTurnsEachCountInTheirOwnKey) {
    const Names names{u"One", u"Two", u"Three", u"Four"};
    const HKEY top = CreateKey(HKEY_CURRENT_USER, u"Software\\Tree");
    // Four children under top, each holding four values and four subkeys with the same four names.
    for (const std::u16string& name : names) {
        const HKEY child = CreateKey(top, name);
        for (const std::u16string& leaf : names) {
            ASSERT_EQ(SetValue(child, leaf, Dword(1)), ERROR_SUCCESS);
            CreateKey(child, leaf);
        }
    }
    Names walked;
    // The top key's walk is interleaved with full enumerations of each child, and each walk must
    // still see its own key whole.
    for (DWORD index = 0; !NameAt(top, index, true).empty(); ++index) {
        const std::u16string name = NameAt(top, index, true);
        walked.push_back(name);
        // CreateKey on an existing child only opens it.
        const HKEY child = CreateKey(top, name);
        EXPECT_EQ(ValueNames(child), names) << Utf16ToUtf8(name);
        EXPECT_EQ(SubkeyNames(child), names) << Utf16ToUtf8(name);
    }
    EXPECT_EQ(walked, names);

    const HKEY first = CreateKey(top, u"One");
    const HKEY second = CreateKey(top, u"Two");
    // Two walks on different keys, alternating; each has handed out indexes 0 and, for first, 1.
    EXPECT_EQ(NameAt(first, 0, false), u"One");
    EXPECT_EQ(NameAt(second, 0, false), u"One");
    EXPECT_EQ(NameAt(first, 1, false), u"Two");
    // Removing a value from first shifts only first's later names. At index 2, first then gives
    // "Four" while second still gives "Three".
    ASSERT_EQ(RegDeleteValueW(first, u"One"), ERROR_SUCCESS);
    EXPECT_EQ(NameAt(second, 1, false), u"Two");
    EXPECT_EQ(NameAt(first, 2, false), u"Four");
    EXPECT_EQ(NameAt(second, 2, false), u"Three");
}

// Inside one transaction too: a name removed after index 1 was handed out moves the later
// names down at once, before anything is committed.
TEST(RegistryEnumerationTest, AnIndexCountsTheWritesOfItsOwnTransaction) {
    using platform::RegistryTransaction;
    // One write transaction; the value and subkey indexes below count that transaction's own
    // uncommitted changes.
    RegistryTransaction t(RegistryTransaction::Kind::Write);
    const auto key = t.CreateSubkey(t.HiveKey(platform::RegistryHive::CurrentUser), u"Walk");
    const BYTE one[] = {1, 0, 0, 0};
    for (const std::u16string name : {u"One", u"Two", u"Three", u"Four", u"Five"}) {
        t.SetValue(key, name, REG_DWORD, one);
        t.CreateSubkey(key, name);
    }
    // ValueAt and SubkeyAt return nothing past the end; the lambdas turn that into an empty name
    // for comparison.
    const auto valueAt = [&](DWORD index) {
        const auto value = t.ValueAt(key, index);
        return value ? value->name : u"";
    };
    const auto subkeyAt = [&](DWORD index) {
        const auto subkey = t.SubkeyAt(key, index);
        return subkey ? subkey->name : u"";
    };
    EXPECT_EQ(valueAt(0), u"One");
    EXPECT_EQ(valueAt(1), u"Two");
    EXPECT_EQ(subkeyAt(0), u"One");
    EXPECT_EQ(subkeyAt(1), u"Two");
    // A true result means the transaction found and removed the value.
    ASSERT_TRUE(t.DeleteValue(key, u"One"));
    // The subkey is found first, then removed through the same transaction.
    t.DeleteTree(*t.FindSubkey(key, u"One"), false);
    // Index 2 now gives the fourth name made, as in the committed walk test.
    EXPECT_EQ(valueAt(2), u"Four");
    EXPECT_EQ(subkeyAt(2), u"Four");
    EXPECT_EQ(valueAt(3), u"Five");
    EXPECT_EQ(subkeyAt(3), u"Five");
    EXPECT_EQ(valueAt(4), u"");
    EXPECT_EQ(subkeyAt(4), u"");
}

TEST(RegistryDeletionTest, DeleteKeyRefusesSubkeysAndOldHandlesFindTheKeyDeleted) {
    const HKEY printers = CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey + u"\\Printers");
    const HKEY card = CreateKey(printers, u"Card");
    CreateKey(card, u"Lang");
    ASSERT_EQ(SetValue(card, u"Model", Dword(7)), ERROR_SUCCESS);
    // Card still has the subkey Lang, so deleting it is refused with ERROR_ACCESS_DENIED and
    // nothing is removed.
    EXPECT_EQ(RegDeleteKeyW(printers, u"Card"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SubkeyNames(card), Names{u"Lang"});
    // A path in another case still finds the nested key, and the leaf is deleted.
    EXPECT_EQ(RegDeleteKeyW(printers, u"CARD\\LANG"), ERROR_SUCCESS);
    // With no subkeys left, Card is deleted along with its value Model.
    EXPECT_EQ(RegDeleteKeyW(printers, u"card"), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(printers), Names{});

    Value value;
    WCHAR name[16];
    DWORD chars = 16;
    HKEY subkey = nullptr;
    // The old handle to Card stays open, and every operation through it reports ERROR_KEY_DELETED
    // instead of an ordinary status.
    ExpectStatuses({
        {"read", [&] { return QueryValue(card, u"Model", value); }, ERROR_KEY_DELETED},
        {"write", [&] { return SetValue(card, u"Model", Dword(8)); }, ERROR_KEY_DELETED},
        {"enumerate",
         [&] { return RegEnumValueW(card, 0, name, &chars, nullptr, nullptr, nullptr, nullptr); },
         ERROR_KEY_DELETED},
        {"create a subkey",
         [&] {
             return RegCreateKeyExW(card, u"Lang", 0, nullptr, 0, KEY_READ, nullptr, &subkey,
                                    nullptr);
         },
         ERROR_KEY_DELETED},
    });
    // Creating a key with the same name gives a new, empty key.
    const HKEY again = CreateKey(printers, u"Card");
    EXPECT_EQ(QueryValue(again, u"Model", value), ERROR_FILE_NOT_FOUND) << "values went too";
    EXPECT_EQ(QueryValue(card, u"Model", value), ERROR_KEY_DELETED)
        << "an old handle never reaches a new key of the same name";
    // Closing a handle to a deleted key still succeeds.
    EXPECT_EQ(RegCloseKey(card), ERROR_SUCCESS);
}

TEST(RegistryDeletionTest, DeleteTreeRemovesASubtreeOrEmptiesAKey) {
    const HKEY company = CreateKey(HKEY_CURRENT_USER, kCompanyKey);
    // Each path is created with its missing parents, and each gets a Path value naming itself.
    for (const std::u16string path : {u"A", u"A\\B", u"A\\B\\C", u"D"}) {
        ASSERT_EQ(SetValue(CreateKey(company, path), u"Path", {REG_SZ, BytesOf(path)}),
                  ERROR_SUCCESS);
    }
    ASSERT_EQ(SetValue(company, u"Own", Dword(1)), ERROR_SUCCESS);

    // The lower-case "a" matches "A"; the whole subtree A, B, C goes, along with all their values.
    EXPECT_EQ(RegDeleteTreeW(company, u"a"), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(company), Names{u"D"});
    // CreateKey makes A\B\C again as new empty keys, which shows the old values did not survive.
    EXPECT_EQ(ValueNames(CreateKey(company, u"A\\B\\C")), Names{}) << "values went too";

    // A null subkey name empties the key itself, removing its subkeys and values while the key
    // stays.
    EXPECT_EQ(RegDeleteTreeW(company, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(company), Names{});
    EXPECT_EQ(ValueNames(company), Names{});
    EXPECT_EQ(SetValue(company, u"Own", Dword(2)), ERROR_SUCCESS) << "the key itself stays";
}

TEST(RegistryHiveTest, CurrentUserIsTheUsersKeyUnderHkeyUsersAndHivesStay) {
    const HKEY lang = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvanta Ltd.\\Lang");
    ASSERT_EQ(SetValue(lang, u"LANGID", Dword(7)), ERROR_SUCCESS);
    // Under HKEY_USERS, the current user's key is named by the numeric uid.
    const std::u16string user = Utf8ToUtf16(std::to_string(getuid()));
    Value value;
    // The same value is reached through HKEY_USERS with a differently cased path and value name.
    EXPECT_EQ(QueryValue(OpenKey(HKEY_USERS, user + u"\\SOFTWARE\\corvanta ltd.\\LANG"), u"LangId",
                         value),
              ERROR_SUCCESS);
    EXPECT_EQ(value, Dword(7));
    HKEY machine = nullptr;
    // The same path is expected not to exist under HKEY_LOCAL_MACHINE, so HKEY_CURRENT_USER writes
    // do not land in the machine hive.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Corvanta Ltd.", 0, KEY_READ, &machine),
              ERROR_FILE_NOT_FOUND);

    // The root keys of the hives can be neither deleted nor emptied.
    ExpectStatuses({
        {"delete the user's key", [&] { return RegDeleteTreeW(HKEY_USERS, user.c_str()); },
         ERROR_ACCESS_DENIED},
        {"empty HKEY_USERS", [&] { return RegDeleteTreeW(HKEY_USERS, nullptr); },
         ERROR_ACCESS_DENIED},
        {"delete HKEY_LOCAL_MACHINE", [&] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""); },
         ERROR_ACCESS_DENIED},
    });
    // After the refused deletions, the earlier handle still reads its value.
    EXPECT_EQ(QueryValue(lang, u"LANGID", value), ERROR_SUCCESS);
}

TEST(RegistryAnsiTest, NamesAndTextConvertBetweenTheAnsiCodePageAndUtf16) {
    // The expected conversions are written for code page 1252, so the test stops under any other
    // ANSI code page.
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_1252));
    struct Case {
        DWORD type;
        Bytes ansi;
        Bytes stored;
    };
    // Each case pairs the bytes written through the A API with the UTF-16 bytes expected in the
    // store. Terminators count only when the views include them; for example, the first case is 6
    // ANSI bytes and 6 UTF-16 units, 12 bytes. REG_BINARY must pass through unconverted.
    const Case cases[] = {
        {REG_SZ,
         BytesOf(std::string_view("Gr\xFC\xDF"
                                  "e",
                                  6)),
         BytesOf(std::u16string_view(u"Grüße", 6))},
        {REG_SZ, BytesOf("Caf\xE9"), BytesOf(u"Café")},
        {REG_EXPAND_SZ, BytesOf(std::string_view("%TEMP%\\\x80", 9)),
         BytesOf(std::u16string_view(u"%TEMP%\\€", 9))},
        {REG_MULTI_SZ, BytesOf(std::string_view("a\0\xE9t\xE9\0", 7)),
         BytesOf(std::u16string_view(u"a\0été\0", 7))},
        {REG_BINARY, {0xFC, 0x00, 0xDF}, {0xFC, 0x00, 0xDF}},
    };
    const HKEY key = CreateKey(HKEY_CURRENT_USER, kCompanyKey);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The value name is written in ANSI and in UTF-16, with the case index appended, so each
        // case uses its own value.
        const std::string ansiName =
            "Gr\xF6\xDF"
            "e " +
            std::to_string(i);
        const std::u16string wideName = u"Größe " + Utf8ToUtf16(std::to_string(i));
        SCOPED_TRACE(ansiName);

        // Writing through the A API converts both the value name and the text data into UTF-16.
        ASSERT_EQ(RegSetValueExA(key, ansiName.c_str(), 0, c.type, c.ansi.data(),
                                 static_cast<DWORD>(c.ansi.size())),
                  ERROR_SUCCESS);
        Value value;
        EXPECT_EQ(QueryValue(key, wideName, value), ERROR_SUCCESS);
        EXPECT_EQ(value, (Value{c.type, c.stored}));

        // The UTF-16 form is written back, so the ANSI read below has to convert it.
        ASSERT_EQ(SetValue(key, wideName, {c.type, c.stored}), ERROR_SUCCESS);
        Bytes buffer(c.ansi.size());
        DWORD type = REG_NONE;
        // One byte less than the ANSI length must give ERROR_MORE_DATA, with size set to the ANSI
        // byte count, not the UTF-16 count. For the first case, size 5 comes back as 6.
        DWORD size = static_cast<DWORD>(c.ansi.size() - 1);
        EXPECT_EQ(RegQueryValueExA(key, ansiName.c_str(), nullptr, &type, buffer.data(), &size),
                  ERROR_MORE_DATA);
        EXPECT_EQ(size, c.ansi.size());
        // size now equals the ANSI length, so the second read fits exactly.
        EXPECT_EQ(RegQueryValueExA(key, ansiName.c_str(), nullptr, &type, buffer.data(), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ((Value{type, buffer}), (Value{c.type, c.ansi}));
    }
}

// Writers of the process tests: each version of a value names its writer and serial in its
// first bytes, and its length and filling follow from them, so no mix of two versions and no
// part of one passes IsWholeVersion.
constexpr int kWriters = 2;
// 150 values per writer, 300 named values in all, plus "Shared".
constexpr int kValuesPerWriter = 150;
const std::u16string kSharedKey = kCompanyKey + u"\\Shared";

// The length is 8 + (serial * 997 + writer * 3001) % 12000; for writer 1, serial 2 that is 8 +
// 4995 = 5003 bytes. The writer and serial are stored as native ints in bytes 0..7, and the
// filling depends on both.
Bytes Version(int writer, int serial) {
    Bytes bytes(8 + (serial * 997 + writer * 3001) % 12000);
    std::memcpy(bytes.data(), &writer, 4);
    std::memcpy(bytes.data() + 4, &serial, 4);
    for (size_t i = 8; i < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>(i * 7 + serial * 13 + writer * 101);
    }
    return bytes;
}

// The header is range-checked before Version is rebuilt from it, so a torn header cannot pass or
// produce a version that was never written. The whole byte string must then match.
bool IsWholeVersion(const Bytes& bytes) {
    if (bytes.size() < 8)
        return false;
    int writer = 0;
    int serial = 0;
    std::memcpy(&writer, bytes.data(), 4);
    std::memcpy(&serial, bytes.data() + 4, 4);
    return writer >= 0 && writer < kWriters && serial >= 0 && serial < 1000000 &&
           bytes == Version(writer, serial);
}

// Each writer and serial gets its own value name, so the two writers never write the same named
// value.
std::u16string VersionName(int writer, int serial) {
    return Utf8ToUtf16("writer " + std::to_string(writer) + " value " + std::to_string(serial));
}

// One writer process: its own values and the shared one, each read back as a whole version,
// and the other writer's values when they are there already.
int WriteAndCheck(int writer, int startGate) {
    // The read blocks until every write end of the gate is closed, then returns 0 at end of file.
    // A byte or an error counts as failure 1.
    char ignored;
    if (read(startGate, &ignored, 1) != 0)
        return 1;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 2;
    }
    // Each pass writes this writer's own value, then overwrites "Shared" with the same bytes.
    for (int serial = 0; serial < kValuesPerWriter; ++serial) {
        const Value own{REG_BINARY, Version(writer, serial)};
        if (SetValue(key, VersionName(writer, serial), own) != ERROR_SUCCESS ||
            SetValue(key, u"Shared", own) != ERROR_SUCCESS) {
            return 3;
        }
        Value shared;
        // "Shared" may hold either writer's latest bytes, but it must always be a whole version.
        if (QueryValue(key, u"Shared", shared) != ERROR_SUCCESS || !IsWholeVersion(shared.data)) {
            return 4;
        }
        Value other;
        const int otherWriter = 1 - writer;
        // The other writer's value with the same serial may not exist yet. If it exists, it must
        // be exact; any status other than ERROR_FILE_NOT_FOUND is a failure.
        const LSTATUS status = QueryValue(key, VersionName(otherWriter, serial), other);
        if (status == ERROR_SUCCESS ? other.data != Version(otherWriter, serial)
                                    : status != ERROR_FILE_NOT_FOUND) {
            return 5;
        }
    }
    return 0;
}

TEST(RegistryProcessTest, TwoProcessesWritingOneKeyAtOnceLoseAndTearNothing) {
    int gate[2];
    // A pipe used as a start gate: children wait on its read end until all write ends are closed.
    ASSERT_EQ(pipe(gate), 0);
    pid_t writers[kWriters];
    for (int writer = 0; writer < kWriters; ++writer) {
        // Each child closes its inherited write end. Otherwise its own copy would keep the pipe
        // open and the read would never see end of file.
        writers[writer] = StartChild([=] {
            close(gate[1]);
            return WriteAndCheck(writer, gate[0]);
        });
    }
    close(gate[1]);  // both start on a registry that neither has opened yet
    for (const pid_t writer : writers)
        EXPECT_EQ(ExitCodeOf(writer), 0);

    // Once both children have exited, all 300 named values must be present and exact.
    const HKEY key = OpenKey(HKEY_LOCAL_MACHINE, kSharedKey, KEY_READ);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int serial = 0; serial < kValuesPerWriter; ++serial) {
            Value value;
            ASSERT_EQ(QueryValue(key, VersionName(writer, serial), value), ERROR_SUCCESS);
            ASSERT_EQ(value.data, Version(writer, serial));
        }
    }
    Value shared;
    ASSERT_EQ(QueryValue(key, u"Shared", shared), ERROR_SUCCESS);
    // The last write to "Shared" was one writer's final version, serial 149.
    EXPECT_THAT(shared.data, ::testing::AnyOf(Version(0, kValuesPerWriter - 1),
                                              Version(1, kValuesPerWriter - 1)));
    // 2 * 150 named values plus "Shared" gives 301.
    EXPECT_EQ(ValueNames(key).size(), static_cast<size_t>(kWriters * kValuesPerWriter + 1));
}

TEST(RegistryProcessTest, AWriterKilledInTheMiddleLeavesOnlyWholeValues) {
    constexpr int kConfirmedBeforeKill = 40;
    int confirmations[2];
    ASSERT_EQ(pipe(confirmations), 0);
    // The child writes values without end and reports each serial through the pipe only after
    // SetValue has succeeded.
    const pid_t writer = StartChild([&] {
        const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kSharedKey);
        for (int serial = 0;; ++serial) {
            if (SetValue(key, VersionName(0, serial), {REG_BINARY, Version(0, serial)}) !=
                ERROR_SUCCESS) {
                return 1;
            }
            if (write(confirmations[1], &serial, sizeof serial) != sizeof serial)
                return 2;
        }
    });
    // With the parent's write end closed, the read returns 0 if the child dies early, and the
    // assertion in the loop fails.
    close(confirmations[1]);
    int confirmed = -1;
    // Reads until serial 39 is reported, so 40 values are known to be stored.
    while (confirmed < kConfirmedBeforeKill - 1) {
        ASSERT_EQ(read(confirmations[0], &confirmed, sizeof confirmed), sizeof confirmed);
    }
    // SIGKILL stops the child at an arbitrary point, possibly in the middle of a write.
    kill(writer, SIGKILL);
    // The exit code for death by SIGKILL is 128 + 9 = 137.
    EXPECT_EQ(ExitCodeOf(writer), 128 + SIGKILL);

    const HKEY key = OpenKey(HKEY_LOCAL_MACHINE, kSharedKey, KEY_READ);
    const Names names = ValueNames(key);
    // At least the 40 confirmed values exist; one more may have landed before its confirmation was
    // sent.
    ASSERT_GE(names.size(), static_cast<size_t>(kConfirmedBeforeKill));
    // Names must run 0, 1, 2 ... with no gap, and each value must hold the complete bytes of its
    // serial.
    for (size_t serial = 0; serial < names.size(); ++serial) {
        Value value;
        ASSERT_EQ(QueryValue(key, names[serial], value), ERROR_SUCCESS);
        ASSERT_EQ(names[serial], VersionName(0, static_cast<int>(serial)));
        ASSERT_EQ(value.data, Version(0, static_cast<int>(serial)));
    }
    // SQLite's integrity check on the file must report "ok" after the kill.
    EXPECT_EQ(OtherConnection().Text("PRAGMA integrity_check"), "ok");
    // The registry must still accept writes after the killed writer.
    EXPECT_EQ(SetValue(CreateKey(HKEY_LOCAL_MACHINE, kSharedKey), u"After", Dword(1)),
              ERROR_SUCCESS);
}

// A name as an SQL blob literal of its UTF-16 bytes, as the registry stores names.
std::string Blob(std::u16string_view name) {
    std::string literal = "X'";
    char hex[8];
    for (const char16_t c : name) {
        // Writes each UTF-16 unit low byte first, then high byte, matching little-endian storage;
        // for example, Blob(u"B") is "X'4200'".
        std::snprintf(hex, sizeof hex, "%02X%02X", c & 0xFF, c >> 8);
        literal += hex;
    }
    return literal + "'";
}

// One kind of damage, the calls to run against it in order, each with its expected status, and
// what must follow.
struct Damage {
    const char* name;
    // Damages the registry and gives the key whose use meets the damage.
    HKEY (*apply)();
    std::vector<std::pair<std::function<LSTATUS(HKEY)>, LSTATUS>> calls;
    const char* explanation;  // in each debug line
    bool fileReplaced;        // the registry works again once the file is replaced
};

// Makes gtest show the damage name for a parameter.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Truncates the registry file and fills it with 200 lines of plain text; later calls go through
// HKEY_LOCAL_MACHINE.
HKEY WriteGarbage() {
    std::ofstream file(RegistryDatabasePath(), std::ios::binary);
    for (int i = 0; i < 200; ++i)
        file << "This is not a registry database.\n";
    return HKEY_LOCAL_MACHINE;
}

// A registry in use, its log checkpointed into the file, then every page after the first
// overwritten under it.
HKEY OverwritePagesInUse() {
    const HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey);
    for (int serial = 0; serial < 20; ++serial) {
        EXPECT_EQ(SetValue(CreateKey(key, VersionName(0, serial)), u"Data",
                           {REG_BINARY, Version(0, serial)}),
                  ERROR_SUCCESS);
    }
    // The TRUNCATE checkpoint moves the log's pages into the main file, so the overwrite below
    // hits live data and not just stale pages.
    EXPECT_EQ(OtherConnection().Exec("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
    // The overwrite assumes 4096-byte pages; the file must hold more than two pages for there to
    // be data past the first.
    constexpr size_t kPageSize = 4096;
    const size_t size = std::filesystem::file_size(RegistryDatabasePath());
    EXPECT_GT(size, 2 * kPageSize);
    std::fstream file(RegistryDatabasePath(), std::ios::binary | std::ios::in | std::ios::out);
    // The first page is kept and everything after it is replaced with 0xA5 bytes.
    file.seekp(kPageSize);
    file << std::string(size - kPageSize, '\xA5');
    return HKEY_LOCAL_MACHINE;
}

HKEY LeaveAnEmptyFile() {
    // Opening and closing the stream leaves a zero-byte file at the registry path.
    std::ofstream(RegistryDatabasePath(), std::ios::binary);
    return HKEY_LOCAL_MACHINE;
}

// Another program's database at the registry's name, with only one of its tables.
HKEY LeaveOneTable() {
    // A fresh database that holds only a keys table.
    EXPECT_EQ(OtherConnection().Exec("CREATE TABLE keys (id INTEGER PRIMARY KEY, parent INTEGER, "
                                     "name BLOB, folded BLOB)"),
              SQLITE_OK);
    return HKEY_LOCAL_MACHINE;
}

// "Cycle\A\B" with B made A's parent: A and B are each other's parent.
HKEY MakeACycle() {
    const HKEY a = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Cycle\\A");
    EXPECT_EQ(SetValue(CreateKey(a, u"B"), u"Value", Dword(1)), ERROR_SUCCESS);
    // Sets A's parent to B's id, while B's parent is still A. Names are matched as UTF-16 blobs
    // through Blob.
    const std::string sql =
        "UPDATE keys SET parent = (SELECT id FROM keys WHERE name = " + Blob(u"B") +
        ") WHERE name = " + Blob(u"A");
    EXPECT_EQ(OtherConnection().Exec(sql.c_str()), SQLITE_OK);
    return a;
}

// "Jobs\1", "Jobs\2", "Jobs\3" with the lookup name of 2 changed to another name's.
HKEY MisnameAKey() {
    const HKEY jobs = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jobs");
    for (const char16_t* name : {u"1", u"2", u"3"})
        CreateKey(jobs, name);
    // Gives "2" the folded lookup name of "X" while its stored name stays "2".
    const std::string sql =
        "UPDATE keys SET folded = " + Blob(u"X") + " WHERE name = " + Blob(u"2");
    EXPECT_EQ(OtherConnection().Exec(sql.c_str()), SQLITE_OK);
    return jobs;
}

// Returns only the status; the handle from a successful create is not kept.
LSTATUS CreateCompanyKey(HKEY hive) {
    HKEY key = nullptr;
    return RegCreateKeyExW(hive, kCompanyKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr);
}

// Opens the key read-only and returns only the status.
LSTATUS OpenCompanyKey(HKEY hive) {
    HKEY key = nullptr;
    return RegOpenKeyExW(hive, kCompanyKey.c_str(), 0, KEY_READ, &key);
}

// Asks for one subkey name by index in a 32-char buffer and returns only the status.
LSTATUS EnumerateSubkey(HKEY key, DWORD index) {
    WCHAR name[32];
    DWORD chars = 32;
    return RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
}

// With a damaged file, both creating and opening the key must report ERROR_REGISTRY_CORRUPT.
const std::vector<std::pair<std::function<LSTATUS(HKEY)>, LSTATUS>> kFileCalls = {
    {CreateCompanyKey, ERROR_REGISTRY_CORRUPT},
    {OpenCompanyKey, ERROR_REGISTRY_CORRUPT},
};

class RegistryDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(RegistryDamageTest, GivesRegistryCorruptWithAnExplainingLineAndNeverHangsOrEmpties) {
    const Damage& damage = GetParam();
    // The damage is applied before DebugLines exists, so only output from the calls below is
    // counted.
    const HKEY damaged = damage.apply();
    // If setting up the damage failed, the checks below would be meaningless, so the test stops.
    ASSERT_FALSE(::testing::Test::HasFailure());
    DebugLines debug;
    size_t corruptCalls = 0;
    for (size_t i = 0; i < damage.calls.size(); ++i) {
        EXPECT_EQ(damage.calls[i].first(damaged), damage.calls[i].second) << "call " << i;
        // The bool adds 1 for each call expected to report corruption.
        corruptCalls += damage.calls[i].second == ERROR_REGISTRY_CORRUPT;
    }
    // Exactly one debug line per corrupt result, each naming the file path and this damage's
    // explanation.
    ASSERT_EQ(debug.lines().size(), corruptCalls);
    for (const std::string& line : debug.lines()) {
        EXPECT_THAT(line, HasSubstr(RegistryDatabasePath().string()));
        EXPECT_THAT(line, HasSubstr(damage.explanation));
    }

    // For file damage, another create must still fail, which shows the damaged file was not
    // silently replaced by an empty one. After the file and its -wal and -shm files are removed,
    // the registry can be made again.
    if (damage.fileReplaced) {
        EXPECT_EQ(CreateCompanyKey(HKEY_LOCAL_MACHINE), ERROR_REGISTRY_CORRUPT)
            << "never silently replaced by an empty registry";
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(RegistryDatabasePath().string() + suffix);
    }
    // Every case must end with a working registry: after the file is replaced, or, for damage
    // inside a key, in the keys the damage does not touch.
    EXPECT_EQ(SetValue(CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey), u"After", Dword(1)),
              ERROR_SUCCESS);
}

// The param's name becomes the test name suffix. In "Cycle", every call that reaches A or B is
// corrupt, while deleting the whole "Cycle" subtree from above succeeds. In
// "MismatchedLookupName", only index 1 is corrupt; indexes 0 and 2 work, and index 3 is past the
// end.
INSTANTIATE_TEST_SUITE_P(
    Damages, RegistryDamageTest,
    ::testing::Values(
        Damage{"Garbage", WriteGarbage, kFileCalls, "file is not a database", true},
        Damage{"OverwrittenPagesInUse", OverwritePagesInUse, kFileCalls,
               "database disk image is malformed", true},
        Damage{"EmptyFile", LeaveAnEmptyFile, kFileCalls, "tables are missing", true},
        Damage{"MissingTable", LeaveOneTable, kFileCalls, "tables are missing", true},
        Damage{"Cycle",
               MakeACycle,
               {{[](HKEY a) { return EnumerateSubkey(a, 0); }, ERROR_REGISTRY_CORRUPT},
                {[](HKEY a) { return RegDeleteTreeW(a, nullptr); }, ERROR_REGISTRY_CORRUPT},
                {[](HKEY a) { return RegDeleteTreeW(a, u"B"); }, ERROR_REGISTRY_CORRUPT},
                {[](HKEY a) { return SetValue(a, u"Value", Dword(2)); }, ERROR_REGISTRY_CORRUPT},
                {[](HKEY) { return RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Cycle"); },
                 ERROR_SUCCESS}},
               "parents form a cycle",
               false},
        Damage{"MismatchedLookupName",
               MisnameAKey,
               {{[](HKEY jobs) { return EnumerateSubkey(jobs, 0); }, ERROR_SUCCESS},
                {[](HKEY jobs) { return EnumerateSubkey(jobs, 1); }, ERROR_REGISTRY_CORRUPT},
                {[](HKEY jobs) { return EnumerateSubkey(jobs, 2); }, ERROR_SUCCESS},
                {[](HKEY jobs) { return EnumerateSubkey(jobs, 3); }, ERROR_NO_MORE_ITEMS},
                {[](HKEY jobs) {
                     // Opening "2" by the name it is stored under must find nothing, because its
                     // lookup name now differs.
                     HKEY key = nullptr;
                     return RegOpenKeyExW(jobs, u"2", 0, KEY_READ, &key);
                 },
                 ERROR_FILE_NOT_FOUND}},
               "damaged lookup name",
               false}),
    [](const ::testing::TestParamInfo<Damage>& damage) { return damage.param.name; });

TEST(RegistryLockTest, AnotherProgramsLongWriteGivesBusyWhileReadsGoOn) {
    platform::SetRegistryBusyTimeout(20);
    // A child writes "Made" through HKEY_CURRENT_USER, so the registry file exists before this
    // process touches it.
    ASSERT_EQ(ExitCodeOf(StartChild([] { return SetValue(HKEY_CURRENT_USER, u"Made", Dword(1)); })),
              0)
        << "another process makes the registry";
    DebugLines debug;
    OtherConnection other;
    HKEY key = nullptr;
    // The exclusive transaction holds the database lock until the COMMIT below.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCompanyKey.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_BUSY)
        << "locked before this process first used the registry";
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    // With the lock released, the same create succeeds.
    key = CreateKey(HKEY_LOCAL_MACHINE, kCompanyKey);
    ASSERT_EQ(SetValue(key, u"Before", Dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // While another connection holds the exclusive lock, a write gives ERROR_BUSY.
    EXPECT_EQ(SetValue(key, u"During", Dword(2)), ERROR_BUSY);
    Value value;
    // A read during the same lock still succeeds.
    EXPECT_EQ(QueryValue(key, u"Before", value), ERROR_SUCCESS);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(SetValue(key, u"After", Dword(3)), ERROR_SUCCESS);
    // "During" was never stored; only the writes made before and after the lock are listed.
    EXPECT_EQ(ValueNames(key), (Names{u"Before", u"After"}));

    // One debug line for each of the two ERROR_BUSY results, each naming the file and SQLite's
    // lock message.
    ASSERT_EQ(debug.lines().size(), 2u);
    for (const std::string& line : debug.lines()) {
        EXPECT_THAT(line, HasSubstr(RegistryDatabasePath().string()));
        EXPECT_THAT(line, HasSubstr("database is locked"));
    }
}

}  // namespace
