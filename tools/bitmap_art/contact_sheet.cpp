#include "contact_sheet.h"

#include <algorithm>
#include <stdexcept>

#include "drawing_kit.h"

namespace bitmap_art {
namespace {

constexpr int kColumns = 16;
constexpr int kCellWidth = 170;
constexpr int kCellHeight = 130;
constexpr int kPictureHeight = 108;

void Checkerboard(cairo_t* cr, double x, double y, double width, double height) {
    for (int row = 0; row * 8 < height; ++row) {
        for (int column = 0; column * 8 < width; ++column) {
            const double shade = (row + column) % 2 ? 0.78 : 0.9;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + column * 8, y + row * 8, std::min(8.0, width - column * 8),
                            std::min(8.0, height - row * 8));
            cairo_fill(cr);
        }
    }
}

void DrawCell(cairo_t* cr, const DrawnPicture& drawn, double x, double y) {
    const Picture& p = drawn.picture;
    const double scale =
        std::min({1.0, (kCellWidth - 10.0) / p.width, (kPictureHeight - 6.0) / p.height});
    const double width = p.width * scale;
    const double height = p.height * scale;
    const double left = x + (kCellWidth - width) / 2;
    const double top = y + (kPictureHeight - height) / 2;
    if (p.bitCount == 32)
        Checkerboard(cr, left, top, width, height);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, drawn.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    CentredText(cr,
                std::to_string(p.id) + "  " + std::to_string(p.width) + "x" +
                    std::to_string(p.height) + " " + std::to_string(p.bitCount) + "b",
                x, y + kPictureHeight, kCellWidth, kCellHeight - kPictureHeight - 4, kInk);
}

}  // namespace

void WriteContactSheet(const std::vector<DrawnPicture>& pictures, const std::string& path) {
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, rows * kCellHeight);
    cairo_t* cr = cairo_create(sheet);
    Fill(cr, kWhite);
    for (size_t i = 0; i < pictures.size(); ++i)
        DrawCell(cr, pictures[i], static_cast<double>(i % kColumns) * kCellWidth,
                 static_cast<double>(i / kColumns) * kCellHeight);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(path + ": " + cairo_status_to_string(status));
}

}  // namespace bitmap_art
