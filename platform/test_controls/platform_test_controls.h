// Controls of the platform layer for tests and tools: virtual time, where debug output goes,
// the user's locale and ANSI code page, the console session and the messages sent to it, what
// a printer DC drew, where a job is spooled, what the desktop's opener is given, the
// notification area, and the USB and parallel printers a test plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <winddi.h>
#include <windows.h>

namespace platform {

// Switches the process to virtual time that starts at the given local time: Sleep then
// advances the clock at once and wakes every timed wait whose deadline passed.
void UseVirtualClock(const SYSTEMTIME& start);
bool IsVirtualClock();
// Moves virtual time forward and wakes every timed wait whose deadline has passed.
void AdvanceClock(DWORD milliseconds);

using DebugOutputSink = std::function<void(const std::u16string& text)>;
// Replaces where debug output goes; an empty sink restores the default, which writes to
// standard error when the environment variable PLATFORM_DEBUG_OUTPUT is set.
void SetDebugOutputSink(DebugOutputSink sink);

// Sets the user's locale for this process and the processes it starts.
void SetUserLocale(LCID locale);
// Sets the ANSI code page that GetACP answers (1252 or UTF-8).
void SetAnsiCodePage(UINT codePage);

namespace gdi {

// The surface that the driver's DrvEnableSurface gave a printer DC; null for memory DCs,
// information contexts and unknown handles.
const SURFOBJ* PageSurfaceOf(HDC hdc);
// From now on every page of every printer DC of the process is saved in `directory` as
// "<printer>-job<id>-page<n>.png" (characters other than letters, digits, '-' and '_' in the
// printer name become '_'); an empty path stops it. Until the first call the environment
// variable PLATFORM_SAVE_PAGES names the directory.
void SavePagesTo(const std::filesystem::path& directory);
// Sets the screen's resolution (LOGPIXELSX and LOGPIXELSY of screen and window DCs, 96 to
// 144 in practice) for DCs made from now on. Until the first call the environment variable
// PLATFORM_SCREEN_DPI ("120", or "120x144") sets it; else 96.
void SetScreenResolution(int dpiX, int dpiY);
// The glyphs of `text` that the DC's font, with the faces linked to it, draws as the face's
// missing-glyph box (characters below U+0020 are not counted); -1 for a DC without a font.
int MissingGlyphCount(HDC hdc, std::u16string_view text);

}  // namespace gdi

namespace sessions {

// From now on the machine's active console session is a stand-in session of the process's
// user: WTSGetActiveConsoleSessionId answers its id, and messages sent to it are recorded but
// not shown. Returns its id.
DWORD UseStandInConsoleSession();

struct SentMessage {
    DWORD sessionId;
    std::u16string title;
    std::u16string message;
    DWORD style;
};
// Every message that WTSSendMessageW sent, in order.
std::vector<SentMessage> SentMessages();

}  // namespace sessions

namespace user {

// Input as a person gives it: the mouse moves to a screen point (and a button goes down or up
// there), a key goes down or up (`character` is the text it types, 0 for none). The window
// system makes the messages a real desktop makes of it and posts them to the window's thread.
enum class MouseButton { None, Left, Right, Middle };
void FeedMouse(POINT screen, MouseButton button, bool down);
void FeedKey(UINT virtualKey, WCHAR character, bool down);
// Saves a window (with its children and frame) as a PNG image as a person sees it; windows of
// the calling thread are painted first. False for a bad handle or an unwritable file.
bool SaveWindowAsPng(HWND hwnd, const std::filesystem::path& file);
// Called with each modal dialog and message box once it is shown, before its loop runs: a test
// script answers it (input, EndDialog). Without a hook a modal dialog waits for input.
using ModalHook = std::function<void(HWND dialog)>;
void SetModalHook(ModalHook hook);
// True when top-level windows are also shown as real windows on a desktop: the front starts
// on first use when PLATFORM_FRONT is "qt", or without that setting when a display is there.
bool ShowsOnDesktop();

}  // namespace user

namespace modules {

// From now on a module whose last reference is freed is detached but stays mapped (so
// GetModuleHandle still finds it), and a later LoadLibrary attaches it again at the same place. For
// fuzzers, which keep reading the coverage counters inside every object that was ever loaded.
void KeepModulesMapped();

}  // namespace modules

namespace shell {

// Takes the place of the desktop's opener: receives the argument vector ("xdg-open", target)
// that would have been started and answers whether it started. Null restores the opener.
using DesktopOpener = std::function<bool(const std::vector<std::string>& arguments)>;
void SetDesktopOpener(DesktopOpener opener);

// The notification area's icons, in the order they were added.
struct NotifyIconState {
    HWND window;
    UINT id;
    UINT callbackMessage;  // 0: none
    HICON icon;
    std::u16string tip;
};
std::vector<NotifyIconState> NotifyIcons();
// A person's mouse action on an icon (WM_LBUTTONDBLCLK, WM_RBUTTONUP ...): its callback
// message is posted to its window. False for an unknown icon or one without a callback; an
// icon whose window is gone is removed.
bool ActOnNotifyIcon(HWND window, UINT id, UINT mouseMessage);

}  // namespace shell

namespace spooler {

// The host file that holds a job's spooled data.
std::optional<std::filesystem::path> SpoolFileHostPath(DWORD jobId);

}  // namespace spooler

namespace usb {

// A USB printer that a test plays in place of a device: what its printer interface does.
// The layer may call it from several threads at once.
class ScriptedUsbPrinter {
public:
    virtual ~ScriptedUsbPrinter() = default;
    // Bulk OUT; false when the printer does not take the bytes (the transfer fails).
    virtual bool Write(std::string_view bytes) = 0;
    // Bulk IN: at most `size` bytes the printer has for the host; empty when it has none.
    virtual std::string Read(size_t size) = 0;
    // The printer class's GET_PORT_STATUS byte; nothing when the request fails.
    virtual std::optional<uint8_t> PortStatus() = 0;
    // A vendor IN control request; at most `length` bytes, nothing when the printer stalls it.
    virtual std::optional<std::string> VendorRequest(uint8_t request, uint16_t value,
                                                     size_t length) = 0;
};

struct ScriptedUsbDevice {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string serial;
    std::shared_ptr<ScriptedUsbPrinter> printer;
};

// From now on the layer sees these USB printers, and no others, in place of the machine's.
void UseScriptedUsbDevices(std::vector<ScriptedUsbDevice> devices);

}  // namespace usb

namespace parallel {

// A printer on a parallel port that a test plays in place of the kernel's device.
class ScriptedParallelPrinter {
public:
    virtual ~ScriptedParallelPrinter() = default;
    // False when the printer does not take the bytes (the write fails).
    virtual bool Write(std::string_view bytes) = 0;
    // At most `size` bytes the printer sends back; empty when it has none.
    virtual std::string Read(size_t size) = 0;
    // The port's status lines as the kernel's LPGETSTATUS gives them; nothing when it fails.
    virtual std::optional<uint8_t> LineStatus() = 0;
};

// From now on port "LPTn" reaches printers[n] (and no other number) in place of /dev/lp(n-1).
void UseScriptedParallelPrinters(
    std::map<unsigned, std::shared_ptr<ScriptedParallelPrinter>> printers);

}  // namespace parallel

}  // namespace platform
