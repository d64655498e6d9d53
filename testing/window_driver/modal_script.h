// Scripted answers to modal dialogs and message boxes: when one opens whose title (a dialog)
// or text (a message box) holds the given words, the next matching step runs; any other fails
// the test by its title and text.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include <windows.h>

namespace testing_support {

class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // A dialog whose title holds `title`: `step` acts on it (clicks, types, ends it).
    ModalScript& OnDialog(std::u16string title, std::function<void(HWND)> step);
    // A message box whose text holds `text`: its button `buttonId` is clicked, or `step` acts.
    ModalScript& OnMessageBox(std::u16string text, int buttonId);
    ModalScript& OnMessageBox(std::u16string text, std::function<void(HWND)> step);
    // The steps not yet used.
    size_t Pending() const { return steps_.size(); }

private:
    struct Step {
        std::u16string words;
        bool messageBox;
        std::function<void(HWND)> action;
    };
    void Answer(HWND dialog);

    std::deque<Step> steps_;
};

}  // namespace testing_support
