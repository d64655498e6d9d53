#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

#include "temp_root.h"

namespace {

constexpr const char16_t* kFile = u"C:\\data\\Card.bin";

class Files : public ::testing::Test {
protected:
    static void MakeDataDirectory() {
        CreateDirectoryW(u"C:\\", nullptr);  // the drive's folder under the root
        ASSERT_TRUE(CreateDirectoryW(u"C:\\data", nullptr)) << GetLastError();
    }

    static HANDLE Open(DWORD access, DWORD share, DWORD disposition, const char16_t* name = kFile) {
        return CreateFileW(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    static std::string HostContents(const char* relative) {
        std::ifstream in(testing_support::TestRoot() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(Files, SecondOpenMustAgreeWithTheFirstHandlesSharing) {
    MakeDataDirectory();
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool allowed;
    };
    constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = R | W;
    constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SRW = SR | SW;
    const Case cases[] = {
        {RW, 0, R, SRW, false},       // no sharing at all
        {R, SR, R, SR, true},         // readers sharing reading
        {R, SR, W, SRW, false},       // the first does not share writing
        {W, SRW, R, SR, false},       // the second does not share with the first's writing
        {W, SRW, R, SRW, true},       //
        {RW, SRW, RW, SRW, true},     //
        {0, 0, RW, 0, true},          // a handle without data access conflicts with nothing
        {R, SR, DELETE, SRW, false},  // deleting needs FILE_SHARE_DELETE
    };
    for (const Case& c : cases) {
        HANDLE first = Open(c.firstAccess, c.firstShare, OPEN_ALWAYS);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open(c.secondAccess, c.secondShare, OPEN_EXISTING);
        if (c.allowed) {
            EXPECT_NE(second, INVALID_HANDLE_VALUE) << c.firstAccess << " " << c.secondAccess;
            CloseHandle(second);
        } else {
            EXPECT_EQ(second, INVALID_HANDLE_VALUE) << c.firstAccess << " " << c.secondAccess;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        ASSERT_TRUE(CloseHandle(first));
    }
    // Closing the first handle ends its claim.
    HANDLE exclusive = Open(RW, 0, OPEN_EXISTING);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(kFile));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(exclusive);
    EXPECT_TRUE(DeleteFileW(kFile));
}

TEST_F(Files, CreationDispositionsFollowTheSystem) {
    MakeDataDirectory();
    struct Case {
        DWORD disposition;
        bool exists;
        DWORD error;  // last error, also on success
        bool opens;
    };
    const Case cases[] = {
        {CREATE_NEW, false, ERROR_SUCCESS, true},
        {CREATE_NEW, true, ERROR_FILE_EXISTS, false},
        {CREATE_ALWAYS, false, ERROR_SUCCESS, true},
        {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, true},
        {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, false},
        {OPEN_EXISTING, true, ERROR_SUCCESS, true},
        {OPEN_ALWAYS, false, ERROR_SUCCESS, true},
        {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, true},
        {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, false},
        {TRUNCATE_EXISTING, true, ERROR_SUCCESS, true},
    };
    for (const Case& c : cases) {
        DeleteFileW(kFile);
        if (c.exists) {
            HANDLE made = Open(GENERIC_WRITE, 0, CREATE_NEW);
            WriteFile(made, "old", 3, nullptr, nullptr);
            CloseHandle(made);
        }
        SetLastError(12345);
        HANDLE file = Open(GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
        EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
        if (file == INVALID_HANDLE_VALUE)
            continue;
        const bool keepsOld =
            c.exists && (c.disposition == OPEN_EXISTING || c.disposition == OPEN_ALWAYS);
        EXPECT_EQ(GetFileSize(file, nullptr), keepsOld ? 3u : 0u) << c.disposition;
        CloseHandle(file);
    }
    EXPECT_EQ(Open(GENERIC_READ, 0, OPEN_ALWAYS, u"C:\\missing\\x.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open(GENERIC_READ, 0, OPEN_EXISTING, u"C:\\data"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Files, ReadsWritesAndMovesThroughTheFile) {
    MakeDataDirectory();
    HANDLE file = Open(GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, u"c:\\DATA\\card.bin");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_EQ(HostContents("c/data/card.bin"), "0123456789");

    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char tail[8] = {};
    ASSERT_TRUE(ReadFile(file, tail, sizeof tail, &done, nullptr));
    EXPECT_EQ(std::string(tail, done), "6789");
    ASSERT_TRUE(ReadFile(file, tail, sizeof tail, &done, nullptr));  // at the end: 0 bytes
    EXPECT_EQ(done, 0u);

    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    LARGE_INTEGER move{};
    move.QuadPart = 2;
    LARGE_INTEGER at{};
    ASSERT_TRUE(SetFilePointerEx(file, move, &at, FILE_BEGIN));
    EXPECT_EQ(at.QuadPart, 2);
    ASSERT_TRUE(WriteFile(file, "ab", 2, &done, nullptr));
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 10);
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(HostContents("c/data/card.bin"), "01ab456789");

    HANDLE reader = Open(GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(FlushFileBuffers(reader));
    CloseHandle(reader);
}

TEST_F(Files, HandlesAndDirectoriesReportTheirErrors) {
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x4711)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CreateDirectoryW(u"C:\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    MakeDataDirectory();
    EXPECT_FALSE(CreateDirectoryW(u"C:\\Data", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(DeleteFileW(u"C:\\data\\none.bin"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(u"C:\\data"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    HANDLE file = Open(GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileW(kFile));  // shared for deletion
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
}

// A module that is handed a file handle as a number checks it before writing to it.
TEST_F(Files, OnlyOpenFileHandlesWithWriteAccessCountAsWritable) {
    MakeDataDirectory();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Check", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    HANDLE closed = Open(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    ASSERT_TRUE(CloseHandle(closed));
    struct Case {
        const char* what;
        HANDLE handle;
        BOOL writable;
        DWORD error;
    };
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const Case cases[] = {
        {"writer", Open(GENERIC_WRITE, kShareAll, OPEN_EXISTING), TRUE, 0},
        {"reader and writer", Open(GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING), TRUE,
         0},
        {"appender", Open(FILE_APPEND_DATA, kShareAll, OPEN_EXISTING), TRUE, 0},
        {"reader", Open(GENERIC_READ, kShareAll, OPEN_EXISTING), FALSE, ERROR_ACCESS_DENIED},
        {"closed file", closed, FALSE, ERROR_INVALID_HANDLE},
        {"registry key", reinterpret_cast<HANDLE>(key), FALSE, ERROR_INVALID_HANDLE},
        {"no handle", nullptr, FALSE, ERROR_INVALID_HANDLE},
        {"invalid handle value", INVALID_HANDLE_VALUE, FALSE, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(platform::IsWritableFileHandle(c.handle), c.writable) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    for (const Case& c : cases) {
        if (c.writable || c.error == ERROR_ACCESS_DENIED)
            CloseHandle(c.handle);
    }
    RegCloseKey(key);
}

}  // namespace
