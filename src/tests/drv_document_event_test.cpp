// DrvDocumentEvent through the export of the installed cvaui: the events it asks for and what
// it answers for every event.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_test_controls.h>
#include <winddiui.h>

#include "devmode_defaults.h"
#include "installed_cvaui.h"
#include "printer_values.h"
#include "test_printer.h"

namespace {

using DocumentEventEntry = int(HANDLE, HDC, int, ULONG, PVOID, ULONG, PVOID);

constexpr char16_t kPrinter[] = u"Card Printer";
const HDC kDc = reinterpret_cast<HDC>(0x4711);

class DrvDocumentEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseVirtualClock({2024, 5, 3, 1, 9, 0, 0, 0});
        cvaui_ = LoadInstalledCvaui();
        ASSERT_NE(cvaui_, nullptr);
        event_ = CvauiExport<DocumentEventEntry>(cvaui_, "DrvDocumentEvent");
        ASSERT_NE(event_, nullptr);
        testing_support::InstallTestPrinter(DriverPrinterSetup(kPrinter, u"Corvanta Baltrem (V2)"));
        printer_ = testing_support::OpenTestPrinter(kPrinter, PRINTER_ALL_ACCESS);
    }
    void TearDown() override {
        ClosePrinter(printer_);
        FreeLibrary(cvaui_);
    }

    // The filter's answer and the events it returned, with room for `slots` events.
    std::pair<int, std::vector<DWORD>> Filter(UINT slots) {
        const size_t bytes = offsetof(DOCEVENT_FILTER, aDocEventCall) + slots * sizeof(DWORD);
        std::vector<DWORD> storage(bytes / sizeof(DWORD), 0xCCCCCCCC);
        auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(storage.data());
        filter->cbSize = static_cast<UINT>(bytes);
        filter->cElementsAllocated = slots;
        const int answer = event_(printer_, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr,
                                  static_cast<ULONG>(bytes), filter);
        EXPECT_EQ(filter->cElementsNeeded, 6u);
        const DWORD* calls = storage.data() + offsetof(DOCEVENT_FILTER, aDocEventCall) / 4;
        return {answer, std::vector<DWORD>(calls, calls + filter->cElementsReturned)};
    }

    HMODULE cvaui_ = nullptr;
    DocumentEventEntry* event_ = nullptr;
    HANDLE printer_ = nullptr;
};

TEST_F(DrvDocumentEventTest, AsksForTheSixEventsItHandles) {
    EXPECT_EQ(Filter(15),
              (std::pair<int, std::vector<DWORD>>{
                  DOCUMENTEVENT_SUCCESS,
                  {DOCUMENTEVENT_CREATEDCPRE, DOCUMENTEVENT_STARTPAGE, DOCUMENTEVENT_ENDPAGE,
                   DOCUMENTEVENT_ENDDOCPOST, DOCUMENTEVENT_ABORTDOC, DOCUMENTEVENT_DELETEDC}}));
    EXPECT_EQ(Filter(5), (std::pair<int, std::vector<DWORD>>{DOCUMENTEVENT_UNSUPPORTED, {}}));
}

// The events of one document, in the order the graphics interface sends them, and the others.
TEST_F(DrvDocumentEventTest, AnswersEveryEvent) {
    DriverDevmode devmode{};
    BuildDefaultDevmode(devmode, u"Corvanta Baltrem (V2)");
    std::u16string driver = u"Corvanta Baltrem (V2)", device = kPrinter;
    DOCEVENT_CREATEDCPRE created{driver.data(), device.data(), &devmode.dm, FALSE};
    struct Case {
        const char* name;
        int event;
        std::vector<BYTE> input;
        int answer;
    };
    const std::vector<BYTE> createInput(reinterpret_cast<BYTE*>(&created),
                                        reinterpret_cast<BYTE*>(&created) + sizeof(created));
    const Case cases[] = {
        {"CREATEDCPRE", DOCUMENTEVENT_CREATEDCPRE, createInput, DOCUMENTEVENT_SUCCESS},
        {"CREATEDCPOST", DOCUMENTEVENT_CREATEDCPOST, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"RESETDCPRE", DOCUMENTEVENT_RESETDCPRE, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"RESETDCPOST", DOCUMENTEVENT_RESETDCPOST, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"STARTDOC", DOCUMENTEVENT_STARTDOC, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"STARTDOCPOST", DOCUMENTEVENT_STARTDOCPOST, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"STARTPAGE", DOCUMENTEVENT_STARTPAGE, {}, DOCUMENTEVENT_SUCCESS},
        {"ENDPAGE without a document name", DOCUMENTEVENT_ENDPAGE, {}, DOCUMENTEVENT_FAILURE},
        {"ESCAPE", DOCUMENTEVENT_ESCAPE, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"ENDDOCPRE", DOCUMENTEVENT_ENDDOCPRE, {}, DOCUMENTEVENT_UNSUPPORTED},
        {"ENDDOCPOST", DOCUMENTEVENT_ENDDOCPOST, {}, DOCUMENTEVENT_SUCCESS},
        {"ABORTDOC", DOCUMENTEVENT_ABORTDOC, {}, DOCUMENTEVENT_SUCCESS},
        {"DELETEDC", DOCUMENTEVENT_DELETEDC, {}, DOCUMENTEVENT_SUCCESS},
        {"an unknown event", 99, {}, DOCUMENTEVENT_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> input = c.input;
        EXPECT_EQ(event_(printer_, kDc, c.event, static_cast<ULONG>(input.size()),
                         input.empty() ? nullptr : input.data(), 0, nullptr),
                  c.answer);
    }
    // The next document decides again: with a document name but no pages announced, no split.
    WriteText(printer_, u"DocumentName", u"Badges");
    EXPECT_EQ(event_(printer_, kDc, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr),
              DOCUMENTEVENT_SUCCESS);
}

}  // namespace
