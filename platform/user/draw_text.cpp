// DrawTextW: text formatted in a rectangle, with line breaks, alignment, ellipses, prefix
// characters and right-to-left reading (the graphics engine orders and shapes the runs).
#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr char16_t kEllipsis[] = u"...";

struct Line {
    std::u16string text;
    int underline = -1;  // the character the prefix marks, or -1
};

bool IsRightToLeft(char16_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

int Width(HDC hdc, const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Removes prefix characters: "&x" underlines x, "&&" is one "&".
Line WithoutPrefix(const std::u16string& text, UINT format) {
    if (format & DT_NOPREFIX)
        return {text, -1};
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && line.underline < 0 && !(format & DT_HIDEPREFIX))
                line.underline = static_cast<int>(line.text.size());
        } else if (text[i] == u'&') {
            continue;
        }
        line.text.push_back(text[i]);
    }
    return line;
}

std::u16string ExpandTabs(const std::u16string& text) {
    std::u16string expanded;
    for (char16_t c : text)
        expanded +=
            c == u'\t' ? std::u16string(8 - expanded.size() % 8, u' ') : std::u16string(1, c);
    return expanded;
}

// Splits at line ends and, with a width, between words.
std::vector<std::u16string> BreakLines(HDC hdc, const std::u16string& text, UINT format,
                                       int width) {
    std::vector<std::u16string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::u16string current;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                paragraphs.push_back(current);
                current.clear();
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            } else {
                current.push_back(text[i]);
            }
        }
        paragraphs.push_back(current);
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE))
        return paragraphs;
    std::vector<std::u16string> lines;
    for (const auto& paragraph : paragraphs) {
        std::u16string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            size_t end = paragraph.find(u' ', at);
            if (end == std::u16string::npos)
                end = paragraph.size();
            const std::u16string word = paragraph.substr(at, end - at);
            const std::u16string candidate = line.empty() ? word : line + u" " + word;
            if (!line.empty() && Width(hdc, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            at = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

std::u16string WithEllipsis(HDC hdc, const std::u16string& text, int width) {
    if (Width(hdc, text) <= width)
        return text;
    std::u16string cut = text;
    while (!cut.empty() && Width(hdc, cut + kEllipsis) > width)
        cut.pop_back();
    return cut + kEllipsis;
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    if (!rect || !text)
        return 0;
    const std::u16string source(
        text, count < 0 ? static_cast<size_t>(lstrlenW(text)) : static_cast<size_t>(count));
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(hdc, &metrics))
        return 0;
    const int lineHeight =
        metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    const int width = rect->right - rect->left;
    const std::u16string expanded = (format & DT_EXPANDTABS) ? ExpandTabs(source) : source;
    const Line prefixed = WithoutPrefix(expanded, format);
    std::vector<Line> lines;
    int widest = 0;
    for (const auto& raw : BreakLines(hdc, prefixed.text, format, width)) {
        Line line{raw, -1};
        if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) &&
            !(format & DT_CALCRECT))
            line.text = WithEllipsis(hdc, line.text, width);
        widest = std::max(widest, Width(hdc, line.text));
        lines.push_back(line);
    }
    // The prefix's underline belongs to the first line.
    if (!lines.empty() && prefixed.underline >= 0 &&
        prefixed.underline < static_cast<int>(lines.front().text.size()))
        lines.front().underline = prefixed.underline;
    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - height;
    }
    const UINT previousAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    for (const Line& line : lines) {
        const std::u16string& shown = line.text;
        const int lineWidth = Width(hdc, shown);
        int left = rect->left;
        if (format & DT_CENTER)
            left = rect->left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            left = rect->right - lineWidth;
        const UINT options = ((format & DT_NOCLIP) ? 0 : ETO_CLIPPED) |
                             ((format & DT_RTLREADING) ? ETO_RTLREADING : 0);
        ExtTextOutW(hdc, left, top, options, rect, shown.c_str(), static_cast<UINT>(shown.size()),
                    nullptr);
        if (line.underline >= 0 && std::none_of(shown.begin(), shown.end(), IsRightToLeft)) {
            const int start = left + Width(hdc, shown.substr(0, line.underline));
            const int end = left + Width(hdc, shown.substr(0, line.underline + 1));
            RECT underline{start, top + metrics.tmAscent + 1, end, top + metrics.tmAscent + 2};
            const HBRUSH brush = CreateSolidBrush(GetTextColor(hdc));
            FillRect(hdc, &underline, brush);
            DeleteObject(brush);
        }
        top += lineHeight;
    }
    SetTextAlign(hdc, previousAlign);
    return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - rect->top
                                                                           : height;
}
