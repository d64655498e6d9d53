#include <gmock/gmock.h>

#include <windows.h>

namespace {

struct MemoryDc {
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT font;
    MemoryDc() {
        LOGFONTW face{};
        face.lfHeight = -11;
        std::copy_n(u"MS Shell Dlg", 13, face.lfFaceName);
        font = CreateFontIndirectW(&face);
        SelectObject(hdc, font);
    }
    ~MemoryDc() {
        DeleteDC(hdc);
        DeleteObject(font);
    }
    int Width(const char16_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(hdc, text, lstrlenW(text), &size);
        return size.cx;
    }
    int LineHeight() {
        TEXTMETRICW metrics{};
        GetTextMetricsW(hdc, &metrics);
        return metrics.tmHeight;
    }
};

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
    MemoryDc dc;
    struct Case {
        const char16_t* text;
        UINT format;
        int width;  // of the rectangle given
        int lines;
        const char16_t* widest;
    };
    const Case cases[] = {
        {u"Print both sides", DT_SINGLELINE, 400, 1, u"Print both sides"},
        {u"&Cancel", DT_SINGLELINE, 400, 1, u"Cancel"},
        {u"&Cancel", DT_SINGLELINE | DT_NOPREFIX, 400, 1, u"&Cancel"},
        {u"A && B", DT_SINGLELINE, 400, 1, u"A & B"},
        {u"one\ntwo", 0, 400, 2, u"two"},
        {u"alpha beta gamma", DT_WORDBREAK, 1, 3, u"gamma"},
    };
    for (const Case& c : cases) {
        RECT rect{10, 20, 10 + c.width, 20};
        const int height = DrawTextW(dc.hdc, c.text, -1, &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * dc.LineHeight())
            << std::string(c.text, c.text + lstrlenW(c.text));
        EXPECT_EQ(rect.bottom - rect.top, height);
        EXPECT_GE(rect.right - rect.left, dc.Width(c.widest));
    }
}

TEST(DrawText, VerticalCentringAnswersTheOffsetOfTheTextsBottom) {
    MemoryDc dc;
    RECT rect{0, 0, 200, 100};
    const int bottom = DrawTextW(dc.hdc, u"Middle", -1, &rect, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(bottom, (100 - dc.LineHeight()) / 2 + dc.LineHeight());
}

}  // namespace
