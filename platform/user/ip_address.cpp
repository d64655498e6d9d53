// The IP address control: four number fields (edit controls) separated by dots. A dot, a
// space or a third digit moves on to the next field; leaving a field brings its value into
// the field's range and tells the parent (IPN_FIELDCHANGED); a change in any field reaches
// the parent as EN_CHANGE of the control.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>

#include <windows.h>

#include "user/control_classes.h"
#include "user/control_support.h"
#include "user/window_subclass.h"

namespace platform::user {
namespace {

constexpr int kFields = 4;
constexpr UINT_PTR kFieldSubclassId = 0x4950;

struct Range {
    int low = 0;
    int high = 255;
};

struct IpAddressState {
    std::array<HWND, kFields> fields{};
    std::array<Range, kFields> ranges{};
};

IpAddressState* StateOfIpAddress(HWND hwnd) {
    return StateOf<IpAddressState>(hwnd);
}

int FieldIndex(const IpAddressState& state, HWND field) {
    const auto at = std::find(state.fields.begin(), state.fields.end(), field);
    return at == state.fields.end() ? -1 : static_cast<int>(at - state.fields.begin());
}

// The field's number, or -1 when it is blank.
int FieldValue(HWND field) {
    const std::u16string text = TextOf(field);
    if (text.empty())
        return -1;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = std::min(value * 10 + (c - u'0'), 999);
    }
    return value;
}

void SetFieldValue(HWND field, int value) {
    WCHAR text[8] = {};
    if (value >= 0)
        wsprintfW(text, u"%d", value);
    SetWindowTextW(field, text);
}

void FocusField(const IpAddressState& state, int index) {
    if (index < 0 || index >= kFields)
        return;
    SetFocus(state.fields[static_cast<size_t>(index)]);
    SendMessageW(state.fields[static_cast<size_t>(index)], EM_SETSEL, 0, -1);
}

// A field left: its value is brought into its range and the parent is told.
void FieldLeft(HWND hwnd, IpAddressState& state, int index) {
    const HWND field = state.fields[static_cast<size_t>(index)];
    const Range range = state.ranges[static_cast<size_t>(index)];
    int value = FieldValue(field);
    if (value >= 0) {
        const int clamped = std::clamp(value, range.low, range.high);
        if (clamped != value)
            SetFieldValue(field, clamped);
        value = clamped;
    }
    NMIPADDRESS change{};
    change.iField = index;
    change.iValue = value;
    NotifyParent(hwnd, change.hdr, IPN_FIELDCHANGED);
}

LRESULT FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                  DWORD_PTR data) {
    if (message != WM_CHAR && message != WM_KEYDOWN && message != WM_KILLFOCUS)
        return NextSubclassProc(field, message, wParam, lParam);
    const auto control = reinterpret_cast<HWND>(data);
    IpAddressState* state = IsWindow(control) ? StateOfIpAddress(control) : nullptr;
    const int index = state ? FieldIndex(*state, field) : -1;
    if (index < 0)
        return NextSubclassProc(field, message, wParam, lParam);
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const size_t length = TextOf(field).size();
    switch (message) {
        case WM_CHAR:
            if (wParam == u'.' || wParam == u' ') {
                if (length > 0 && start == end)
                    FocusField(*state, index + 1);
                return 0;
            }
            if (wParam == VK_BACK && length == 0) {
                FocusField(*state, index - 1);
                return 0;
            }
            if (wParam >= u'0' && wParam <= u'9') {
                const LRESULT result = NextSubclassProc(field, message, wParam, lParam);
                if (TextOf(field).size() == 3 && index + 1 < kFields)
                    FocusField(*state, index + 1);
                return result;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RIGHT && start == end && end == length && index + 1 < kFields) {
                FocusField(*state, index + 1);
                return 0;
            }
            if (wParam == VK_LEFT && start == end && start == 0 && index > 0) {
                FocusField(*state, index - 1);
                return 0;
            }
            break;
        case WM_KILLFOCUS:
            FieldLeft(control, *state, index);
            break;
        default:
            break;
    }
    return NextSubclassProc(field, message, wParam, lParam);
}

