// The platform layer's own extensions, for the package's modules and programs: the root
// directory and the path mapping, UTF conversions, failing a call the system's way, a module's
// entry point, saving a surface as PNG and waiting for the spooler.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <winddi.h>
#include <windows.h>

namespace platform {

// The root directory under which Windows paths are mapped: the PLATFORM_ROOT environment
// variable, else $XDG_DATA_HOME/winroot (~/.local/share/winroot). Drive letters A: to Y: are
// folders under it ("C:\Windows" is <root>/c/Windows); Z: is the Linux file system itself.
std::filesystem::path RootDirectory();
// Sets the root for this process and for the processes it starts.
void SetRootDirectory(const std::filesystem::path& root);
// The host path of a Windows path; nothing for a path the layer cannot map (a UNC or device
// path, an empty path). Existing components are matched ignoring case; ".." never climbs above
// a drive. Relative paths are relative to the current directory.
std::optional<std::filesystem::path> HostPath(std::u16string_view windowsPath);
// The Windows path of a host path: under the root through its drive, else through Z:.
std::u16string WindowsPath(const std::filesystem::path& hostPath);

// UTF-8 <-> UTF-16; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The text of a terminated wide string; an empty view for null.
std::u16string_view WideView(const WCHAR* s);

// Ends a failing call the system's way: sets the thread's last error and returns the call's
// failure value (by default the type's zero: FALSE, null, 0, an empty optional).
template <typename Failure = BOOL>
Failure Fail(DWORD error, Failure failure = Failure{}) {
    SetLastError(error);
    return failure;
}
// TRUE for ERROR_SUCCESS, else FALSE with `status` as the last error.
inline BOOL Result(DWORD status) {
    return status == ERROR_SUCCESS ? TRUE : Fail(status);
}

// The guard of every exported function, so that no exception crosses to a caller in C or in
// another module: the function is a function-try-block ended by the guard with its documented
// failure value,
//   BOOL DeleteDC(HDC hdc) try {
//       ...
//   }
//   EXPORT_GUARD(FALSE)
// An allocation failure answers the failure value with ERROR_NOT_ENOUGH_MEMORY; any other
// exception with ERROR_INTERNAL_ERROR and a line of debug output naming the function.
#define EXPORT_GUARD(failure)               \
    catch (...) {                           \
        platform::NoteFailedCall(__func__); \
        return failure;                     \
    }
// Sets the last error for the exception being handled (see EXPORT_GUARD).
void NoteFailedCall(const char* function) noexcept;

// TRUE when `handle` is a file handle of this process opened with write access, so that a
// module handed a file handle as a number can check it before writing. Otherwise FALSE with
// ERROR_INVALID_HANDLE, or ERROR_ACCESS_DENIED for a file opened without write access.
BOOL IsWritableFileHandle(HANDLE handle);

// A module's entry point, the stand-in for DllMain: the layer calls it with DLL_PROCESS_ATTACH
// when LoadLibraryW first loads the module (FALSE refuses the load) and with
// DLL_PROCESS_DETACH before the last reference is freed. Use once, at file scope of one source.
#define DLL_ENTRY_POINT(function)                                                                  \
    DLLEXPORT BOOL platform_dll_entry_point(HINSTANCE module, DWORD reason, LPVOID reserved) try { \
        return function(module, reason, reserved);                                                 \
    }                                                                                              \
    EXPORT_GUARD(FALSE)
inline constexpr char kDllEntryPointSymbol[] = "platform_dll_entry_point";
using DllEntryPointFunction = BOOL(WINAPI*)(HINSTANCE module, DWORD reason, LPVOID reserved);

namespace gdi {

// Saves a surface as a PNG image, for previews and people. 16, 24 and 32 bpp pixels become
// RGB through the palette (default: PAL_BGR, 5-6-5 for 16 bpp; give the driver's PAL_RGB
// palette for a page whose byte 0 is red). 1, 4 and 8 bpp pixels become a palette image
// through an indexed palette, RGB through any other, and grey levels without one (0 black, the
// highest value white). False when the surface has no pixels or the file cannot be written.
bool SaveSurfaceAsPng(const SURFOBJ& surface, const std::filesystem::path& file,
                      HPALETTE palette = nullptr);

}  // namespace gdi

namespace spooler {

// Waits until this process's spooler engine has delivered the printer's driver events and
// sent its queued jobs, at most `timeoutMs` on the layer's clock. Jobs still being spooled,
// paused or kept after printing do not count. False on time-out. For installers, tests and the
// demo before they end.
bool WaitForSpoolerIdle(const std::u16string& printerName, DWORD timeoutMs);

}  // namespace spooler

}  // namespace platform
