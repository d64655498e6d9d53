// The printing preferences of a printer of the fake driver: each page of its two-page sheet
// saved as a picture of the whole sheet, and the sheet cancelled.
#include "preferences_window.h"

#include <gmock/gmock.h>

#include <windows.h>

#include "fake_driver_printer.h"
#include "temp_root.h"
#include "window_driver.h"

using namespace testing_support;

namespace {

TEST(PrintingPreferences, HeadlessSheetSavesEveryPageAndCancels) {
    FakeDriverPrinter printer;
    const std::filesystem::path folder = TestRoot() / "pages";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(printing_preferences::ShowPreferences(printer.Name(), folder), IDCANCEL);
    ASSERT_TRUE(std::filesystem::exists(folder / "page-1.png"));
    ASSERT_TRUE(std::filesystem::exists(folder / "page-2.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "page-3.png"));
    EXPECT_GT(std::filesystem::file_size(folder / "page-1.png"), 1000u);
    EXPECT_THAT(printer.JournalOf({"Page Layout WM_INITDIALOG", "Page Card PSN_RESET"}),
                ::testing::ElementsAre("Page Layout WM_INITDIALOG", "Page Card PSN_RESET"));
}

TEST(PrintingPreferences, UnknownPrinterIsAnError) {
    EXPECT_EQ(printing_preferences::ShowPreferences(u"No Such Printer", std::nullopt), -1);
}

}  // namespace
