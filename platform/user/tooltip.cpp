// Tooltips ("tooltips_class32"): a popup that shows a tool's text once the mouse has rested on
// the tool for the initial delay, on the layer's clock, and hides it after the pop delay, when
// the mouse leaves the tool (looked for on the same clock) or a button goes down. The tooltip sees
// the mouse through the tool's window (TTF_SUBCLASS) or through TTM_RELAYEVENT. Texts are copied
// when given.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/copy_text.h"
#include "user/window_subclass.h"

namespace platform::user {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheckDelay = 50;  // how often the mouse is looked for while on a tool
constexpr int kMargin = 4;             // between the border and the text

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::u16string text;
};

struct TooltipState {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    UINT initialDelay = GetDoubleClickTime();
    UINT popDelay = GetDoubleClickTime() * 10;
    int hovered = -1;         // the tool under the mouse
    int shown = -1;           // the tool whose tip is shown
    bool suppressed = false;  // a button went down on the hovered tool
};

// The window whose mouse messages belong to the tool.
HWND WatchedWindow(const Tool& tool) {
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

bool SameTool(const Tool& tool, const TTTOOLINFOW& info) {
    return tool.hwnd == info.hwnd && tool.id == info.uId;
}

int FindTool(const TooltipState& state, const TTTOOLINFOW* info) {
    if (!info)
        return -1;
    for (size_t i = 0; i < state.tools.size(); ++i) {
        if (SameTool(state.tools[i], *info))
            return static_cast<int>(i);
    }
    return -1;
}

std::u16string TextOfInfo(const TTTOOLINFOW& info) {
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACKW)
        return {};
    if (IS_INTRESOURCE(info.lpszText)) {
        std::array<WCHAR, 1024> buffer{};
        const int length =
            LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)),
                        buffer.data(), static_cast<int>(buffer.size()));
        return std::u16string(buffer.data(), static_cast<size_t>(std::max(length, 0)));
    }
    return info.lpszText;
}

constexpr size_t kInfoSizeWithoutParam = offsetof(TTTOOLINFOW, lParam);

bool IsInfo(const TTTOOLINFOW* info) {
    return info && info->cbSize >= kInfoSizeWithoutParam;
}

// The tool a mouse message in `window` at `point` (its client coordinates) is over.
int ToolAt(const TooltipState& state, HWND window, POINT point) {
    for (size_t i = 0; i < state.tools.size(); ++i) {
        const Tool& tool = state.tools[i];
        if (WatchedWindow(tool) != window)
            continue;
        if ((tool.flags & TTF_IDISHWND) || PtInRect(&tool.rect, point))
            return static_cast<int>(i);
    }
    return -1;
}

