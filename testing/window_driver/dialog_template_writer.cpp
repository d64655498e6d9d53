#include "dialog_template_writer.h"

#include <string>

namespace testing_support {
namespace {

class Writer {
public:
    void Word(WORD value) {
        bytes_.push_back(static_cast<BYTE>(value));
        bytes_.push_back(static_cast<BYTE>(value >> 8));
    }
    void Dword(DWORD value) {
        Word(static_cast<WORD>(value));
        Word(static_cast<WORD>(value >> 16));
    }
    void Text(const std::u16string& text) {
        for (char16_t c : text)
            Word(c);
        Word(0);
    }
    // A name, or an ordinal written as "#n".
    void NameOrOrdinal(const std::u16string& name) {
        if (name.empty() || name[0] != u'#')
            return Text(name);
        Word(0xFFFF);
        Word(static_cast<WORD>(std::stoi(std::string(name.begin() + 1, name.end()))));
    }
    void AlignToDword() {
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }
    std::vector<DWORD> Done() {
        AlignToDword();
        std::vector<DWORD> words(bytes_.size() / 4);
        std::copy(bytes_.begin(), bytes_.end(), reinterpret_cast<BYTE*>(words.data()));
        return words;
    }

private:
    std::vector<BYTE> bytes_;
};

void Rect(Writer& out, const RECT& units) {
    out.Word(static_cast<WORD>(units.left));
    out.Word(static_cast<WORD>(units.top));
    out.Word(static_cast<WORD>(units.right - units.left));
    out.Word(static_cast<WORD>(units.bottom - units.top));
}

}  // namespace

std::vector<DWORD> WriteDialogTemplate(const DialogSpec& dialog) {
    Writer out;
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);
    out.Dword(dialog.exStyle);
    out.Dword(dialog.style);
    out.Word(static_cast<WORD>(dialog.controls.size()));
    Rect(out, dialog.units);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(dialog.title);
    if (dialog.style & DS_SETFONT) {
        out.Word(dialog.pointSize);
        out.Word(FW_NORMAL);
        out.Word(0);  // not italic, default character set
        out.Text(dialog.face);
    }
    for (const ControlSpec& control : dialog.controls) {
        out.AlignToDword();
        out.Dword(0);
        out.Dword(control.exStyle);
        out.Dword(control.style);
        Rect(out, control.units);
        out.Dword(static_cast<DWORD>(control.id));
        out.NameOrOrdinal(control.windowClass);
        out.NameOrOrdinal(control.title);
        out.Word(0);  // no creation data
    }
    return out.Done();
}

}  // namespace testing_support
