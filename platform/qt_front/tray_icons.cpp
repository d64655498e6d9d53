/*
 * Mirrors the notification area's icons as Qt system-tray icons. Change runs on the calling
 * thread: it draws the icon's colour and mask into two bitmaps and merges them into one ARGB
 * picture. It then queues Apply on the Qt thread, which makes, updates or deletes the
 * QSystemTrayIcon kept in icons_ under the icon's window and id. A click on a tray icon goes
 * through MouseMessagesOf and is sent to the icon's window by ActOnNotifyIcon.
 */
#include "tray_icons.h"

#include <QIcon>
#include <QPixmap>

#include <platform_test_controls.h>

namespace platform::user::front {
namespace {

// A 32-bit top-down bitmap of `size` pixels selected into `dc` that `draw` paints.
template <typename Draw>
std::vector<quint32> Rendered(HDC dc, int size, Draw draw) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    // A negative height makes the bitmap top-down, so pixel (x, y) sits at y * size + x, the index
    // PictureOf uses.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<quint32> pixels;
    if (!bitmap)
        return pixels;
    // The bitmap is selected only while `draw` runs, and the previous object is put back before
    // DeleteObject.
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    draw();
    pixels.assign(static_cast<const quint32*>(bits),
                  static_cast<const quint32*>(bits) + size * size);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    return pixels;
}

// The icon at the small icon size, transparent where its mask lets the screen show through.
QImage PictureOf(HICON icon) {
    if (!icon)
        return {};
    // Both drawings share this one DC; each Rendered call selects its own bitmap into it.
    const int size = GetSystemMetrics(SM_CXSMICON);
    const HDC dc = CreateCompatibleDC(nullptr);
    const auto colour =
        Rendered(dc, size, [&] { DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_IMAGE); });
    const auto mask =
        Rendered(dc, size, [&] { DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_MASK); });
    DeleteDC(dc);
    if (colour.empty() || mask.empty())
        return {};
    QImage picture(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const size_t at = static_cast<size_t>(y * size + x);
            // A nonzero mask pixel becomes fully transparent (0); any other pixel keeps its colour
            // with alpha 255.
            const bool showsThrough = (mask[at] & 0xFFFFFFu) != 0;
            row[x] = showsThrough ? 0u : 0xFF000000u | (colour[at] & 0xFFFFFFu);
        }
    }
    return picture;
}

}  // namespace

void TrayIcons::Change(shell::NotifyIconChange change, const shell::NotifyIconState& icon) {
    // A deletion needs no picture. The lambda holds copies of the icon state and the picture, so
    // it does not depend on the caller's objects.
    QImage picture = change == shell::NotifyIconChange::Deleted ? QImage() : PictureOf(icon.icon);
    QMetaObject::invokeMethod(
        qtThread_, [this, change, icon, picture] { Apply(change, icon, picture); },
        Qt::QueuedConnection);
}

std::vector<UINT> TrayIcons::MouseMessagesOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return {WM_LBUTTONDOWN, WM_LBUTTONUP};
        case QSystemTrayIcon::DoubleClick:
            return {WM_LBUTTONDBLCLK, WM_LBUTTONUP};
        case QSystemTrayIcon::Context:
            return {WM_RBUTTONDOWN, WM_RBUTTONUP};
        case QSystemTrayIcon::MiddleClick:
            return {WM_MBUTTONDOWN, WM_MBUTTONUP};
        default:
            // Other activation reasons give no messages, so the click sends nothing.
            return {};
    }
}

QSystemTrayIcon* TrayIcons::Find(HWND window, UINT id) const {
    const auto found = icons_.find({window, id});
    return found == icons_.end() ? nullptr : found->second;
}

void TrayIcons::Apply(shell::NotifyIconChange change, const shell::NotifyIconState& icon,
                      const QImage& picture) {
    const Key key{icon.window, icon.id};
    if (change == shell::NotifyIconChange::Deleted) {
        // For an unknown key, Find gives null, so the delete and the erase do nothing.
        delete Find(icon.window, icon.id);
        icons_.erase(key);
        return;
    }
    // A key not yet in icons_ gets a null entry here, so the first Added or Modified change
    // creates the tray icon.
    QSystemTrayIcon*& trayIcon = icons_[key];
    if (!trayIcon) {
        // The icon is a child of qtThread_, which is where findChildren finds it.
        trayIcon = new QSystemTrayIcon(qtThread_);
        QObject::connect(trayIcon, &QSystemTrayIcon::activated,
                         [key](QSystemTrayIcon::ActivationReason reason) {
                             for (const UINT message : MouseMessagesOf(reason))
                                 shell::ActOnNotifyIcon(key.first, key.second, message);
                         });
    }
    trayIcon->setToolTip(QString::fromUtf16(icon.tip.data(), static_cast<int>(icon.tip.size())));
    trayIcon->setIcon(QIcon(QPixmap::fromImage(picture)));
    trayIcon->show();
}

}  // namespace platform::user::front
