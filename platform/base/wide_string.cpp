#include <locale.h>

#include <clocale>
#include <cwctype>
#include <limits>

#include <strsafe.h>
#include <windows.h>

namespace {

locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

bool IsSurrogate(WCHAR c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

template <typename Ch>
Ch* FindChar(Ch* s, WCHAR c) {
    for (;; ++s) {
        if (*s == c)
            return s;
        if (*s == 0)
            return nullptr;
    }
}

template <typename Ch>
Ch* FindLastChar(Ch* s, WCHAR c) {
    Ch* found = nullptr;
    for (;; ++s) {
        if (*s == c)
            found = s;
        if (*s == 0)
            return found;
    }
}

template <typename Ch>
Ch* FindString(Ch* s, const WCHAR* find) {
    const size_t n = wcslen(find);
    for (; *s != 0; ++s) {
        if (wcsncmp(s, find, n) == 0)
            return s;
    }
    return n == 0 ? s : nullptr;
}

int CompareIgnoringCase(const WCHAR* a, const WCHAR* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const WCHAR ca = towlower(a[i]);
        const WCHAR cb = towlower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

}  // namespace

WCHAR towupper(WCHAR c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 32) : c;
    if (IsSurrogate(c) || UnicodeLocale() == nullptr)
        return c;
    const wint_t upper = towupper_l(c, UnicodeLocale());
    return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : c;
}

WCHAR towlower(WCHAR c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c;
    if (IsSurrogate(c) || UnicodeLocale() == nullptr)
        return c;
    const wint_t lower = towlower_l(c, UnicodeLocale());
    return lower <= 0xFFFF ? static_cast<WCHAR>(lower) : c;
}

size_t wcslen(const WCHAR* s) {
    size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

size_t wcsnlen(const WCHAR* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n] != 0)
        ++n;
    return n;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
    return wcsncmp(a, b, std::numeric_limits<size_t>::max());
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    return CompareIgnoringCase(a, b, std::numeric_limits<size_t>::max());
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
    return CompareIgnoringCase(a, b, n);
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    return FindChar(s, c);
}
WCHAR* wcschr(WCHAR* s, WCHAR c) {
    return FindChar(s, c);
}
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
    return FindLastChar(s, c);
}
WCHAR* wcsrchr(WCHAR* s, WCHAR c) {
    return FindLastChar(s, c);
}
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
    return FindString(s, find);
}
WCHAR* wcsstr(WCHAR* s, const WCHAR* find) {
    return FindString(s, find);
}

long _wtol(const WCHAR* s) {
    while (*s == u' ' || (*s >= u'\t' && *s <= u'\r'))
        ++s;
    const bool negative = *s == u'-';
    if (*s == u'-' || *s == u'+')
        ++s;
    long long value = 0;
    for (; *s >= u'0' && *s <= u'9'; ++s) {
        value = value * 10 + (*s - u'0');
        if (value > std::numeric_limits<int32_t>::max() + 1ll)
            break;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<long>(value);
}

int _wtoi(const WCHAR* s) {
    return static_cast<int>(_wtol(s));
}

int lstrlenW(LPCWSTR s) {
    return s == nullptr ? 0 : static_cast<int>(wcslen(s));
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    return wcscmp(a ? a : u"", b ? b : u"");
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    return _wcsicmp(a ? a : u"", b ? b : u"");
}

LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR src, int max) {
    if (dest == nullptr || src == nullptr || max <= 0)
        return nullptr;
    int i = 0;
    for (; i < max - 1 && src[i] != 0; ++i)
        dest[i] = src[i];
    dest[i] = 0;
    return dest;
}

namespace {

template <typename Ch>
size_t Length(const Ch* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n] != 0)
        ++n;
    return n;
}

template <typename Ch>
HRESULT CopyBounded(Ch* dest, size_t destChars, const Ch* src, size_t srcMax) {
    if (dest == nullptr || destChars == 0 || destChars > STRSAFE_MAX_CCH) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    static constexpr Ch kEmpty = 0;
    if (src == nullptr)
        src = &kEmpty;
    const size_t n = Length(src, srcMax);
    const size_t copied = n < destChars ? n : destChars - 1;
    for (size_t i = 0; i < copied; ++i)
        dest[i] = src[i];
    dest[copied] = 0;
    return copied == n ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

template <typename Ch>
HRESULT CatBounded(Ch* dest, size_t destChars, const Ch* src) {
    if (dest == nullptr || destChars == 0 || destChars > STRSAFE_MAX_CCH) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    const size_t used = Length(dest, destChars);
    if (used == destChars)
        return STRSAFE_E_INVALID_PARAMETER;
    return CopyBounded(dest + used, destChars - used, src, std::numeric_limits<size_t>::max());
}

}  // namespace

HRESULT StringCchCopyW(LPWSTR dest, size_t destChars, LPCWSTR src) {
    return CopyBounded(dest, destChars, src, std::numeric_limits<size_t>::max());
}

HRESULT StringCchCopyNW(LPWSTR dest, size_t destChars, LPCWSTR src, size_t srcMax) {
    return CopyBounded(dest, destChars, src, srcMax);
}

HRESULT StringCchCatW(LPWSTR dest, size_t destChars, LPCWSTR src) {
    return CatBounded(dest, destChars, src);
}

HRESULT StringCchCopyA(LPSTR dest, size_t destChars, LPCSTR src) {
    return CopyBounded(dest, destChars, src, std::numeric_limits<size_t>::max());
}

HRESULT StringCchCatA(LPSTR dest, size_t destChars, LPCSTR src) {
    return CatBounded(dest, destChars, src);
}

HRESULT StringCchLengthW(LPCWSTR s, size_t max, size_t* length) {
    if (s == nullptr || max > STRSAFE_MAX_CCH)
        return STRSAFE_E_INVALID_PARAMETER;
    const size_t n = Length(s, max);
    if (length != nullptr)
        *length = n < max ? n : 0;
    return n < max ? S_OK : STRSAFE_E_INVALID_PARAMETER;
}
