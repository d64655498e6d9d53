// The get and set escapes of single settings: a u32 sub-command, then the words it reads.
#include <platform_extensions.h>

#include "driver_settings.h"
#include "escapes.h"

namespace {

constexpr size_t kSubCommandBytes = sizeof(DWORD);

// Hands `use` the request and the size of its answer when the input holds the sub-command and
// the words it reads. An unknown sub-command is refused; a short input fails.
template <typename Use>
ULONG WithRequest(const EscapeCall& call, bool forGet, Use use) {
    const auto subCommand = call.Read<DWORD>(0);
    if (!subCommand)
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    const std::optional<SettingShape> shape = ShapeOfSetting(*subCommand);
    if (!shape)
        return platform::Fail(ERROR_INVALID_PARAMETER, kEscapeRefused);
    const DWORD words = forGet ? shape->getWords : shape->setWords;
    if (!call.InputHolds(kSubCommandBytes + words * sizeof(LONG)))
        return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
    SettingRequest request{*subCommand, {}};
    std::memcpy(request.words, call.input + kSubCommandBytes, words * sizeof(LONG));
    return use(request, shape->answerBytes);
}

}  // namespace

ULONG GetSettingEscape(PDEV& pdev, const EscapeCall& call) {
    return WithRequest(call, true, [&](const SettingRequest& request, DWORD answerBytes) {
        if (!call.OutputHolds(answerBytes))
            return platform::Fail(ERROR_INVALID_PARAMETER, ULONG{0});
        return static_cast<ULONG>(GetDriverSetting(pdev, request, call.output));
    });
}

ULONG SetSettingEscape(PDEV& pdev, const EscapeCall& call) {
    return WithRequest(call, false, [&](const SettingRequest& request, DWORD) {
        return static_cast<ULONG>(SetDriverSetting(pdev, request));
    });
}
