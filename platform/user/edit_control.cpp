// The edit control: single-line and multi-line text with a selection, typing, the EM_*
// messages and the EN_* notifications (EN_CHANGE also when the program sets the text of a
// single-line edit, as the system does).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"

namespace platform::user {
namespace {

constexpr size_t kDefaultLimit = 32767;
constexpr int kMargin = 2;

struct EditLine {
    size_t start;
    size_t length;
};

struct EditState {
    std::u16string text;
    size_t anchor = 0;  // the selection runs from the anchor to the caret
    size_t caret = 0;
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool focused = false;
    bool selecting = false;  // the left button is down
    WCHAR passwordChar = u'*';
    int scrollX = 0;
    size_t firstLine = 0;
};

bool IsMultiline(HWND hwnd) {
    return (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

bool IsReadOnly(HWND hwnd) {
    return (StyleOf(hwnd) & ES_READONLY) != 0;
}

// What is drawn: the password character in place of each letter of a password edit.
std::u16string Shown(HWND hwnd, const EditState& state, size_t start, size_t length) {
    std::u16string part = state.text.substr(start, length);
    if ((StyleOf(hwnd) & ES_PASSWORD) && !IsMultiline(hwnd) && state.passwordChar)
        std::fill(part.begin(), part.end(), state.passwordChar);
    return part;
}

int TextWidth(HDC hdc, const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A DC of the control with its font, for measuring.
class MeasuringDc {
public:
    explicit MeasuringDc(HWND hwnd) : hwnd_(hwnd), hdc_(GetDC(hwnd)) {
        previous_ = SelectObject(hdc_, ControlFont(hwnd));
    }
    ~MeasuringDc() {
        SelectObject(hdc_, previous_);
        ReleaseDC(hwnd_, hdc_);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    operator HDC() const { return hdc_; }

private:
    HWND hwnd_;
    HDC hdc_;
    HGDIOBJ previous_;
};

// The lines a multi-line edit shows: paragraphs end at "\r\n"; without ES_AUTOHSCROLL a line
// breaks after the last space that fits, or inside a word longer than the line.
std::vector<EditLine> Layout(HWND hwnd, const EditState& state, HDC hdc) {
    if (!IsMultiline(hwnd))
        return {{0, state.text.size()}};
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = std::max<LONG>(1, client.right - 2 * kMargin);
    const bool wraps = !(StyleOf(hwnd) & (ES_AUTOHSCROLL | WS_HSCROLL));
    std::vector<EditLine> lines;
    size_t start = 0;
    for (;;) {
        size_t end = state.text.find(u"\r\n", start);
        const size_t paragraphEnd = end == std::u16string::npos ? state.text.size() : end;
        size_t lineStart = start;
        while (wraps &&
               TextWidth(hdc, state.text.substr(lineStart, paragraphEnd - lineStart)) > width) {
            size_t fit = lineStart + 1;
            while (fit < paragraphEnd &&
                   TextWidth(hdc, state.text.substr(lineStart, fit + 1 - lineStart)) <= width)
                ++fit;
            const size_t space = state.text.rfind(u' ', fit);
            const size_t breakAt =
                space != std::u16string::npos && space >= lineStart && space < fit ? space + 1
                                                                                   : fit;
            lines.push_back({lineStart, breakAt - lineStart});
            lineStart = breakAt;
        }
        lines.push_back({lineStart, paragraphEnd - lineStart});
        if (end == std::u16string::npos)
            return lines;
        start = end + 2;
    }
}

size_t LineOf(const std::vector<EditLine>& lines, size_t position) {
    for (size_t i = lines.size(); i-- > 0;) {
        if (position >= lines[i].start)
            return i;
    }
    return 0;
}

int LineLeft(HWND hwnd, HDC hdc, const std::u16string& shown, int width) {
    const LONG_PTR style = StyleOf(hwnd);
    const int free = width - 2 * kMargin - TextWidth(hdc, shown);
    if (style & ES_RIGHT)
        return kMargin + std::max(0, free);
    if (style & ES_CENTER)
        return kMargin + std::max(0, free / 2);
    return kMargin;
}

int TopOfText(HWND hwnd, HDC hdc) {
    if (IsMultiline(hwnd))
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    return std::max<LONG>(0, (client.bottom - metrics.tmHeight) / 2);
}

// The position of the character boundary nearest to a point of the client area.
size_t PositionAt(HWND hwnd, const EditState& state, POINT point) {
    MeasuringDc hdc(hwnd);
    const auto lines = Layout(hwnd, state, hdc);
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    RECT client;
    GetClientRect(hwnd, &client);
    const int row =
        std::max(0, (point.y - TopOfText(hwnd, hdc)) / std::max<LONG>(1, metrics.tmHeight));
    const EditLine& line =
        lines[std::min(lines.size() - 1, state.firstLine + static_cast<size_t>(row))];
    const std::u16string shown = Shown(hwnd, state, line.start, line.length);
    const int x = point.x + state.scrollX - LineLeft(hwnd, hdc, shown, client.right);
    for (size_t i = 0; i < line.length; ++i) {
        const int before = TextWidth(hdc, shown.substr(0, i));
        const int after = TextWidth(hdc, shown.substr(0, i + 1));
        if (x < (before + after) / 2)
            return line.start + i;
    }
    return line.start + line.length;
}

// Scrolls so that the caret stays in view.
void KeepCaretVisible(HWND hwnd, EditState& state) {
    MeasuringDc hdc(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const auto lines = Layout(hwnd, state, hdc);
    const size_t row = LineOf(lines, state.caret);
    if (IsMultiline(hwnd)) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(hdc, &metrics);
        const size_t visible =
            std::max<size_t>(1, client.bottom / std::max<LONG>(1, metrics.tmHeight));
        if (row < state.firstLine)
            state.firstLine = row;
        else if (row >= state.firstLine + visible)
            state.firstLine = row + 1 - visible;
    }
    const EditLine& line = lines[row];
    const int caretX = TextWidth(hdc, Shown(hwnd, state, line.start, state.caret - line.start));
    const int room = client.right - 2 * kMargin;
    if (caretX - state.scrollX > room)
        state.scrollX = caretX - room * 2 / 3;
    if (caretX < state.scrollX)
        state.scrollX = std::max(0, caretX - room / 3);
}

void Select(HWND hwnd, EditState& state, size_t anchor, size_t caret) {
    state.anchor = std::min(anchor, state.text.size());
    state.caret = std::min(caret, state.text.size());
    KeepCaretVisible(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

size_t SelectionStart(const EditState& state) {
    return std::min(state.anchor, state.caret);
}

size_t SelectionEnd(const EditState& state) {
    return std::max(state.anchor, state.caret);
}

// The text changed: the window's title follows it, then EN_UPDATE and EN_CHANGE.
void Changed(HWND hwnd, EditState& state, bool notify) {
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
    KeepCaretVisible(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify) {
        NotifyParent(hwnd, EN_UPDATE);
        NotifyParent(hwnd, EN_CHANGE);
    }
}

// Replaces the selection as typing does: false when the limit leaves no room.
bool ReplaceSelection(HWND hwnd, EditState& state, std::u16string insert, bool byUser) {
    const size_t start = SelectionStart(state);
    const size_t removed = SelectionEnd(state) - start;
    if (byUser && state.text.size() - removed + insert.size() > state.limit) {
        const size_t room = state.limit > state.text.size() - removed
                                ? state.limit - (state.text.size() - removed)
                                : 0;
        insert.resize(std::min(insert.size(), room));
        NotifyParent(hwnd, EN_MAXTEXT);
        if (insert.empty() && removed == 0)
            return false;
    }
    state.text.replace(start, removed, insert);
    state.anchor = state.caret = start + insert.size();
    state.modified = true;
    Changed(hwnd, state, true);
    return true;
}

bool Accepts(HWND hwnd, WCHAR c) {
    if ((StyleOf(hwnd) & ES_NUMBER) && (c < u'0' || c > u'9'))
        return false;
    return c >= 0x20 || c == u'\t';
}

WCHAR Cased(HWND hwnd, WCHAR c) {
    const LONG_PTR style = StyleOf(hwnd);
    if (style & ES_UPPERCASE)
        return towupper(c);
    if (style & ES_LOWERCASE)
        return towlower(c);
    return c;
}

void Type(HWND hwnd, EditState& state, WCHAR c) {
    if (c == 0x01) {  // Ctrl+A
        Select(hwnd, state, 0, state.text.size());
        return;
    }
    if (IsReadOnly(hwnd))
        return;
    if (c == u'\b') {
        if (state.anchor == state.caret && state.caret > 0) {
            const size_t back =
                state.caret >= 2 && state.text.compare(state.caret - 2, 2, u"\r\n") == 0 ? 2 : 1;
            state.anchor = state.caret - back;
        }
        if (state.anchor != state.caret)
            ReplaceSelection(hwnd, state, u"", true);
        return;
    }
    if (c == u'\r') {
        if (IsMultiline(hwnd))
            ReplaceSelection(hwnd, state, u"\r\n", true);
        return;
    }
    if (!Accepts(hwnd, c)) {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceSelection(hwnd, state, std::u16string(1, Cased(hwnd, c)), true);
}

// The caret's new place for a movement key, or nothing for other keys.
std::optional<size_t> Moved(HWND hwnd, const EditState& state, UINT key) {
    MeasuringDc hdc(hwnd);
    const auto lines = Layout(hwnd, state, hdc);
    const size_t row = LineOf(lines, state.caret);
    switch (key) {
        case VK_LEFT:
            if (state.caret >= 2 && state.text.compare(state.caret - 2, 2, u"\r\n") == 0)
                return state.caret - 2;
            return state.caret > 0 ? state.caret - 1 : 0;
        case VK_RIGHT:
            if (state.text.compare(state.caret, 2, u"\r\n") == 0)
                return state.caret + 2;
            return std::min(state.caret + 1, state.text.size());
        case VK_HOME:
            return lines[row].start;
        case VK_END:
            return lines[row].start + lines[row].length;
        case VK_UP:
        case VK_DOWN: {
            if (!IsMultiline(hwnd))
                return key == VK_UP ? lines[row].start : lines[row].start + lines[row].length;
            const size_t target =
                key == VK_UP ? (row > 0 ? row - 1 : 0) : std::min(row + 1, lines.size() - 1);
            return lines[target].start +
                   std::min(state.caret - lines[row].start, lines[target].length);
        }
        default:
            return std::nullopt;
    }
}

void PressKey(HWND hwnd, EditState& state, UINT key) {
    if (key == VK_DELETE) {
        if (IsReadOnly(hwnd))
            return;
        if (state.anchor == state.caret && state.caret < state.text.size())
            state.anchor = state.text.compare(state.caret, 2, u"\r\n") == 0 ? state.caret + 2
                                                                            : state.caret + 1;
        if (state.anchor != state.caret)
            ReplaceSelection(hwnd, state, u"", true);
        return;
    }
    const auto caret = Moved(hwnd, state, key);
    if (!caret)
        return;
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    Select(hwnd, state, extend ? state.anchor : *caret, *caret);
}

void Paint(HWND hwnd, EditState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd);
    const UINT colours = !enabled || IsReadOnly(hwnd) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    FillRect(hdc, &client, ParentBrush(hwnd, hdc, colours));
    if (!enabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    const auto lines = Layout(hwnd, state, hdc);
    const bool showSelection = state.focused || (StyleOf(hwnd) & ES_NOHIDESEL);
    int y = TopOfText(hwnd, hdc);
    for (size_t row = state.firstLine; row < lines.size() && y < client.bottom;
         ++row, y += metrics.tmHeight) {
        const EditLine& line = lines[row];
        const std::u16string shown = Shown(hwnd, state, line.start, line.length);
        const int left = LineLeft(hwnd, hdc, shown, client.right) - state.scrollX;
        ExtTextOutW(hdc, left, y, 0, nullptr, shown.c_str(), static_cast<UINT>(shown.size()),
                    nullptr);
        const size_t from = std::clamp(SelectionStart(state), line.start, line.start + line.length);
        const size_t to = std::clamp(SelectionEnd(state), line.start, line.start + line.length);
        if (showSelection && from < to) {
            const int x0 = left + TextWidth(hdc, shown.substr(0, from - line.start));
            const int x1 = left + TextWidth(hdc, shown.substr(0, to - line.start));
            RECT band{x0, y, x1, y + metrics.tmHeight};
            FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            const COLORREF previous = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            const std::u16string part = shown.substr(from - line.start, to - from);
            ExtTextOutW(hdc, x0, y, 0, nullptr, part.c_str(), static_cast<UINT>(part.size()),
                        nullptr);
            SetTextColor(hdc, previous);
        }
        if (state.focused && state.caret >= line.start && state.caret <= line.start + line.length &&
            LineOf(lines, state.caret) == row) {
            const int x = left + TextWidth(hdc, shown.substr(0, state.caret - line.start));
            RECT caret{x, y, x + 1, y + metrics.tmHeight};
            InvertRect(hdc, &caret);
        }
    }
}

LRESULT GetSelection(const EditState& state, WPARAM wParam, LPARAM lParam) {
    const auto start = static_cast<DWORD>(SelectionStart(state));
    const auto end = static_cast<DWORD>(SelectionEnd(state));
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = end;
    return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
}

// EM_SETSEL: a start of -1 removes the selection; an end of -1 runs to the end of the text.
void SetSelection(HWND hwnd, EditState& state, WPARAM wParam, LPARAM lParam) {
    const auto start = static_cast<INT_PTR>(wParam);
    const auto end = static_cast<INT_PTR>(lParam);
    if (start == -1) {
        Select(hwnd, state, state.caret, state.caret);
        return;
    }
    const size_t size = state.text.size();
    const size_t from = start < 0 ? size : std::min<size_t>(static_cast<size_t>(start), size);
    const size_t to = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
    Select(hwnd, state, from, to);
}

LRESULT LineMessage(HWND hwnd, const EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    MeasuringDc hdc(hwnd);
    const auto lines = Layout(hwnd, state, hdc);
    const auto index = static_cast<INT_PTR>(wParam);
    switch (message) {
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(lines.size());
        case EM_LINEFROMCHAR:
            return static_cast<LRESULT>(
                LineOf(lines, index < 0 ? state.caret : static_cast<size_t>(index)));
        case EM_LINEINDEX: {
            const size_t row = index < 0 ? LineOf(lines, state.caret) : static_cast<size_t>(index);
            return row < lines.size() ? static_cast<LRESULT>(lines[row].start) : -1;
        }
        case EM_LINELENGTH:
            return static_cast<LRESULT>(
                lines[LineOf(lines, index < 0 ? state.caret : static_cast<size_t>(index))].length);
        case EM_GETLINE: {
            // The buffer's first WORD holds its size; the line is copied without a terminator.
            if (static_cast<size_t>(wParam) >= lines.size() || !lParam)
                return 0;
            auto* buffer = reinterpret_cast<WCHAR*>(lParam);
            const size_t room = *reinterpret_cast<WORD*>(buffer);
            const EditLine& line = lines[static_cast<size_t>(wParam)];
            const size_t count = std::min(room, line.length);
            std::copy_n(state.text.begin() + static_cast<std::ptrdiff_t>(line.start), count,
                        buffer);
            return static_cast<LRESULT>(count);
        }
        default:
            return 0;
    }
}

LRESULT DialogCode(HWND hwnd, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    const bool enter = msg && ((msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) ||
                               (msg->message == WM_CHAR && msg->wParam == u'\r'));
    if (enter && IsMultiline(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT HandleEdit(HWND hwnd, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            state.text = TextOf(hwnd);
            return 0;
        case WM_SETTEXT:
            state.text = std::u16string(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
            state.anchor = state.caret = 0;
            state.scrollX = 0;
            state.firstLine = 0;
            state.modified = false;
            Changed(hwnd, state, !IsMultiline(hwnd));
            return TRUE;
        case WM_GETDLGCODE:
            return DialogCode(hwnd, lParam);
        case WM_CHAR:
            Type(hwnd, state, static_cast<WCHAR>(wParam));
            return 0;
        case WM_KEYDOWN:
            PressKey(hwnd, state, static_cast<UINT>(wParam));
            return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            SetCapture(hwnd);
            state.selecting = true;
            const size_t at = PositionAt(hwnd, state, PointOf(lParam));
            Select(hwnd, state, (wParam & MK_SHIFT) ? state.anchor : at, at);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (state.selecting) {
                const size_t at = PositionAt(hwnd, state, PointOf(lParam));
                Select(hwnd, state, state.anchor, at);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state.selecting) {
                state.selecting = false;
                ReleaseCapture();
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            Select(hwnd, state, 0, state.text.size());
            return 0;
        case WM_SETFOCUS:
            state.focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            state.focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case EM_GETSEL:
            return GetSelection(state, wParam, lParam);
        case EM_SETSEL:
            SetSelection(hwnd, state, wParam, lParam);
            return 0;
        case EM_REPLACESEL:
            ReplaceSelection(hwnd, state, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"", false);
            return 0;
        case EM_LIMITTEXT:  // EM_SETLIMITTEXT is the same message
            state.limit = wParam ? static_cast<size_t>(wParam)
                                 : (IsMultiline(hwnd) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(state.limit);
        case EM_GETMODIFY:
            return state.modified;
        case EM_SETMODIFY:
            state.modified = wParam != 0;
            return 0;
        case EM_SETREADONLY:
            SetWindowLongPtrW(hwnd, GWL_STYLE,
                              wParam ? StyleOf(hwnd) | ES_READONLY : StyleOf(hwnd) & ~ES_READONLY);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case EM_SETPASSWORDCHAR:
            state.passwordChar = static_cast<WCHAR>(wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case EM_GETPASSWORDCHAR:
            return state.passwordChar;
        case EM_SCROLLCARET:
            KeepCaretVisible(hwnd, state);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case EM_GETLINECOUNT:
        case EM_LINEFROMCHAR:
        case EM_LINEINDEX:
        case EM_LINELENGTH:
        case EM_GETLINE:
            return LineMessage(hwnd, state, message, wParam, lParam);
        case EM_CANUNDO:
            return FALSE;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterEditClass() {
    RegisterControlClass(WC_EDITW, ControlProc<EditState, HandleEdit, Paint>,
                         CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
}

}  // namespace platform::user
