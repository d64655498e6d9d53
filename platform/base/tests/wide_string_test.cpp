#include <string>

#include <gtest/gtest.h>

#include <strsafe.h>
#include <windows.h>

namespace {

TEST(WideString, ComparesIgnoringCaseBeyondAscii) {
    EXPECT_EQ(_wcsicmp(u"SOFTWARE\\Corvanta Ltd.", u"Software\\CORVANTA LTD."), 0);
    EXPECT_EQ(_wcsicmp(u"\u00C9t\u00E9", u"\u00E9T\u00C9"), 0);
    EXPECT_EQ(lstrcmpiW(u"\u0414\u0430", u"\u0434\u0410"), 0);
    EXPECT_LT(_wcsicmp(u"abc", u"ABD"), 0);
    EXPECT_NE(wcscmp(u"abc", u"ABC"), 0);
    EXPECT_EQ(_wcsnicmp(u"ReservedX", u"RESERV", 6), 0);
}

TEST(WideString, SearchesFromEitherEnd) {
    const WCHAR* path = u"\\\\server\\Card Printer,LocalOnly";
    EXPECT_EQ(std::u16string(wcsrchr(path, u'\\') + 1), u"Card Printer,LocalOnly");
    EXPECT_EQ(wcschr(path, u'#'), nullptr);
    EXPECT_EQ(std::u16string(wcsstr(path, u"Printer")), u"Printer,LocalOnly");
    EXPECT_EQ(wcslen(path), 31u);
}

TEST(WideString, BoundedCopiesAlwaysTerminate) {
    WCHAR out[6];
    EXPECT_EQ(StringCchCopyW(out, 6, u"abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(out), u"abcde");
    EXPECT_EQ(StringCchCopyW(out, 6, u"ab"), S_OK);
    EXPECT_EQ(StringCchCatW(out, 6, u"cdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(out), u"abcde");
    EXPECT_EQ(std::u16string(lstrcpynW(out, u"xyz123", 4)), u"xyz");
    size_t length = 99;
    EXPECT_EQ(StringCchLengthW(u"abc", 3, &length), STRSAFE_E_INVALID_PARAMETER);
    EXPECT_EQ(StringCchLengthW(u"abc", 4, &length), S_OK);
    EXPECT_EQ(length, 3u);
}

TEST(WideString, ParsesNumbers) {
    EXPECT_EQ(_wtoi(u"  -49x"), -49);
    EXPECT_EQ(_wtoi(u"+7"), 7);
    EXPECT_EQ(_wtol(u"99999999999"), 2147483647);
    EXPECT_EQ(_wtoi(u"abc"), 0);
}

}  // namespace
