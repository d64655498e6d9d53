// The IP address control: the address set and read, typing across fields, focus on a field.
#include <commctrl.h>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

struct FieldChange {
    int field;
    int value;
    bool operator==(const FieldChange&) const = default;
};
std::vector<FieldChange> fieldChanges;

LRESULT CALLBACK AddressParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == IPN_FIELDCHANGED) {
        const auto* change = reinterpret_cast<const NMIPADDRESS*>(lParam);
        fieldChanges.push_back({change->iField, change->iValue});
    }
    if (message == WM_COMMAND)
        Journal().push_back({hwnd, message, wParam, lParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class IpAddresses : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterParentClass(u"AddressParent", AddressParent);
        parent_ = CreateWindowExW(0, u"AddressParent", u"Set IP address",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        address_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_IPADDRESSW, nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 160, 24, parent_,
                                   reinterpret_cast<HMENU>(1118), nullptr, nullptr);
    }

    DWORD Address(LRESULT* filled = nullptr) {
        DWORD value = 0xDEADBEEF;
        const LRESULT count =
            SendMessageW(address_, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
        if (filled)
            *filled = count;
        return value;
    }

    HWND parent_ = nullptr;
    HWND address_ = nullptr;
};

TEST_F(IpAddresses, AddressSetIsReadBackFieldByField) {
    ASSERT_NE(address_, nullptr);
    EXPECT_TRUE(SendMessageW(address_, IPM_ISBLANK, 0, 0));
    LRESULT filled = -1;
    EXPECT_EQ(Address(&filled), 0u);
    EXPECT_EQ(filled, 0);
    SendMessageW(address_, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 0, 254));
    EXPECT_EQ(Address(&filled), 0xC0A800FEu);
    EXPECT_EQ(filled, 4);
    EXPECT_FALSE(SendMessageW(address_, IPM_ISBLANK, 0, 0));
    EXPECT_EQ(FIRST_IPADDRESS(Address()), 192u);
    EXPECT_EQ(FOURTH_IPADDRESS(Address()), 254u);
    SendMessageW(address_, IPM_CLEARADDRESS, 0, 0);
    EXPECT_TRUE(SendMessageW(address_, IPM_ISBLANK, 0, 0));
}

TEST_F(IpAddresses, TypingMovesOnAtADotOrAThirdDigitAndKeepsFieldsInRange) {
    SendMessageW(address_, IPM_SETFOCUS, 0, 0);
    TypeText(u"10.0.300.7");
    LRESULT filled = 0;
    EXPECT_EQ(Address(&filled), static_cast<DWORD>(MAKEIPADDRESS(10, 0, 255, 7)));
    EXPECT_EQ(filled, 4);
    // Leaving each field told the parent its value; 300 became the field's highest, 255.
    EXPECT_THAT(fieldChanges,
                ::testing::ElementsAre(FieldChange{0, 10}, FieldChange{1, 0}, FieldChange{2, 255}));
    bool changed = false;
    for (const Received& r : Journal())
        changed |= r.hwnd == parent_ && LOWORD(r.wParam) == 1118 && HIWORD(r.wParam) == EN_CHANGE;
    EXPECT_TRUE(changed);
}

TEST_F(IpAddresses, FocusGoesToTheFieldAskedOrPastTheLastToTheFirstBlankOne) {
    SendMessageW(address_, IPM_SETADDRESS, 0, MAKEIPADDRESS(1, 2, 3, 4));
    SendMessageW(address_, IPM_SETFOCUS, 2, 0);
    TypeText(u"9");
    EXPECT_EQ(Address(),
              static_cast<DWORD>(MAKEIPADDRESS(1, 2, 9, 4)));  // the field's text was selected

    SendMessageW(address_, IPM_CLEARADDRESS, 0, 0);
    SendMessageW(address_, IPM_SETFOCUS, 0, 0);
    TypeText(u"5.6");
    SendMessageW(address_, IPM_SETFOCUS, 4, 0);  // past the last field: the first blank one
    TypeText(u"7");
    LRESULT filled = 0;
    EXPECT_EQ(Address(&filled), static_cast<DWORD>(MAKEIPADDRESS(5, 6, 7, 0)));
    EXPECT_EQ(filled, 3);
}

}  // namespace
