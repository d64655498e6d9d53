#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <platform_extensions.h>
#include <strsafe.h>
#include <windows.h>

namespace {

constexpr size_t kWsprintfLimit = 1024;

enum class Size { Default, Char, Short, Long32, Long64, Pointer, Wide, Narrow };

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    Size size = Size::Default;
    char type = 0;
};

// Formats at most `limit` characters: whatever the widths and precisions ask, no more is
// ever built, and the caller sees that the text was cut when it holds `limit` characters.
template <typename Ch>
class Formatter {
public:
    Formatter(const Ch* format, va_list args, size_t limit) : p_(format), limit_(limit) {
        va_copy(args_, args);
    }
    ~Formatter() { va_end(args_); }

    // The formatted text, or nothing for a format the system refuses (%n).
    std::optional<std::basic_string<Ch>> Run() {
        while (*p_ != 0 && out_.size() < limit_) {
            if (*p_ != '%') {
                Append(*p_++);
                continue;
            }
            ++p_;
            if (*p_ == '%') {
                Append(*p_++);
                continue;
            }
            const Spec spec = ParseSpec();
            if (spec.type == 'n')
                return std::nullopt;
            Convert(spec);
        }
        return out_;
    }

private:
    static constexpr bool kWide = sizeof(Ch) == 2;

    // A decimal number of the format; one beyond int counts as INT_MAX.
    int ParseNumber() {
        int value = 0;
        for (; *p_ >= '0' && *p_ <= '9'; ++p_) {
            const int digit = *p_ - '0';
            value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        }
        return value;
    }

    void ParseFlags(Spec& spec) {
        for (;; ++p_) {
            switch (*p_) {
                case '-':
                    spec.left = true;
                    break;
                case '+':
                    spec.plus = true;
                    break;
                case ' ':
                    spec.space = true;
                    break;
                case '#':
                    spec.alternate = true;
                    break;
                case '0':
                    spec.zero = true;
                    break;
                default:
                    return;
            }
        }
    }

    void ParseWidthAndPrecision(Spec& spec) {
        if (*p_ == '*') {
            ++p_;
            const int width = va_arg(args_, int);
            spec.left = spec.left || width < 0;
            spec.width = width == INT_MIN ? INT_MAX : std::abs(width);
        } else {
            spec.width = ParseNumber();
        }
        if (*p_ != '.')
            return;
        ++p_;
        if (*p_ == '*') {
            ++p_;
            spec.precision = va_arg(args_, int);
        } else {
            spec.precision = ParseNumber();
        }
    }

    bool Consume(const char* prefix) {
        size_t n = 0;
        while (prefix[n] != 0 && p_[n] == static_cast<Ch>(prefix[n]))
            ++n;
        if (prefix[n] != 0)
            return false;
        p_ += n;
        return true;
    }

    Size ParseSize() {
        if (Consume("hh"))
            return Size::Char;
        if (Consume("h"))
            return Size::Short;
        if (Consume("ll") || Consume("I64"))
            return Size::Long64;
        if (Consume("I32"))
            return Size::Long32;
        if (Consume("l") || Consume("w"))
            return Size::Long32;
        if (Consume("L"))
            return Size::Long64;
        if (Consume("I") || Consume("z") || Consume("j") || Consume("t"))
            return Size::Pointer;
        return Size::Default;
    }

    Spec ParseSpec() {
        Spec spec;
        ParseFlags(spec);
        ParseWidthAndPrecision(spec);
        spec.size = ParseSize();
        spec.type = *p_ != 0 ? static_cast<char>(*p_++) : 0;
        return spec;
    }

    // Whether a %s or %c argument is wide: the format's own width unless a prefix or the
    // upper-case type says otherwise.
    bool WideArgument(const Spec& spec) const {
        if (spec.size == Size::Short)
            return false;
        if (spec.size == Size::Long32)
            return true;
        const bool upper = spec.type == 'S' || spec.type == 'C';
        return upper ? !kWide : kWide;
    }