void LayOut(HWND hwnd, const IpAddressState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right / kFields;
    const int dot = std::max(4, width / 6);
    for (int i = 0; i < kFields; ++i) {
        SetWindowPos(state.fields[static_cast<size_t>(i)], nullptr, i * width + (i ? dot / 2 : 1),
                     1, width - dot, std::max<LONG>(0, client.bottom - 2),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MakeFields(HWND hwnd, IpAddressState& state) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    for (auto& field : state.fields) {
        field = CreateWindowExW(0, WC_EDITW, u"", WS_CHILD | WS_VISIBLE | ES_CENTER | ES_NUMBER, 0,
                                0, 0, 0, hwnd, nullptr, instance, nullptr);
        SendMessageW(field, EM_LIMITTEXT, 3, 0);
        AddSubclass(field, FieldProc, kFieldSubclassId, reinterpret_cast<DWORD_PTR>(hwnd));
    }
    LayOut(hwnd, state);
}

void SetAddress(const IpAddressState& state, DWORD address) {
    for (int i = 0; i < kFields; ++i)
        SetFieldValue(state.fields[static_cast<size_t>(i)],
                      static_cast<int>((address >> (24 - 8 * i)) & 0xFF));
}

LRESULT GetAddress(const IpAddressState& state, DWORD* address) {
    DWORD value = 0;
    int filled = 0;
    for (int i = 0; i < kFields; ++i) {
        const int field = FieldValue(state.fields[static_cast<size_t>(i)]);
        if (field >= 0)
            ++filled;
        value = (value << 8) | static_cast<DWORD>(std::clamp(field, 0, 255));
    }
    if (address)
        *address = value;
    return filled;
}

// Focus on `index`, or past the last field on the first blank one (the first when none is).
void SetFieldFocus(const IpAddressState& state, WPARAM index) {
    if (index < kFields) {
        FocusField(state, static_cast<int>(index));
        return;
    }
    for (int i = 0; i < kFields; ++i) {
        if (FieldValue(state.fields[static_cast<size_t>(i)]) < 0) {
            FocusField(state, i);
            return;
        }
    }
    FocusField(state, 0);
}

LRESULT Handle(HWND hwnd, IpAddressState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            MakeFields(hwnd, state);
            return 0;
        case WM_SIZE:
            LayOut(hwnd, state);
            return 0;
        case WM_SETFONT:
            for (HWND field : state.fields)
                SendMessageW(field, WM_SETFONT, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            SetFieldFocus(state, 0);
            return 0;
        case WM_ENABLE:
            for (HWND field : state.fields)
                EnableWindow(field, static_cast<BOOL>(wParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE)
                NotifyParent(hwnd, EN_CHANGE);
            return 0;
        case IPM_CLEARADDRESS:
            for (HWND field : state.fields)
                SetWindowTextW(field, u"");
            return 0;
        case IPM_SETADDRESS:
            SetAddress(state, static_cast<DWORD>(lParam));
            return TRUE;
        case IPM_GETADDRESS:
            return GetAddress(state, reinterpret_cast<DWORD*>(lParam));
        case IPM_SETRANGE:
            if (wParam >= kFields)
                return FALSE;
            state.ranges[wParam] = {LOBYTE(lParam), HIBYTE(lParam)};
            return TRUE;
        case IPM_SETFOCUS:
            SetFieldFocus(state, wParam);
            return 0;
        case IPM_ISBLANK:
            return std::all_of(state.fields.begin(), state.fields.end(),
                               [](HWND field) { return FieldValue(field) < 0; });
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void Paint(HWND hwnd, IpAddressState&, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd);
    FillRect(hdc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const int width = client.right / kFields;
    for (int i = 1; i < kFields; ++i) {
        RECT dot{i * width - 4, client.top, i * width + 4, client.bottom};
        DrawTextW(hdc, u".", 1, &dot, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

}  // namespace

void RegisterIpAddressClass() {
    RegisterControlClass(WC_IPADDRESSW, ControlProc<IpAddressState, Handle, Paint>, CS_DBLCLKS);
}

}  // namespace platform::user
