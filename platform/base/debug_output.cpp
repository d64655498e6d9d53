#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <platform_extensions.h>
#include <platform_test_controls.h>
#include <windows.h>

namespace {

std::mutex sinkMutex;
platform::DebugOutputSink sink;

void Emit(const std::u16string& text) {
    std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(text);
    } else if (std::getenv("PLATFORM_DEBUG_OUTPUT") != nullptr) {
        std::fputs(platform::Utf16ToUtf8(text).c_str(), stderr);
    }
}

}  // namespace

void OutputDebugStringW(LPCWSTR text) try {
    if (text != nullptr)
        Emit(std::u16string(text));
}
EXPORT_GUARD()

void OutputDebugStringA(LPCSTR text) try {
    if (text == nullptr || *text == 0)
        return;
    const int chars = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::u16string wide(chars, u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), chars);
    wide.pop_back();  // the terminator
    Emit(wide);
}
EXPORT_GUARD()

namespace platform {

void SetDebugOutputSink(DebugOutputSink newSink) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(newSink);
}

}  // namespace platform