    size_t Room() const { return limit_ - out_.size(); }
    void Append(Ch c) { Append(std::basic_string_view<Ch>(&c, 1)); }
    void Append(std::basic_string_view<Ch> text) { out_.append(text.substr(0, Room())); }
    void AppendFill(size_t count) { out_.append(std::min(count, Room()), Ch(' ')); }

    void Pad(std::basic_string_view<Ch> body, const Spec& spec) {
        const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
        const size_t fill = body.size() < width ? width - body.size() : 0;
        if (!spec.left)
            AppendFill(fill);
        Append(body);
        if (spec.left)
            AppendFill(fill);
    }

    void AppendText(std::u16string_view wide, std::string_view narrow, bool isWide,
                    const Spec& spec) {
        std::basic_string<Ch> text;
        if constexpr (kWide) {
            text = isWide ? std::u16string(wide) : Widen(narrow);
        } else {
            text = isWide ? Narrow(wide) : std::string(narrow);
        }
        if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision)) {
            text.resize(spec.precision);
        }
        Pad(text, spec);
    }

    static std::u16string Widen(std::string_view narrow) {
        std::u16string wide;
        for (unsigned char c : narrow) {
            WCHAR converted = 0;
            const char byte = static_cast<char>(c);
            MultiByteToWideChar(CP_ACP, 0, &byte, 1, &converted, 1);
            wide += converted;
        }
        return wide;
    }

    static std::string Narrow(std::u16string_view wide) {
        std::string narrow;
        for (char16_t c : wide) {
            char converted = '?';
            WideCharToMultiByte(CP_ACP, 0, &c, 1, &converted, 1, nullptr, nullptr);
            narrow += converted;
        }
        return narrow;
    }

    // The characters of a string argument up to its terminator, and no further than the
    // precision: a string need not be terminated within the precision.
    template <typename Char>
    static std::basic_string_view<Char> ArgumentText(const Char* text, int precision) {
        const size_t most = precision >= 0 ? static_cast<size_t>(precision) : SIZE_MAX;
        size_t length = 0;
        while (length < most && text[length] != 0)
            ++length;
        return {text, length};
    }

    void ConvertString(const Spec& spec) {
        const bool wide = WideArgument(spec);
        const void* arg = va_arg(args_, const void*);
        if (arg == nullptr) {
            AppendText(u"(null)", "(null)", wide, spec);
        } else if (wide) {
            AppendText(ArgumentText(static_cast<const char16_t*>(arg), spec.precision), {}, true,
                       spec);
        } else {
            AppendText({}, ArgumentText(static_cast<const char*>(arg), spec.precision), false,
                       spec);
        }
    }

    void ConvertChar(const Spec& spec) {
        const bool wide = WideArgument(spec);
        const int arg = va_arg(args_, int);
        const char16_t wideChar = static_cast<char16_t>(arg);
        const char narrowChar = static_cast<char>(arg);
        AppendText(std::u16string_view(&wideChar, 1), std::string_view(&narrowChar, 1), wide,
                   {spec.left, false, false, false, false, spec.width, -1, spec.size, 'c'});
    }

    unsigned long long UnsignedArgument(Size size) {
        switch (size) {
            case Size::Char:
                return static_cast<unsigned char>(va_arg(args_, unsigned));
            case Size::Short:
                return static_cast<unsigned short>(va_arg(args_, unsigned));
            case Size::Long64:
                return va_arg(args_, unsigned long long);
            case Size::Pointer:
                return va_arg(args_, size_t);
            default:
                return va_arg(args_, unsigned);
        }
    }

    long long SignedArgument(Size size) {
        switch (size) {
            case Size::Char:
                return static_cast<signed char>(va_arg(args_, int));
            case Size::Short:
                return static_cast<short>(va_arg(args_, int));
            case Size::Long64:
                return va_arg(args_, long long);
            case Size::Pointer:
                return va_arg(args_, ptrdiff_t);
            default:
                return va_arg(args_, int);
        }
    }

    void ConvertInteger(const Spec& spec) {
        const bool isSigned = spec.type == 'd' || spec.type == 'i';
        bool negative = false;
        unsigned long long value;
        if (isSigned) {
            const long long arg = SignedArgument(spec.size);
            negative = arg < 0;
            value = negative ? 0ull - static_cast<unsigned long long>(arg) : arg;
        } else {
            value = UnsignedArgument(spec.size);
        }
        const unsigned base = spec.type == 'o'                         ? 8
                              : (spec.type == 'x' || spec.type == 'X') ? 16
                                                                       : 10;
        const char* digitSet = spec.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string digits;
        for (unsigned long long v = value; v != 0; v /= base)
            digits.insert(0, 1, digitSet[v % base]);
        if (spec.precision < 0 && digits.empty())
            digits.push_back('0');
        // Beyond the room the output holds, a precision or a zero-filled width are zeros only.
        const size_t precision = std::min<size_t>(spec.precision, limit_ + digits.size());
        if (spec.precision >= 0 && digits.size() < precision)
            digits.insert(0, precision - digits.size(), '0');
        std::string prefix = negative                   ? "-"
                             : (isSigned && spec.plus)  ? "+"
                             : (isSigned && spec.space) ? " "
                                                        : "";
        if (spec.alternate && value != 0) {
            if (base == 16)
                prefix += spec.type == 'X' ? "0X" : "0x";
            if (base == 8 && digits[0] != '0')
                prefix += "0";
        }
        Spec padding = spec;
        if (spec.zero && !spec.left && spec.precision < 0) {
            const size_t length = prefix.size() + digits.size();
            const size_t width = std::min<size_t>(spec.width, limit_ + length);
            if (length < width)
                digits.insert(0, width - length, '0');
            padding.width = 0;  // the zeros fill it
        }
        AppendAscii(prefix + digits, padding);
    }

    void ConvertPointer(const Spec& spec) {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(args_, void*));
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(value));
        AppendAscii(digits, spec);
    }

    // Floating point through the C library, but without the width, padded here so that a huge
    // one costs nothing, and with no more precision than can show: beyond the room left, the
    // integer digits and the exponent of any double still come after the room.
    void ConvertFloat(const Spec& spec) {
        constexpr size_t kDigitsBeyondTheRoom = 400;
        const size_t shown = Room() + kDigitsBeyondTheRoom;
        std::string format = "%";
        if (spec.plus)
            format += '+';
        if (spec.space)
            format += ' ';
        if (spec.alternate)
            format += '#';
        if (spec.precision >= 0) {
            format += '.';
            format += std::to_string(std::min<size_t>(spec.precision, shown));
        }
        format += spec.type;
        const double value = va_arg(args_, double);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::string text(std::snprintf(nullptr, 0, format.c_str(), value), '\0');
        std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
#pragma GCC diagnostic pop
        if (!spec.zero || spec.left || !std::isfinite(value)) {
            AppendAscii(text, spec);
            return;
        }
        const size_t width = std::min<size_t>(spec.width, shown);
        size_t digitsStart = text.find_first_not_of("+- ");
        if (text.compare(digitsStart, 2, "0x") == 0 || text.compare(digitsStart, 2, "0X") == 0)
            digitsStart += 2;
        if (text.size() < width)
            text.insert(digitsStart, width - text.size(), '0');
        AppendAscii(text, {});
    }

    void AppendAscii(const std::string& text, const Spec& spec) {
        Pad(std::basic_string<Ch>(text.begin(), text.end()), spec);
    }

    void Convert(const Spec& spec) {
        switch (spec.type) {
            case 's':
            case 'S':
                ConvertString(spec);
                break;
            case 'c':
            case 'C':
                ConvertChar(spec);
                break;
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                ConvertInteger(spec);
                break;
            case 'p':
                ConvertPointer(spec);
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                ConvertFloat(spec);
                break;
            case 0:
                break;
            default:
                Append(static_cast<Ch>(spec.type));
                break;
        }
    }

    const Ch* p_;
    const size_t limit_;
    va_list args_;
    std::basic_string<Ch> out_;
};

