// WTSSendMessageW: the message goes to the user of the active console session; every message
// sent is recorded for tests.
#include <wtsapi32.h>

#include <mutex>
#include <vector>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

#include "sessions/console_session.h"
#include "sessions/message_delivery.h"

namespace platform::sessions {
namespace {

std::mutex sentMutex;
std::vector<SentMessage> sent;

// `bytes` of UTF-16 text, without a terminator it may carry.
std::u16string TextOf(const WCHAR* text, DWORD bytes) {
    std::u16string_view view(text, bytes / sizeof(WCHAR));
    return std::u16string(view.substr(0, view.find(u'\0')));
}

}  // namespace

std::vector<SentMessage> SentMessages() {
    std::lock_guard lock(sentMutex);
    return sent;
}

}  // namespace platform::sessions

using namespace platform::sessions;

BOOL WTSSendMessageW(HANDLE server, DWORD sessionId, LPWSTR title, DWORD titleLength,
                     LPWSTR message, DWORD messageLength, DWORD style, DWORD, DWORD* response,
                     BOOL wait) try {
    if (server != WTS_CURRENT_SERVER_HANDLE || response == nullptr ||
        (title == nullptr && titleLength != 0) || (message == nullptr && messageLength != 0)) {
        return platform::Fail(ERROR_INVALID_PARAMETER);
    }
    if (wait) {
        return platform::Fail(ERROR_NOT_SUPPORTED);  // messages cannot be answered here
    }
    const auto session = ActiveConsoleSession();
    if (!session || session->id != sessionId) {
        return platform::Fail(ERROR_FILE_NOT_FOUND);
    }
    const SentMessage record{sessionId, TextOf(title, titleLength), TextOf(message, messageLength),
                             style};
    if (!session->standIn) {
        DeliverMessage(session->user, platform::Utf16ToUtf8(record.title),
                       platform::Utf16ToUtf8(record.message), style);
    }
    {
        std::lock_guard lock(sentMutex);
        sent.push_back(record);
    }
    *response = IDASYNC;
    return TRUE;
}
EXPORT_GUARD(FALSE)