void NotifyTool(const Tool& tool, UINT code) {
    NMHDR header{};
    header.hwndFrom = nullptr;
    header.idFrom = tool.id;
    header.code = code;
    if (IsWindow(tool.hwnd))
        SendMessageW(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void Pop(HWND hwnd, TooltipState& state) {
    KillTimer(hwnd, kPopTimer);
    if (state.shown < 0)
        return;
    const Tool tool = state.tools[static_cast<size_t>(state.shown)];
    state.shown = -1;
    ShowWindow(hwnd, SW_HIDE);
    NotifyTool(tool, TTN_POP);
}

UINT TextFormat(HWND hwnd, const TooltipState& state) {
    UINT format = DT_LEFT | (state.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
    if (StyleOf(hwnd) & TTS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

SIZE TipSize(HWND hwnd, const TooltipState& state, const std::u16string& text) {
    const HDC hdc = GetDC(hwnd);
    const HGDIOBJ previous = SelectObject(hdc, ControlFont(hwnd));
    RECT bounds{0, 0, state.maxWidth >= 0 ? state.maxWidth : 0, 0};
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &bounds,
              TextFormat(hwnd, state) | DT_CALCRECT);
    SelectObject(hdc, previous);
    ReleaseDC(hwnd, hdc);
    return {bounds.right + 2 * (kMargin + 1), bounds.bottom + 2 * (kMargin + 1)};
}

bool MayShow(HWND hwnd, const TooltipState& state, const Tool& tool) {
    if (!state.active)
        return false;
    if (StyleOf(hwnd) & TTS_ALWAYSTIP)
        return true;
    return GetAncestor(WatchedWindow(tool), GA_ROOT) == GetActiveWindow();
}

// Shows the hovered tool's tip below the mouse, kept on the screen.
void Show(HWND hwnd, TooltipState& state) {
    KillTimer(hwnd, kShowTimer);
    if (state.hovered < 0 || state.suppressed)
        return;
    const Tool& tool = state.tools[static_cast<size_t>(state.hovered)];
    if (!MayShow(hwnd, state, tool) || tool.text.empty())
        return;
    SetWindowTextW(hwnd, tool.text.c_str());
    const SIZE size = TipSize(hwnd, state, tool.text);
    POINT at{};
    GetCursorPos(&at);
    at.y += GetSystemMetrics(SM_CYCURSOR);
    at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
    at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    state.shown = state.hovered;
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyTool(tool, TTN_SHOW);
    SetTimer(hwnd, kPopTimer, state.popDelay, nullptr);
}

// The hovered tool is left once the mouse is no longer over its window or rectangle.
bool MouseStillOn(const TooltipState& state) {
    if (state.hovered < 0)
        return false;
    const Tool& tool = state.tools[static_cast<size_t>(state.hovered)];
    POINT point{};
    GetCursorPos(&point);
    const HWND window = WatchedWindow(tool);
    if (WindowFromPoint(point) != window)
        return false;
    ScreenToClient(window, &point);
    return (tool.flags & TTF_IDISHWND) || PtInRect(&tool.rect, point);
}

void Leave(HWND hwnd, TooltipState& state) {
    Pop(hwnd, state);
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kLeaveTimer);
    state.hovered = -1;
}

void Relay(HWND hwnd, TooltipState& state, const MSG& message) {
    if (message.message == WM_MOUSEMOVE) {
        const int tool = ToolAt(state, message.hwnd, PointOf(message.lParam));
        if (tool == state.hovered)
            return;
        Leave(hwnd, state);
        state.hovered = tool;
        state.suppressed = false;
        if (tool >= 0) {
            SetTimer(hwnd, kShowTimer, state.initialDelay, nullptr);
            SetTimer(hwnd, kLeaveTimer, kLeaveCheckDelay, nullptr);
        }
        return;
    }
    const bool button = message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN ||
                        message.message == WM_MBUTTONDOWN;
    if (button) {
        Pop(hwnd, state);
        KillTimer(hwnd, kShowTimer);
        state.suppressed = true;
    }
}

bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

LRESULT ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                       DWORD_PTR data) {
    const auto tooltip = reinterpret_cast<HWND>(data);
    if (IsMouseMessage(message) && IsWindow(tooltip)) {
        MSG relayed{};
        relayed.hwnd = window;
        relayed.message = message;
        relayed.wParam = wParam;
        relayed.lParam = lParam;
        SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    return NextSubclassProc(window, message, wParam, lParam);
}

UINT_PTR SubclassIdOf(HWND tooltip) {
    return reinterpret_cast<UINT_PTR>(tooltip);
}

LRESULT AddTool(HWND hwnd, TooltipState& state, const TTTOOLINFOW* info) {
    if (!IsInfo(info) || FindTool(state, info) >= 0)
        return FALSE;
    Tool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.text = TextOfInfo(*info);
    if (tool.flags & TTF_SUBCLASS)
        AddSubclass(WatchedWindow(tool), ToolWindowProc, SubclassIdOf(hwnd),
                    reinterpret_cast<DWORD_PTR>(hwnd));
    state.tools.push_back(std::move(tool));
    return TRUE;
}

void DeleteTool(HWND hwnd, TooltipState& state, const TTTOOLINFOW* info) {
    const int index = FindTool(state, info);
    if (index < 0)
        return;
    Pop(hwnd, state);
    state.hovered = -1;
    const Tool& tool = state.tools[static_cast<size_t>(index)];
    if (tool.flags & TTF_SUBCLASS)
        RemoveSubclass(WatchedWindow(tool), ToolWindowProc, SubclassIdOf(hwnd));
    state.tools.erase(state.tools.begin() + index);
}

void SetDelay(TooltipState& state, WPARAM which, LPARAM value) {
    const int asked = static_cast<SHORT>(LOWORD(value));
    const UINT initial = asked < 0 ? GetDoubleClickTime() : static_cast<UINT>(asked);
    switch (which) {
        case TTDT_INITIAL:
            state.initialDelay = initial;
            break;
        case TTDT_AUTOPOP:
            state.popDelay = asked < 0 ? GetDoubleClickTime() * 10 : static_cast<UINT>(asked);
            break;
        case TTDT_AUTOMATIC:
            state.initialDelay = initial;
            state.popDelay = initial * 10;
            break;
        default:
            break;
    }
}

LRESULT Handle(HWND hwnd, TooltipState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    switch (message) {
        case TTM_ADDTOOLW:
            return AddTool(hwnd, state, info);
        case TTM_DELTOOLW:
            DeleteTool(hwnd, state, info);
            return 0;
        case TTM_UPDATETIPTEXTW:
            if (const int index = FindTool(state, info); index >= 0) {
                state.tools[static_cast<size_t>(index)].text = TextOfInfo(*info);
                if (state.shown == index)
                    InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case TTM_NEWTOOLRECTW:
            if (const int index = FindTool(state, info); index >= 0)
                state.tools[static_cast<size_t>(index)].rect = info->rect;
            return 0;
        case TTM_GETTEXTW:
            if (const int index = FindTool(state, info); index >= 0 && info->lpszText) {
                const size_t size = wParam ? wParam : 80;
                CopyText(state.tools[static_cast<size_t>(index)].text, info->lpszText, size);
            }
            return 0;
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(state.tools.size());
        case TTM_ACTIVATE:
            state.active = wParam != 0;
            if (!state.active)
                Pop(hwnd, state);
            return 0;
        case TTM_SETMAXTIPWIDTH: {
            const int previous = state.maxWidth;
            state.maxWidth = static_cast<int>(lParam);
            return previous;
        }
        case TTM_GETMAXTIPWIDTH:
            return state.maxWidth;
        case TTM_SETDELAYTIME:
            SetDelay(state, wParam, lParam);
            return 0;
        case TTM_RELAYEVENT:
            if (lParam)
                Relay(hwnd, state, *reinterpret_cast<const MSG*>(lParam));
            return 0;
        case TTM_POP:
            Pop(hwnd, state);
            return 0;
        case WM_TIMER:
            if (wParam == kShowTimer)
                Show(hwnd, state);
            else if (wParam == kPopTimer)
                Pop(hwnd, state);
            else if (wParam == kLeaveTimer && !MouseStillOn(state))
                Leave(hwnd, state);
            return 0;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_DESTROY:
            for (const Tool& tool : state.tools) {
                if (tool.flags & TTF_SUBCLASS)
                    RemoveSubclass(WatchedWindow(tool), ToolWindowProc, SubclassIdOf(hwnd));
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void Paint(HWND hwnd, TooltipState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (state.shown < 0)
        return;
    const std::u16string& text = state.tools[static_cast<size_t>(state.shown)].text;
    RECT area = client;
    InflateRect(&area, -(kMargin + 1), -(kMargin + 1));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat(hwnd, state));
}

// A tooltip is always a popup tool window, whatever its creator asked.
LRESULT CALLBACK TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, (StyleOf(hwnd) & ~WS_CHILD) | WS_POPUP);
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                          GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    }
    return ControlProc<TooltipState, Handle, Paint>(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTooltipClass() {
    RegisterControlClass(TOOLTIPS_CLASSW, TooltipProc, CS_SAVEBITS);
}

}  // namespace platform::user