template <typename Ch>
std::optional<std::basic_string<Ch>> Format(const Ch* format, va_list args, size_t limit) {
    if (format == nullptr)
        return std::nullopt;
    return Formatter<Ch>(format, args, limit).Run();
}

// wsprintf: at most 1023 characters and a terminator.
template <typename Ch>
int FormatLimited(Ch* out, const Ch* format, va_list args) {
    const auto text = Format(format, args, kWsprintfLimit - 1);
    if (!text || out == nullptr)
        return -1;
    text->copy(out, text->size());
    out[text->size()] = 0;
    return static_cast<int>(text->size());
}

// _snprintf: `count` characters at most; terminated only when there is room; -1 when cut.
template <typename Ch>
int FormatCounted(Ch* out, size_t count, const Ch* format, va_list args) {
    const auto text = Format(format, args, std::max(count, count + 1));
    if (!text || out == nullptr)
        return -1;
    const size_t copied = text->size() < count ? text->size() : count;
    text->copy(out, copied);
    if (copied < count)
        out[copied] = 0;
    return text->size() <= count ? static_cast<int>(text->size()) : -1;
}

// StringCchPrintf: always terminated; a cut text reports an insufficient buffer.
template <typename Ch>
HRESULT FormatSafe(Ch* dest, size_t destChars, const Ch* format, va_list args) {
    if (dest == nullptr || destChars == 0 || destChars > STRSAFE_MAX_CCH) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    const auto text = Format(format, args, destChars);
    if (!text) {
        dest[0] = 0;
        return STRSAFE_E_INVALID_PARAMETER;
    }
    const size_t copied = text->size() < destChars ? text->size() : destChars - 1;
    text->copy(dest, copied);
    dest[copied] = 0;
    return copied == text->size() ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

}  // namespace

