// Controls of the platform layer for tests and tools: virtual time, where debug output goes,
// the user's locale and ANSI code page, the console session and the messages sent to it, what
// a printer DC drew and where a job is spooled.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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

namespace spooler {

// The host file that holds a job's spooled data.
std::optional<std::filesystem::path> SpoolFileHostPath(DWORD jobId);

}  // namespace spooler

}  // namespace platform
