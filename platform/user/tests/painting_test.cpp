/*
 * Tests painting in the user layer: erasing with class brushes, the update region and WM_PAINT,
 * the resolution reported by screen DCs, scroll arrows drawn by DrawFrameControl, and saving a
 * window as a PNG. Pixel checks read through PixelAt after DispatchPending has delivered the
 * queued paint messages. ArrowLines reads back a drawn arrow line by line so the shapes of all
 * directions can be compared.
 */
#include <algorithm>
#include <vector>

#include <gmock/gmock.h>

#include <platform_test_controls.h>
#include <windows.h>

#include "window_driver.h"
#include "window_test_support.h"

using namespace testing_support;
using namespace user_tests;

namespace {

TEST(Painting, TheClassBrushErasesAndChildrenPaintOverTheirParent) {
    // A system color used as a class brush is passed as its index plus one; the white checks below
    // rely on COLOR_WINDOW being white.
    RegisterRecorder(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const HWND parent = MakeRecorder(WS_POPUP | WS_VISIBLE, 0, 0, 100, 60);
    WNDCLASSEXW red{};
    red.cbSize = sizeof red;
    red.lpfnWndProc = DefWindowProcW;
    red.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    red.lpszClassName = u"Red";
    RegisterClassExW(&red);
    // The red child covers parent pixels 10 to 29 on both axes, since a window's right and bottom
    // edges are exclusive, so 30 is the parent's own white again.
    CreateWindowExW(0, u"Red", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, nullptr, nullptr,
                    nullptr);
    // Paint messages must be dispatched before pixels are read, or nothing has been drawn yet.
    DispatchPending();
    EXPECT_EQ(PixelAt(parent, 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(parent, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(parent, 29, 29), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(parent, 30, 30), RGB(255, 255, 255));
}

TEST(Painting, BeginPaintTakesTheUpdateRegionAndErasesOnce) {
    RegisterRecorder(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const HWND hwnd = MakeRecorder(WS_POPUP | WS_VISIBLE, 0, 0, 100, 60);
    DispatchPending();
    RECT pending;
    // After dispatching, no update region is left, so GetUpdateRect returns FALSE.
    EXPECT_FALSE(GetUpdateRect(hwnd, &pending, FALSE));
    const RECT part{10, 20, 30, 40};
    InvalidateRect(hwnd, &part, TRUE);
    ASSERT_TRUE(GetUpdateRect(hwnd, &pending, FALSE));
    EXPECT_TRUE(EqualRect(&pending, &part));
    Journal().clear();
    MSG msg;
    // WM_PAINT is produced from the update region when nothing else is queued.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageW(&msg);
    // WM_ERASEBKGND is recorded after WM_PAINT because it is sent while the paint is being
    // handled, and only once; the region is then validated, so no second WM_PAINT is queued.
    EXPECT_THAT(MessagesOf(hwnd), ::testing::ElementsAre(WM_PAINT, WM_ERASEBKGND));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Painting, ScreenResolutionIsWhatWindowDcsReport) {
    platform::gdi::SetScreenResolution(120, 144);
    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 144);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    ReleaseDC(nullptr, screen);
    // 32 × 144 / 96 = 48; the X resolution of 120 would have given 40.
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 48);  // 32 at 96 dpi, scaled with LOGPIXELSY
}

// The lengths of the lines of a scroll arrow drawn in a 17-pixel button, across its axis, from
// its base to its point.
std::vector<int> ArrowLines(UINT kind) {
    constexpr int kButton = 17;
    const HDC screen = GetDC(nullptr);
    const HDC hdc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, not with the memory DC, because a new memory
    // DC holds a monochrome bitmap and colors would be lost.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, kButton, kButton);
    ReleaseDC(nullptr, screen);
    // The previous bitmap is kept so it can be selected back before the arrow bitmap is deleted.
    const HGDIOBJ previous = SelectObject(hdc, bitmap);
    RECT button{0, 0, kButton, kButton};
    DrawFrameControl(hdc, &button, DFC_SCROLL, kind);
    // Up, down and combo box arrows are scanned row by row, left and right arrows column by
    // column.
    const bool vertical = kind != DFCS_SCROLLLEFT && kind != DFCS_SCROLLRIGHT;
    std::vector<int> lines;
    // Each line counts the pixels in COLOR_WINDOWTEXT across the arrow; lines with none are
    // skipped, so only the arrow's own lines remain.
    for (int along = 0; along < kButton; ++along) {
        int length = 0;
        for (int across = 0; across < kButton; ++across) {
            const COLORREF pixel =
                vertical ? GetPixel(hdc, across, along) : GetPixel(hdc, along, across);
            length += pixel == GetSysColor(COLOR_WINDOWTEXT);
        }
        if (length)
            lines.push_back(length);
    }
    SelectObject(hdc, previous);
    DeleteObject(bitmap);
    DeleteDC(hdc);
    // Up and left arrows are scanned point first, so reversing puts the base first for every kind;
    // an up arrow scans 1, 3, 5, 7 and returns 7, 5, 3, 1.
    if (kind == DFCS_SCROLLUP || kind == DFCS_SCROLLLEFT)
        std::reverse(lines.begin(), lines.end());
    return lines;
}

// The arrow of a standard button is 7 pixels at its base and 4 long, pointing the way of its
// kind.
TEST(Painting, ScrollArrowsPointTheWayOfTheirKind) {
    for (const UINT kind :
         {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLCOMBOBOX}) {
        EXPECT_THAT(ArrowLines(kind), ::testing::ElementsAre(7, 5, 3, 1)) << "kind " << kind;
    }
}

TEST(Painting, AWindowIsSavedAsThePngAPersonSees) {
    RegisterRecorder(reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1));
    const HWND hwnd =
        CreateWindowExW(0, u"Recorder", u"Sample", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 160,
                        90, nullptr, nullptr, nullptr, nullptr);
    // The process ID in the name keeps test processes running in parallel from sharing one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("window-" + std::to_string(GetCurrentProcessId()) + ".png");
    ASSERT_TRUE(platform::user::SaveWindowAsPng(hwnd, file));
    // More than 100 bytes only shows that something beyond a bare header was written.
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    // A handle that is no window makes the save fail.
    EXPECT_FALSE(platform::user::SaveWindowAsPng(reinterpret_cast<HWND>(0x1234), file));
}

}  // namespace
