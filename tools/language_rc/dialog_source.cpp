#include "dialog_source.h"

#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "source_file.h"

namespace language_rc {
namespace {

const std::map<std::string, ControlKind>& ControlKinds() {
    static const std::map<std::string, ControlKind> kinds = {
        {"label", ControlKind::kLabel},
        {"text", ControlKind::kText},
        {"placeholder", ControlKind::kPlaceholder},
        {"group", ControlKind::kGroup},
        {"check", ControlKind::kCheck},
        {"radio", ControlKind::kRadio},
        {"button", ControlKind::kButton},
        {"owner", ControlKind::kOwnerDrawn},
        {"combo", ControlKind::kCombo},
        {"edit", ControlKind::kEdit},
        {"updown", ControlKind::kUpDown},
        {"trackbar", ControlKind::kTrackBar},
        {"progress", ControlKind::kProgress},
        {"tree", ControlKind::kTree},
        {"tab", ControlKind::kTab},
        {"picture", ControlKind::kPicture},
    };
    return kinds;
}

const std::map<std::string, TemplateKind>& TemplateKinds() {
    static const std::map<std::string, TemplateKind> kinds = {
        {"page", TemplateKind::kPage},     {"tabbed-page", TemplateKind::kTabbedPage},
        {"dialog", TemplateKind::kDialog}, {"tabbed-dialog", TemplateKind::kTabbedDialog},
        {"child", TemplateKind::kChild},   {"tabbed-child", TemplateKind::kTabbedChild},
    };
    return kinds;
}

bool IsNumber(const std::string& word) {
    return !word.empty() && word.size() <= 5 &&
           word.find_first_not_of("0123456789") == std::string::npos;
}

class SourceLine {
public:
    SourceLine(const std::string& line, std::string where)
        : words_(line), where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(where_ + ": " + what);
    }

    std::string Word() {
        std::string word;
        words_ >> word;
        return word;
    }

    int Number() {
        const std::string word = Word();
        if (!IsNumber(word))
            Fail("expected a number, found \"" + word + "\"");
        return std::stoi(word);
    }

    // A size such as 250x250.
    std::pair<int, int> Size() {
        const std::string word = Word();
        const size_t cross = word.find('x');
        if (cross == std::string::npos || !IsNumber(word.substr(0, cross)) ||
            !IsNumber(word.substr(cross + 1)))
            Fail("expected a size such as 250x250, found \"" + word + "\"");
        return {std::stoi(word.substr(0, cross)), std::stoi(word.substr(cross + 1))};
    }

    template <typename Kind>
    Kind Lookup(const std::map<std::string, Kind>& kinds, const std::string& what) {
        const std::string word = Word();
        const auto found = kinds.find(word);
        if (found == kinds.end())
            Fail("unknown " + what + " \"" + word + "\"");
        return found->second;
    }

private:
    std::istringstream words_;
    std::string where_;
};

Control ParseControl(SourceLine& line) {
    Control control{};
    control.kind = line.Lookup(ControlKinds(), "control kind");
    control.id = line.Number();
    control.x = line.Number();
    control.y = line.Number();
    control.width = line.Number();
    control.height = line.Number();
    for (std::string flag = line.Word(); !flag.empty(); flag = line.Word()) {
        const bool edit = control.kind == ControlKind::kEdit;
        if ((flag == "multiline" || flag == "readonly") && !edit)
            line.Fail("\"" + flag + "\" is for edits");
        if (flag == "hidden")
            control.hidden = true;
        else if (flag == "disabled")
            control.disabled = true;
        else if (flag == "multiline")
            control.multiLine = true;
        else if (flag == "readonly")
            control.readOnly = true;
        else if (flag == "only" && control.onlyLanguage.empty())
            control.onlyLanguage = line.Word();
        else
            line.Fail("unexpected \"" + flag + "\"");
        if (flag == "only" && control.onlyLanguage.empty())
            line.Fail("\"only\" names no language");
    }
    return control;
}

DialogTemplate ParseTemplate(SourceLine& line) {
    DialogTemplate dialog{};
    dialog.id = line.Number();
    dialog.kind = line.Lookup(TemplateKinds(), "template kind");
    std::tie(dialog.width, dialog.height) = line.Size();
    dialog.page = line.Word();
    const std::string nav = line.Word();
    if (nav == "nav")
        dialog.navigationButtons = line.Number();
    else if (!nav.empty())
        line.Fail("unexpected \"" + nav + "\"");
    if ((dialog.kind == TemplateKind::kTabbedPage) != (dialog.navigationButtons > 0))
        line.Fail("tabbed pages, and only they, give their navigation buttons");
    return dialog;
}

// Every control of the block lies inside the template; a combo box's height is that of its
// dropped list, so only its top must.
void CheckFits(const SourceLine& line, const DialogTemplate& dialog,
               const std::vector<Control>& page) {
    for (const Control& control : page) {
        const int right = PageBlockOffset(dialog.kind) + control.x + control.width;
        const int bottom = control.y + (control.kind == ControlKind::kCombo ? 1 : control.height);
        if (right > dialog.width || bottom > dialog.height)
            line.Fail("control " + std::to_string(control.id) + " of page block \"" + dialog.page +
                      "\" reaches past the template's " + std::to_string(dialog.width) + "x" +
                      std::to_string(dialog.height));
    }
}

}  // namespace

int PageBlockOffset(TemplateKind kind) {
    return kind == TemplateKind::kTabbedPage ? 70 : 0;
}

DialogSource ParseDialogSource(const std::string& source, const std::string& path) {
    DialogSource parsed;
    std::istringstream lines(source);
    std::string text;
    std::vector<Control>* page = nullptr;
    std::set<int> templateIds;
    for (int number = 1; std::getline(lines, text); ++number) {
        const size_t start = text.find_first_not_of(" \t\r");
        if (start == std::string::npos || text[start] == '#')
            continue;
        SourceLine line(text, path + ":" + std::to_string(number));
        const bool indented = start > 0;
        if (indented) {
            if (!page)
                line.Fail("a control outside a page block");
            const Control control = ParseControl(line);
            for (const Control& other : *page) {
                if (other.id == control.id)
                    line.Fail("control " + std::to_string(control.id) + " appears twice");
            }
            page->push_back(control);
            continue;
        }
        const std::string word = line.Word();
        if (word == "page") {
            const std::string name = line.Word();
            if (name.empty() || !parsed.pages.emplace(name, std::vector<Control>{}).second)
                line.Fail("page block \"" + name + "\" is unnamed or given twice");
            page = &parsed.pages[name];
        } else if (word == "template") {
            page = nullptr;
            const DialogTemplate dialog = ParseTemplate(line);
            if (!parsed.pages.contains(dialog.page))
                line.Fail("no page block \"" + dialog.page + "\"");
            CheckFits(line, dialog, parsed.pages.at(dialog.page));
            if (!templateIds.insert(dialog.id).second)
                line.Fail("template " + std::to_string(dialog.id) + " appears twice");
            parsed.templates.push_back(dialog);
        } else {
            line.Fail("unknown line \"" + word + "\"");
        }
    }
    return parsed;
}

DialogSource ReadDialogSource(const std::string& path) {
    return ParseDialogSource(ReadSourceFile(path), path);
}

}  // namespace language_rc
