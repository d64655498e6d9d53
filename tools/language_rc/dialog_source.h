// The dialog templates of the language modules as their compact source holds them: page
// blocks of laid-out controls, and templates that name a block (see msgdll/dialogs.txt).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace language_rc {

enum class ControlKind {
    kLabel,
    kText,
    kPlaceholder,
    kGroup,
    kCheck,
    kRadio,
    kButton,
    kOwnerDrawn,
    kCombo,
    kEdit,
    kUpDown,
    kTrackBar,
    kProgress,
    kTree,
    kTab,
    kPicture,
};

struct Control {
    ControlKind kind;
    int id;
    int x, y, width, height;  // dialog units
    bool hidden = false;
    bool disabled = false;
    bool multiLine = false;    // edits
    bool readOnly = false;     // edits
    std::string onlyLanguage;  // when set, only the module of this language code holds it
};

enum class TemplateKind { kPage, kTabbedPage, kDialog, kTabbedDialog, kChild, kTabbedChild };

struct DialogTemplate {
    int id;
    TemplateKind kind;
    int width, height;
    std::string page;
    int navigationButtons = 0;  // tabbed pages
};

// How far right a template of this kind moves its page block: tabbed pages put their navigation
// column on the left.
int PageBlockOffset(TemplateKind kind);

struct DialogSource {
    std::map<std::string, std::vector<Control>> pages;
    std::vector<DialogTemplate> templates;
};

// Parses the source; throws std::runtime_error naming the file and line of the first fault
// (an unknown word, a missing number, an edit's flag on another control, a template naming no
// page block or too small for one of its controls, an id given twice).
DialogSource ParseDialogSource(const std::string& source, const std::string& path);
DialogSource ReadDialogSource(const std::string& path);

}  // namespace language_rc
