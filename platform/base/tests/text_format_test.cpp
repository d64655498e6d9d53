#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <strsafe.h>
#include <windows.h>

#include "address_space_limit.h"

namespace {

std::u16string Wide(const WCHAR* format, ...) {
    WCHAR out[1024];
    va_list args;
    va_start(args, format);
    wvsprintfW(out, format, args);
    va_end(args);
    return out;
}

std::string Narrow(const char* format, ...) {
    char out[1024];
    va_list args;
    va_start(args, format);
    wvsprintfA(out, format, args);
    va_end(args);
    return out;
}

TEST(TextFormat, StringWidthFollowsTheFormatAndItsPrefixes) {
    const WCHAR* wide = u"wide";
    const char* narrow = "narrow";
    EXPECT_EQ(Wide(u"[%s|%S|%ws|%ls|%hs]", wide, narrow, wide, wide, narrow),
              u"[wide|narrow|wide|wide|narrow]");
    EXPECT_EQ(Narrow("[%s|%S|%ws|%ls|%hs]", narrow, wide, wide, wide, narrow),
              "[narrow|wide|wide|wide|narrow]");
    EXPECT_EQ(Wide(u"%c%C%hc%lc", u'a', 'b', 'c', u'd'), u"abcd");
    EXPECT_EQ(Narrow("%c%C%hc%wc", 'a', u'b', 'c', u'd'), "abcd");
}

TEST(TextFormat, TextConvertsThroughTheAnsiCodePage) {
    EXPECT_EQ(Wide(u"%S", "caf\xE9 \x80"), u"caf\u00E9 \u20AC");
    EXPECT_EQ(Narrow("%S", u"caf\u00E9 \u20AC \u4E2D"), "caf\xE9 \x80 ?");
}

TEST(TextFormat, IntegersUseTheSystemsSizes) {
    struct Case {
        std::string got;
        std::string expected;
    };
    const Case cases[] = {
        {Narrow("%d %i %u", -5, 7, 4000000000u), "-5 7 4000000000"},
        {Narrow("%ld %lu", static_cast<LONG>(-1), static_cast<ULONG>(0xFFFFFFFF)), "-1 4294967295"},
        {Narrow("%I64d %lld %I64x", -(1ll << 40), 1ll << 40, 0xABCDEF0123ull),
         "-1099511627776 1099511627776 abcdef0123"},
        {Narrow("%hd %hu %hhx", 70000, 70000, 0x1FF), "4464 4464 ff"},
        {Narrow("%x %X %#x %#o %o", 255, 255, 255, 8, 8), "ff FF 0xff 010 10"},
        {Narrow("[%5d|%-5d|%05d|%+d|% d|%.3d|%5.3d]", 42, 42, -42, 42, 42, 7, 7),
         "[   42|42   |-0042|+42| 42|007|  007]"},
        {Narrow("[%*d|%-*s|%.*s]", 4, 1, 3, "a", 2, "abc"), "[   1|a  |ab]"},
        {Narrow("%p", reinterpret_cast<void*>(0x12FF7C)), "000000000012FF7C"},
        {Narrow("%.2f %e %%", 3.14159, 1.5), "3.14 1.500000e+00 %"},
        {Narrow("%s", static_cast<const char*>(nullptr)), "(null)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(Wide(u"OpenPrinter Error:%x:%ws\n", 1801u, u"Card"), u"OpenPrinter Error:709:Card\n");
}

TEST(TextFormat, BoundedFormattersCutAndReport) {
    WCHAR out[8];
    EXPECT_EQ(StringCchPrintfW(out, 8, u"%ws : %d/%d", u"Badges", 1, 3),
              STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(out), u"Badges ");
    EXPECT_EQ(StringCchPrintfW(out, 8, u"%d/%d", 1, 3), S_OK);
    EXPECT_EQ(std::u16string(out), u"1/3");
    EXPECT_EQ(StringCchPrintfW(out, 0, u"x"), STRSAFE_E_INVALID_PARAMETER);

    char narrow[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(_snprintf(narrow, 4, "%s", "abcd"), 4);  // fits exactly: no terminator
    EXPECT_EQ(std::string(narrow, 4), "abcd");
    EXPECT_EQ(_snprintf(narrow, 4, "%s", "abcde"), -1);
    EXPECT_EQ(_snprintf(narrow, 4, "%d", 12), 2);
    EXPECT_STREQ(narrow, "12");
}

TEST(TextFormat, RefusesTheWriteBackConversion) {
    int written = 0;
    char out[16] = "unchanged";
    EXPECT_EQ(StringCchPrintfA(out, sizeof out, "ab%n", &written), STRSAFE_E_INVALID_PARAMETER);
    EXPECT_EQ(written, 0);
    EXPECT_STREQ(out, "");
}

TEST(TextFormat, WsprintfStopsAt1023Characters) {
    std::u16string longText(2000, u'x');
    std::u16string out(1100, u'\0');
    EXPECT_EQ(wsprintfW(out.data(), u"%s", longText.c_str()), 1023);
    EXPECT_EQ(out[1023], u'\0');
}

// Widths and precisions from outside text: no more is built than the output holds (a width of
// 500,000,000 would take 1 GB, beyond the limit), a number beyond int is no overflow, and a
// precision bounds how much of a string is read.
TEST(TextFormat, HostileWidthsAndPrecisionsStayWithinTheOutput) {
    testing_support::LimitAddressSpace(64 << 20);
    struct Case {
        const char* what;
        const WCHAR* format;
        std::u16string text;  // the 64 characters written
    };
    const Case cases[] = {
        {"a huge width", u"%500000000d", std::u16string(64, u' ')},
        {"a huge left width", u"%-500000000d", u"42" + std::u16string(62, u' ')},
        {"a huge precision", u"%.500000000d", std::u16string(64, u'0')},
        {"a huge zero-filled width", u"%0500000000d", std::u16string(64, u'0')},
        {"a width beyond int", u"%99999999999999999999d", std::u16string(64, u' ')},
    };
    for (const auto& c : cases) {
        WCHAR out[64];
        EXPECT_EQ(_snwprintf(out, 64, c.format, 42), -1) << c.what;
        EXPECT_EQ(std::u16string(out, 64), c.text) << c.what;
    }

    WCHAR out[64];
    EXPECT_EQ(_snwprintf(out, 64, u"%*d", INT_MIN, 42), -1);  // left-justified, INT_MAX wide
    EXPECT_EQ(std::u16string(out, 2), u"42");
    EXPECT_EQ(StringCchPrintfW(out, 64, u"%500000000s", u"x"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(out), std::u16string(63, u' '));
    std::u16string large(1100, u'\0');
    EXPECT_EQ(wsprintfW(large.data(), u"%.500000000d", 7), 1023);

    const struct {
        const WCHAR* format;
        double value;
        std::u16string text;
    } floats[] = {
        {u"%500000000f", 1.5, std::u16string(64, u' ')},
        {u"%0500000000.1f", -1.5, u"-" + std::u16string(63, u'0')},
        {u"%.500000000e", 1.5, u"1.5" + std::u16string(61, u'0')},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(_snwprintf(out, 64, c.format, c.value), -1);
        EXPECT_EQ(std::u16string(out, 64), c.text);
    }
}

TEST(TextFormat, APrecisionReadsNoFurtherThanItsCharacters) {
    const std::vector<char> narrow{'a', 'b', 'c'};  // not terminated
    const std::vector<WCHAR> wide{u'x', u'y', u'z'};
    char out[16];
    EXPECT_EQ(StringCchPrintfA(out, sizeof out, "%.3s|%.2s", narrow.data(), narrow.data()), S_OK);
    EXPECT_STREQ(out, "abc|ab");
    EXPECT_EQ(StringCchPrintfA(out, sizeof out, "%.3ls", wide.data()), S_OK);
    EXPECT_STREQ(out, "xyz");
}

}  // namespace