int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args) try {
    return FormatLimited(out, format, args);
}
EXPORT_GUARD(0)

int wvsprintfA(LPSTR out, LPCSTR format, va_list args) try {
    return FormatLimited(out, format, args);
}
EXPORT_GUARD(0)

int wsprintfW(LPWSTR out, LPCWSTR format, ...) try {
    va_list args;
    va_start(args, format);
    const int result = FormatLimited(out, format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(0)

int wsprintfA(LPSTR out, LPCSTR format, ...) try {
    va_list args;
    va_start(args, format);
    const int result = FormatLimited(out, format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(0)

int _snwprintf(WCHAR* out, size_t count, const WCHAR* format, ...) try {
    va_list args;
    va_start(args, format);
    const int result = FormatCounted(out, count, format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(-1)

int _snprintf(char* out, size_t count, const char* format, ...) try {
    va_list args;
    va_start(args, format);
    const int result = FormatCounted(out, count, format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(-1)

HRESULT StringCchVPrintfW(LPWSTR dest, size_t destChars, LPCWSTR format, va_list args) try {
    return FormatSafe(dest, destChars, format, args);
}
EXPORT_GUARD(E_OUTOFMEMORY)

HRESULT StringCchVPrintfA(LPSTR dest, size_t destChars, LPCSTR format, va_list args) try {
    return FormatSafe(dest, destChars, format, args);
}
EXPORT_GUARD(E_OUTOFMEMORY)

HRESULT StringCchPrintfW(LPWSTR dest, size_t destChars, LPCWSTR format, ...) try {
    va_list args;
    va_start(args, format);
    const HRESULT result = FormatSafe(dest, destChars, format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(E_OUTOFMEMORY)

HRESULT StringCchPrintfA(LPSTR dest, size_t destChars, LPCSTR format, ...) try {
    va_list args;
    va_start(args, format);
    const HRESULT result = FormatSafe(dest, destChars, format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(E_OUTOFMEMORY)

HRESULT StringCbPrintfW(LPWSTR dest, size_t destBytes, LPCWSTR format, ...) try {
    va_list args;
    va_start(args, format);
    const HRESULT result = FormatSafe(dest, destBytes / sizeof(WCHAR), format, args);
    va_end(args);
    return result;
}
EXPORT_GUARD(E_OUTOFMEMORY)
