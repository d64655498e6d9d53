#include "spooler_fixture.h"

namespace {

using namespace spooler_test;

constexpr char16_t kCardForm[] = u"CR80 Card 85.6mm x 54mm";

class Forms : public ::testing::Test {
protected:
    void SetUp() override { InstallPrinter(u"Card Printer", u"FILE:"); }

    static std::vector<FORM_INFO_1W> List(HANDLE handle, std::vector<BYTE>& block) {
        DWORD count = 0;
        block = Sized(
            [&](BYTE* b, DWORD s, DWORD* n) { return EnumFormsW(handle, 1, b, s, n, &count); });
        const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.data());
        return {forms, forms + count};
    }

    static BOOL Add(HANDLE handle, const char16_t* name, DWORD flags, LONG cx, LONG cy) {
        std::u16string text = name;
        FORM_INFO_1W form{flags, text.data(), {cx, cy}, {0, 0, cx, cy}};
        return AddFormW(handle, 1, reinterpret_cast<LPBYTE>(&form));
    }
};

TEST_F(Forms, BuiltinFormsComeFirstInPaperCodeOrder) {
    HANDLE printer = OpenTestPrinter(u"Card Printer");
    std::vector<BYTE> block;
    const auto forms = List(printer, block);
    struct Expected {
        size_t paperCode;
        std::u16string name;
        LONG cx, cy;
    };
    const Expected expected[] = {
        {1, u"Letter", 215900, 279400},
        {5, u"Legal", 215900, 355600},
        {8, u"A3", 297000, 420000},
        {9, u"A4", 210000, 297000},
        {11, u"A5", 148000, 210000},
        {13, u"B5 (JIS)", 182000, 257000},
        {20, u"Envelope #10", 104775, 241300},
        {27, u"Envelope DL", 110000, 220000},
        {41, u"German Legal Fanfold", 215900, 330200},
        {66, u"A2", 420000, 594000},
        {70, u"A6", 105000, 148000},
    };
    ASSERT_GE(forms.size(), 118u);
    for (const Expected& e : expected) {
        const FORM_INFO_1W& form = forms[e.paperCode - 1];
        EXPECT_EQ(Text(form.pName), e.name) << e.paperCode;
        EXPECT_EQ(form.Flags, static_cast<DWORD>(FORM_BUILTIN));
        EXPECT_EQ(form.Size.cx, e.cx) << e.paperCode;
        EXPECT_EQ(form.Size.cy, e.cy) << e.paperCode;
        EXPECT_EQ(form.ImageableArea.right, e.cx);
        EXPECT_EQ(form.ImageableArea.bottom, e.cy);
    }
    DWORD needed = 0;
    DWORD count = 7;
    std::vector<BYTE> small(block.size() - 1);
    EXPECT_FALSE(
        EnumFormsW(printer, 1, small.data(), static_cast<DWORD>(small.size()), &needed, &count));
    EXPECT_EQ(needed, block.size());
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(EnumFormsW(printer, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    ClosePrinter(printer);
}

TEST_F(Forms, CardFormAddedByThePrinterIsFoundAgainByEveryPrinter) {
    HANDLE admin = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(Add(admin, kCardForm, FORM_PRINTER, 85600, 54000)) << GetLastError();
    ClosePrinter(admin);

    InstallPrinter(u"Other Printer", u"FILE:");
    HANDLE other = OpenTestPrinter(u"Other Printer");
    std::vector<BYTE> block;
    const auto forms = List(other, block);
    ASSERT_EQ(forms.size(), 119u);
    EXPECT_EQ(Text(forms.back().pName), kCardForm);
    EXPECT_EQ(forms.back().Flags, static_cast<DWORD>(FORM_PRINTER));

    std::u16string lower = u"cr80 card 85.6MM x 54mm";
    const auto one = Sized(
        [&](BYTE* b, DWORD s, DWORD* n) { return GetFormW(other, lower.data(), 1, b, s, n); });
    const auto* form = reinterpret_cast<const FORM_INFO_1W*>(one.data());
    EXPECT_EQ(Text(form->pName), kCardForm);
    EXPECT_EQ(form->Size.cx, 85600);
    EXPECT_EQ(form->Size.cy, 54000);
    EXPECT_EQ(form->ImageableArea.right, 85600);
    EXPECT_EQ(form->ImageableArea.bottom, 54000);
    ClosePrinter(other);
}

TEST_F(Forms, AddedFormsChangeAndGoButBuiltinOnesStay) {
    HANDLE admin = OpenTestPrinter(u"Card Printer", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(Add(admin, u"Badge", FORM_USER, 50000, 80000));

    struct Refusal {
        const char16_t* name;
        DWORD flags;
        LONG cx, cy;
        DWORD error;
    };
    const Refusal refusals[] = {
        {u"BADGE", FORM_USER, 1000, 1000, ERROR_FILE_EXISTS},  // names compare ignoring case
        {u"a4", FORM_USER, 1000, 1000, ERROR_FILE_EXISTS},
        {u"Tiny", FORM_USER, 0, 1000, ERROR_INVALID_FORM_SIZE},
        {u"Builtin", FORM_BUILTIN, 1000, 1000, ERROR_INVALID_PARAMETER},
        {u"", FORM_USER, 1000, 1000, ERROR_INVALID_FORM_NAME},
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(Add(admin, r.name, r.flags, r.cx, r.cy));
        EXPECT_EQ(GetLastError(), r.error) << std::u16string(r.name).size();
    }

    std::u16string badge = u"badge";
    std::u16string newName = u"Badge";
    FORM_INFO_1W changed{FORM_USER, newName.data(), {60000, 90000}, {1000, 1000, 59000, 89000}};
    ASSERT_TRUE(SetFormW(admin, badge.data(), 1, reinterpret_cast<LPBYTE>(&changed)));
    const auto one = Sized(
        [&](BYTE* b, DWORD s, DWORD* n) { return GetFormW(admin, badge.data(), 1, b, s, n); });
    const auto* form = reinterpret_cast<const FORM_INFO_1W*>(one.data());
    EXPECT_EQ(Text(form->pName), u"Badge");
    EXPECT_EQ(form->Size.cy, 90000);
    EXPECT_EQ(form->ImageableArea.left, 1000);

    std::u16string letter = u"Letter";
    EXPECT_FALSE(SetFormW(admin, letter.data(), 1, reinterpret_cast<LPBYTE>(&changed)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(DeleteFormW(admin, letter.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    ASSERT_TRUE(DeleteFormW(admin, badge.data()));
    EXPECT_FALSE(DeleteFormW(admin, badge.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
    DWORD needed = 0;
    EXPECT_FALSE(GetFormW(admin, badge.data(), 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));

    HANDLE user = OpenTestPrinter(u"Card Printer");  // use only
    EXPECT_FALSE(Add(user, u"Other", FORM_USER, 1000, 1000));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ClosePrinter(user);
    ClosePrinter(admin);
}

}  // namespace
