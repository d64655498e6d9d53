#include "modal_script.h"

#include <platform_test_controls.h>

#include "unexpected_modal.h"
#include "window_driver.h"

namespace testing_support {
namespace {

// A message box's text is the static control 0xFFFF.
constexpr int kMessageBoxTextId = 0xFFFF;

bool Holds(const std::u16string& text, const std::u16string& words) {
    return text.find(words) != std::u16string::npos;
}

}  // namespace

ModalScript::ModalScript() {
    platform::user::SetModalHook([this](HWND dialog) { Answer(dialog); });
}

ModalScript::~ModalScript() {
    platform::user::SetModalHook(FailUnexpectedModal);
}

ModalScript& ModalScript::OnDialog(std::u16string title, std::function<void(HWND)> step) {
    steps_.push_back({std::move(title), false, std::move(step)});
    return *this;
}

ModalScript& ModalScript::OnMessageBox(std::u16string text, int buttonId) {
    return OnMessageBox(std::move(text),
                        [buttonId](HWND box) { Click(FindControl(box, buttonId)); });
}

ModalScript& ModalScript::OnMessageBox(std::u16string text, std::function<void(HWND)> step) {
    steps_.push_back({std::move(text), true, std::move(step)});
    return *this;
}

void ModalScript::Answer(HWND dialog) {
    const HWND messageText = GetDlgItem(dialog, kMessageBoxTextId);
    const bool isMessageBox = messageText != nullptr;
    const std::u16string text = isMessageBox ? TextOf(messageText) : TextOf(dialog);
    if (steps_.empty() || steps_.front().messageBox != isMessageBox ||
        !Holds(text, steps_.front().words)) {
        FailUnexpectedModal(dialog);
        return;
    }
    const auto action = std::move(steps_.front().action);
    steps_.pop_front();
    action(dialog);
}

}  // namespace testing_support
