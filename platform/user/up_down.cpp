// The up-down control: two arrows that step a position within a range, with a buddy window
// that shows the position as a number (UDS_SETBUDDYINT) and takes the arrow keys
// (UDS_ARROWKEYS). Each step is offered to the parent (UDN_DELTAPOS) and then reported with
// WM_VSCROLL (WM_HSCROLL for UDS_HORZ).
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/window_subclass.h"

namespace platform::user {
namespace {

// Keeps a position inside a range that may run either way, steps it from arrow clicks, timer
// repeats and the buddy's arrow keys, and mirrors it into the buddy's text. Each step first reads
// the buddy's text back into the position, offers the delta to the parent, which may cancel or
// change it, then clamps or wraps, rewrites the buddy and sends a scroll message; releasing the
// mouse or key sends SB_ENDSCROLL. The buddy is hooked with a subclass whose data is the control's
// window, so its keystrokes reach the state through StateOfUpDown. A press steps at once, then a
// timer repeats after 400 ms and every 100 ms, with the increment taken from the acceleration
// table by how long the button has been held.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 400;
constexpr UINT kRepeatDelay = 100;
// Identifies this hook so RemoveSubclass takes off only the one added here.
constexpr UINT_PTR kBuddySubclassId = 0x5544;

struct UpDownState {
    int low = 100;  // the documented default range: 100 at the bottom, 0 at the top
    int high = 0;
    // Kept between the smaller and the larger of low and high by every setter in this file.
    int position = 0;
    // Only 10 or 16; UDM_SETBASE rejects other values.
    int base = 10;
    HWND buddy = nullptr;
    // Never empty: it starts with one entry and UDM_SETACCEL refuses a count of 0, so front()
    // always exists.
    std::vector<UDACCEL> accelerations{{0, 1}};
    int pressed = 0;  // +1 the up arrow held, -1 the down arrow, 0 none
    // Tick count at the press; the time held since then picks the acceleration.
    DWORD pressedSince = 0;
};

// Declared ahead so the buddy's subclass procedure can reach the control's state.
UpDownState* StateOfUpDown(HWND hwnd);

bool IsHorizontal(HWND hwnd) {
    return StyleOf(hwnd) & UDS_HORZ;
}

// Inserts a comma every three digits from the right, never before a leading minus: "1234567"
// becomes "1,234,567", "-1234" becomes "-1,234" and "-123" stays as it is.
std::u16string WithThousands(std::u16string digits) {
    const size_t first = digits[0] == u'-' ? 1 : 0;
    for (ptrdiff_t at = static_cast<ptrdiff_t>(digits.size()) - 3;
         at > static_cast<ptrdiff_t>(first); at -= 3)
        digits.insert(static_cast<size_t>(at), 1, u',');
    return digits;
}

// Hex is uppercase with a 0x prefix and at least four digits, so 26 shows as 0x001A; a negative
// position prints its unsigned bit pattern.
std::u16string FormatPosition(HWND hwnd, const UpDownState& state) {
    if (state.base == 16) {
        WCHAR text[16];
        wsprintfW(text, u"0x%04X", static_cast<unsigned>(state.position));
        return text;
    }
    std::u16string digits;
    for (char c : std::to_string(state.position))
        digits += static_cast<char16_t>(c);
    return (StyleOf(hwnd) & UDS_NOTHOUSANDS) ? digits : WithThousands(digits);
}

void ShowInBuddy(HWND hwnd, const UpDownState& state) {
    if (state.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowTextW(state.buddy, FormatPosition(hwnd, state).c_str());
}

// The number the buddy shows, thousands separators allowed; false when it holds none.
bool ReadBuddy(const UpDownState& state, int& value) {
    std::u16string text = TextOf(state.buddy);
    std::erase(text, u',');
    if (text.empty())
        return false;
    const bool hex = state.base == 16;
    size_t at = 0;
    const bool negative = !hex && text[0] == u'-';
    at += negative ? 1 : 0;
    if (hex && text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        at = 2;
    if (at == text.size())
        return false;
    long long number = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || number > 0x7FFFFFFF)
            return false;
        number = number * state.base + digit;
    }
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// The buddy's number becomes the position when it is one within the range.
bool TakeBuddyPosition(HWND hwnd, UpDownState& state) {
    if (!state.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return true;
    int value = 0;
    if (!ReadBuddy(state, value) || value < std::min(state.low, state.high) ||
        value > std::max(state.low, state.high))
        return false;
    state.position = value;
    return true;
}

int Clamp(const UpDownState& state, int value) {
    return std::clamp(value, std::min(state.low, state.high), std::max(state.low, state.high));
}

// Takes the increment of the last entry whose nSec seconds have passed, starting from the first
// entry: with {0 s, 1} and {2 s, 5}, holding for 2500 ms steps by 5 and for 500 ms by 1.
int AccelerationAt(const UpDownState& state, DWORD heldMilliseconds) {
    int increment = static_cast<int>(state.accelerations.front().nInc);
    for (const UDACCEL& accel : state.accelerations) {
        if (heldMilliseconds >= accel.nSec * 1000)
            increment = static_cast<int>(accel.nInc);
    }
    return increment;
}

// One step toward the top of the range (direction +1) or the bottom (-1).
void Step(HWND hwnd, UpDownState& state, int direction, int increment) {
    TakeBuddyPosition(hwnd, state);
    // The sign flips when high is below low, so direction +1 always heads toward high: in the
    // default 100..0 range, the up arrow at 50 goes to 49.
    const int delta = direction * increment * (state.high >= state.low ? 1 : -1);
    NMUPDOWN change{};
    change.iPos = state.position;
    change.iDelta = delta;
    // A nonzero reply cancels the step; otherwise the parent may have rewritten iDelta, and that
    // value is the one applied.
    if (NotifyParent(hwnd, change.hdr, UDN_DELTAPOS))
        return;
    const int lowest = std::min(state.low, state.high);
    const int highest = std::max(state.low, state.high);
    // Summed in 64 bits so a large delta cannot overflow int. Wrapping jumps to the far end rather
    // than carrying the remainder: in 0..10, 9 plus 3 becomes 0.
    long long next = static_cast<long long>(state.position) + change.iDelta;
    if (StyleOf(hwnd) & UDS_WRAP) {
        if (next > highest)
            next = lowest;
        else if (next < lowest)
            next = highest;
    }
    state.position =
        Clamp(state, static_cast<int>(std::clamp<long long>(next, INT32_MIN, INT32_MAX)));
    ShowInBuddy(hwnd, state);
    const UINT scroll = IsHorizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL;
    // Only the low 16 bits of the position fit in the scroll message; UDM_GETPOS32 returns the
    // full value.
    SendMessageW(GetParent(hwnd), scroll,
                 MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(state.position)),
                 reinterpret_cast<LPARAM>(hwnd));
}

void EndSteps(HWND hwnd) {
    const UINT scroll = IsHorizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(GetParent(hwnd), scroll, MAKEWPARAM(SB_ENDSCROLL, 0),
                 reinterpret_cast<LPARAM>(hwnd));
}

// IsWindow covers the control being destroyed while the buddy lives on. With UDS_ARROWKEYS, Up and
// Down step by the first acceleration and are not passed on; their key-ups send SB_ENDSCROLL and
// are not passed on either, whatever the style.
LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                  DWORD_PTR data) {
    const auto upDown = reinterpret_cast<HWND>(data);
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(upDown) &&
        (StyleOf(upDown) & UDS_ARROWKEYS)) {
        if (UpDownState* state = StateOfUpDown(upDown))
            Step(upDown, *state, wParam == VK_UP ? 1 : -1, state->accelerations.front().nInc);
        return 0;
    }
    if (message == WM_KEYUP && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(upDown)) {
        EndSteps(upDown);
        return 0;
    }
    return NextSubclassProc(buddy, message, wParam, lParam);
}

// Places the control beside its buddy, which gives up the width it covers.
void AlignToBuddy(HWND hwnd, HWND buddy) {
    const LONG_PTR style = StyleOf(hwnd);
    if (!(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)))
        return;
    RECT own;
    GetWindowRect(hwnd, &own);
    int width = own.right - own.left;
    if (width <= 0)
        width = GetSystemMetrics(SM_CXVSCROLL);
    RECT area;
    GetWindowRect(buddy, &area);
    // Converts from screen coordinates to the parent's client area, the coordinates SetWindowPos
    // uses for child windows.
    MapWindowPoints(nullptr, GetParent(buddy), reinterpret_cast<POINT*>(&area), 2);
    const int buddyWidth = std::max<LONG>(0, area.right - area.left - width);
    const int height = area.bottom - area.top;
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(buddy, nullptr, 0, 0, buddyWidth, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, area.left + buddyWidth, area.top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(buddy, nullptr, area.left + width, area.top, buddyWidth, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, area.left, area.top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Unhooks the previous buddy before hooking the new one, so at most one buddy carries this
// subclass; a value that is not a window clears the buddy. Returns the previous buddy.
HWND SetBuddy(HWND hwnd, UpDownState& state, HWND buddy) {
    const HWND previous = state.buddy;
    if (previous)
        RemoveSubclass(previous, BuddyProc, kBuddySubclassId);
    state.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (state.buddy) {
        AddSubclass(state.buddy, BuddyProc, kBuddySubclassId, reinterpret_cast<DWORD_PTR>(hwnd));
        AlignToBuddy(hwnd, state.buddy);
    }
    return previous;
}

// +1 for a point on the up (or right) arrow, -1 for the down (or left) one.
int ArrowAt(HWND hwnd, POINT point) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (IsHorizontal(hwnd))
        return point.x >= client.right / 2 ? 1 : -1;
    return point.y < client.bottom / 2 ? 1 : -1;
}

// Refreshes the position from the buddy's text first; when that text is unreadable or out of
// range, the old position is returned and failed is set.
LRESULT GetPosition(HWND hwnd, UpDownState& state, BOOL* failed) {
    const bool read = TakeBuddyPosition(hwnd, state);
    if (failed)
        *failed = read ? FALSE : TRUE;
    return state.position;
}

LRESULT Handle(HWND hwnd, UpDownState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (StyleOf(hwnd) & UDS_AUTOBUDDY)
                SetBuddy(hwnd, state, GetWindow(hwnd, GW_HWNDPREV));
            return 0;
        case WM_DESTROY:
            SetBuddy(hwnd, state, nullptr);
            return 0;
        case UDM_SETRANGE:
            // LOWORD is the upper end and HIWORD the lower, each a signed 16-bit value;
            // UDM_GETRANGE packs them back the same way.
            state.high = static_cast<SHORT>(LOWORD(lParam));
            state.low = static_cast<SHORT>(HIWORD(lParam));
            state.position = Clamp(state, state.position);
            return 0;
        case UDM_GETRANGE:
            return MAKELONG(static_cast<WORD>(state.high), static_cast<WORD>(state.low));
        case UDM_SETRANGE32:
            // wParam is the lower end and lParam the upper, as full ints.
            state.low = static_cast<int>(wParam);
            state.high = static_cast<int>(lParam);
            state.position = Clamp(state, state.position);
            return 0;
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = state.low;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = state.high;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            const int previous = state.position;
            // UDM_SETPOS takes a signed 16-bit value from LOWORD; both forms return the position
            // held before.
            const int asked = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam))
                                                    : static_cast<int>(lParam);
            state.position = Clamp(state, asked);
            ShowInBuddy(hwnd, state);
            return previous;
        }
        case UDM_GETPOS: {
            BOOL failed = FALSE;
            GetPosition(hwnd, state, &failed);
            // HIWORD is 1 when the buddy's text could not be read as a position in range.
            return MAKELONG(static_cast<WORD>(state.position), failed ? 1 : 0);
        }
        case UDM_GETPOS32:
            return GetPosition(hwnd, state, reinterpret_cast<BOOL*>(lParam));
        case UDM_SETBUDDY:
            return reinterpret_cast<LRESULT>(SetBuddy(hwnd, state, reinterpret_cast<HWND>(wParam)));
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(state.buddy);
        case UDM_SETACCEL: {
            const auto* accels = reinterpret_cast<const UDACCEL*>(lParam);
            if (wParam == 0 || !accels)
                return FALSE;
            state.accelerations.assign(accels, accels + wParam);
            return TRUE;
        }
        case UDM_GETACCEL: {
            // Copies at most wParam entries but returns the full count, so a caller can learn the
            // table's size.
            const size_t count = std::min<size_t>(wParam, state.accelerations.size());
            std::copy_n(state.accelerations.begin(), count, reinterpret_cast<UDACCEL*>(lParam));
            return static_cast<LRESULT>(state.accelerations.size());
        }
        case UDM_SETBASE: {
            // Other bases return 0 and leave the base unchanged.
            if (wParam != 10 && wParam != 16)
                return 0;
            const int previous = state.base;
            state.base = static_cast<int>(wParam);
            ShowInBuddy(hwnd, state);
            return previous;
        }
        case UDM_GETBASE:
            return state.base;
        case WM_LBUTTONDOWN:
            if (!IsWindowEnabled(hwnd))
                return 0;
            // Capture makes the button-up arrive even outside the control; the first step happens
            // at once, before the timer starts.
            state.pressed = ArrowAt(hwnd, PointOf(lParam));
            state.pressedSince = GetTickCount();
            SetCapture(hwnd);
            Step(hwnd, state, state.pressed, AccelerationAt(state, 0));
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer && state.pressed) {
                // Rearms at the shorter delay after the first, longer wait.
                SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
                Step(hwnd, state, state.pressed,
                     AccelerationAt(state, GetTickCount() - state.pressedSince));
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (state.pressed) {
                // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; that nested call
                // finds nothing pressed, so SB_ENDSCROLL goes out once.
                state.pressed = 0;
                KillTimer(hwnd, kRepeatTimer);
                if (GetCapture() == hwnd)
                    ReleaseCapture();
                EndSteps(hwnd);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Draws the two halves as scroll arrows, pushed for the held one and inactive when the control is
// disabled.
void Paint(HWND hwnd, UpDownState& state, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT up = client;
    RECT down = client;
    UINT upKind = DFCS_SCROLLUP;
    UINT downKind = DFCS_SCROLLDOWN;
    if (IsHorizontal(hwnd)) {
        up.left = down.right = client.right / 2;
        upKind = DFCS_SCROLLRIGHT;
        downKind = DFCS_SCROLLLEFT;
    } else {
        up.bottom = down.top = client.bottom / 2;
    }
    const UINT disabled = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
    DrawFrameControl(hdc, &up, DFC_SCROLL,
                     upKind | disabled | (state.pressed > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(hdc, &down, DFC_SCROLL,
                     downKind | disabled | (state.pressed < 0 ? DFCS_PUSHED : 0));
}

UpDownState* StateOfUpDown(HWND hwnd) {
    return StateOf<UpDownState>(hwnd);
}

}  // namespace

void RegisterUpDownClass() {
    RegisterControlClass(UPDOWN_CLASSW, ControlProc<UpDownState, Handle, Paint>, CS_PARENTDC);
}

}  // namespace platform::user
