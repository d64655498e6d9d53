/*
 * Runs the file dialog's window procedure. WM_INITDIALOG builds a DialogState from the request,
 * fills the filter box and check boxes, picks the starting folder and name, and stores the state
 * in DWLP_USER; WM_DESTROY deletes it. Every handler reaches that state through StateOf, and
 * ShowFolder refills both lists from its folder and patterns. OK resolves the typed text against
 * the folder, then lists a pattern, enters a folder, or checks a file with Accepts and ends the
 * dialog with the result of writing it into the caller's record.
 */
#include "file_dialog_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chosen_file.h"
#include "file_filters.h"
#include "folder_listing.h"

namespace comdlg32 {
namespace {

// `ofn` refers to the caller's record, which outlives the modal dialog. `folder` is the Windows
// path being shown. `patterns` stays "*.*" until a filter or a typed pattern replaces it.
struct DialogState {
    OPENFILENAMEW& ofn;
    bool save;
    std::vector<FileFilter> filters;
    std::u16string folder;
    std::u16string patterns = u"*.*";
};

// Only valid once Initialise has stored the pointer; FileDialogProc ignores commands that arrive
// before then.
DialogState& StateOf(HWND dialog) {
    return *reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Allocates the length plus one for the terminator, then shrinks to the count actually copied.
std::u16string TextOf(HWND hwnd) {
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Strips spaces only, so "  Profile.LMP " becomes "Profile.LMP"; text made only of spaces becomes
// empty.
std::u16string Trimmed(std::u16string text) {
    const size_t first = text.find_first_not_of(u' ');
    const size_t last = text.find_last_not_of(u' ');
    return first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
}

// The caller's initial file name, read no further than its buffer.
std::u16string InitialName(const OPENFILENAMEW& ofn) {
    const WCHAR* begin = ofn.lpstrFile;
    const WCHAR* end = std::find(begin, begin + ofn.nMaxFile, u'\0');
    return Trimmed(std::u16string(begin, end));
}

// CB_ERR (-1) when nothing is selected; callers check for a value of 0 or more.
int SelectedFilter(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0));
}

void FillList(HWND dialog, int id, const std::vector<std::u16string>& items) {
    SendDlgItemMessageW(dialog, id, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items)
        SendDlgItemMessageW(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void ShowFolder(HWND dialog) {
    const DialogState& state = StateOf(dialog);
    const FolderContents contents = ListFolder(state.folder, state.patterns);
    SetDlgItemTextW(dialog, stc1, state.folder.c_str());
    FillList(dialog, lst1, contents.files);
    FillList(dialog, lst2, contents.folders);
}

// The patterns are also put in the edit box, so the user sees what the list is filtered by.
void ListPatterns(HWND dialog, const std::u16string& patterns) {
    StateOf(dialog).patterns = patterns;
    SetDlgItemTextW(dialog, edt1, patterns.c_str());
    ShowFolder(dialog);
}

// The typed name is replaced by the current patterns once the folder changes.
void EnterFolder(HWND dialog, const std::u16string& folder) {
    DialogState& state = StateOf(dialog);
    state.folder = folder;
    SetDlgItemTextW(dialog, edt1, state.patterns.c_str());
    ShowFolder(dialog);
}

void Initialise(HWND dialog, const FileDialogRequest& request) {
    // Held by the unique_ptr until it is released into DWLP_USER; after that, WM_DESTROY deletes
    // it.
    auto state = std::make_unique<DialogState>(
        DialogState{*request.ofn, request.save, ReadFilters(request.ofn->lpstrFilter), {}});
    const OPENFILENAMEW& ofn = state->ofn;
    SetWindowTextW(dialog, ofn.lpstrTitle ? ofn.lpstrTitle : request.save ? u"Save As" : u"Open");

    for (const FileFilter& filter : state->filters)
        SendDlgItemMessageW(dialog, cmb1, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(filter.description.c_str()));
    // nFilterIndex is 1-based, and 0 is taken as the first filter; for example, 2 selects index 1.
    // An index past the list leaves nothing selected and the patterns at "*.*".
    const size_t filterIndex = ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0;
    if (filterIndex < state->filters.size()) {
        SendDlgItemMessageW(dialog, cmb1, CB_SETCURSEL, filterIndex, 0);
        state->patterns = state->filters[filterIndex].patterns;
    }
    // With no filter list (a null lpstrFilter), the type box is disabled.
    EnableWindow(GetDlgItem(dialog, cmb1), !state->filters.empty());
    ShowWindow(GetDlgItem(dialog, pshHelp), (ofn.Flags & OFN_SHOWHELP) ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, chx1), (ofn.Flags & OFN_HIDEREADONLY) ? SW_HIDE : SW_SHOW);
    CheckDlgButton(dialog, chx1, (ofn.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);

    // A path in the initial name wins over the initial folder, which wins over the current one.
    std::u16string name = InitialName(ofn);
    // The current folder is the fallback; an initial folder replaces it only when it exists.
    state->folder = CurrentFolder();
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir &&
        IsFolder(ResolvePath(state->folder, ofn.lpstrInitialDir)))
        state->folder = ResolvePath(state->folder, ofn.lpstrInitialDir);
    // For example, in C:\cards the name "sub\x.bmp" resolves to C:\cards\sub\x.bmp. That moves the
    // dialog into C:\cards\sub and leaves "x.bmp" as the name, but only when that folder exists.
    if (name.find_first_of(u"\\/") != std::u16string::npos) {
        const std::u16string named = ResolvePath(state->folder, name);
        if (IsFolder(FolderOf(named))) {
            state->folder = FolderOf(named);
            name = NameOf(named);
        }
    }
    if (HasWildcards(name))
        state->patterns = name;
    // With no initial name, the edit box shows the active patterns, such as "*.bmp".
    if (name.empty() && !state->filters.empty())
        name = state->patterns;

    // The state is stored before ShowFolder, which reads it; commands sent while the combo box was
    // being filled saw no state and were ignored.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state.release()));
    SetDlgItemTextW(dialog, edt1, name.c_str());
    ShowFolder(dialog);
}

// Uses the dialog's own title as the caption; true only for Yes.
bool Asks(HWND dialog, const std::u16string& text) {
    return MessageBoxW(dialog, text.c_str(), TextOf(dialog).c_str(), MB_YESNO | MB_ICONWARNING) ==
           IDYES;
}

void Tells(HWND dialog, const std::u16string& text) {
    MessageBoxW(dialog, text.c_str(), TextOf(dialog).c_str(), MB_OK | MB_ICONWARNING);
}

// True when the file at `path` may be handed back, after the questions the flags ask for.
bool Accepts(HWND dialog, const std::u16string& path) {
    const DialogState& state = StateOf(dialog);
    const DWORD flags = state.ofn.Flags;
    // Either flag requires the folder to exist; "nowhere\a.bmp" typed in C:\cards fails here
    // because C:\cards\nowhere is missing.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(path))) {
        Tells(dialog, path + u"\nThe folder does not exist.\nCheck the path and try again.");
        return false;
    }
    const bool exists = IsFile(path);
    // Only Open requires the file to exist; Save falls through to the questions.
    if (!state.save && (flags & OFN_FILEMUSTEXIST) && !exists) {
        Tells(dialog, path + u"\nFile not found.\nCheck the file name and try again.");
        return false;
    }
    // The create question is asked in both modes, and the answer decides the result.
    if (!exists && (flags & OFN_CREATEPROMPT))
        return Asks(dialog, path + u"\nThis file does not exist.\nDo you want to create it?");
    // The replace question is asked only when saving over an existing file.
    if (exists && state.save && (flags & OFN_OVERWRITEPROMPT))
        return Asks(dialog, path + u" already exists.\nDo you want to replace it?");
    return true;
}

// OK: a pattern lists its files, a folder is entered, a file is checked and handed back.
void Choose(HWND dialog) {
    DialogState& state = StateOf(dialog);
    const std::u16string typed = Trimmed(TextOf(GetDlgItem(dialog, edt1)));
    // Empty text beeps and leaves the dialog open.
    if (typed.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    const std::u16string path = ResolvePath(state.folder, typed);
    // Wildcards are tested on the typed text. A folder part that exists moves the listing there,
    // so "sub\*.bmp" lists "*.bmp" in C:\cards\sub.
    if (HasWildcards(typed)) {
        if (IsFolder(FolderOf(path)))
            state.folder = FolderOf(path);
        ListPatterns(dialog, NameOf(path));
        return;
    }
    // A typed folder name is entered rather than chosen.
    if (IsFolder(path)) {
        EnterFolder(dialog, path);
        return;
    }
    // The default extension is added only after the folder test, so "sub" enters the folder
    // instead of becoming "sub.lmp".
    const std::u16string file = WithDefaultExtension(path, state.ofn.lpstrDefExt);
    if (!Accepts(dialog, file))
        return;
    // Written back 1-based; 0 when no filter is selected.
    const int filter = SelectedFilter(dialog);
    const bool readOnly =
        !(state.ofn.Flags & OFN_HIDEREADONLY) && IsDlgButtonChecked(dialog, chx1) == BST_CHECKED;
    // The dialog ends with whatever WriteChosenFile returns, so a buffer that is too small ends it
    // with FALSE.
    EndDialog(dialog, WriteChosenFile(state.ofn, file, filter >= 0 ? filter + 1 : 0, readOnly));
}

// LB_ERR (negative) when nothing is selected gives an empty string; otherwise the buffer is sized
// to the item's length plus one and shrunk to the count copied.
std::u16string SelectedItem(HWND list) {
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return {};
    std::u16string item(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1,
                        u'\0');
    item.resize(static_cast<size_t>(
        SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(item.data()))));
    return item;
}

void Command(HWND dialog, int id, int code) {
    DialogState& state = StateOf(dialog);
    switch (id) {
        case IDOK:
            Choose(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, FALSE);
            break;
        case pshHelp:
            // Sends the registered HELPMSGSTRING message to the owner, with the dialog and the
            // record.
            SendMessageW(state.ofn.hwndOwner, RegisterWindowMessageW(HELPMSGSTRINGW),
                         reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(&state.ofn));
            break;
        case lst1:
            // A click copies the file name into the edit box; a double-click also chooses it.
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
                SetDlgItemTextW(dialog, edt1, SelectedItem(GetDlgItem(dialog, lst1)).c_str());
            if (code == LBN_DBLCLK)
                Choose(dialog);
            break;
        case lst2:
            if (code == LBN_DBLCLK)
                EnterFolder(dialog,
                            ResolvePath(state.folder, SelectedItem(GetDlgItem(dialog, lst2))));
            break;
        case cmb1:
            // A new filter replaces the patterns and refreshes the list.
            if (code == CBN_SELCHANGE && SelectedFilter(dialog) >= 0)
                ListPatterns(dialog,
                             state.filters[static_cast<size_t>(SelectedFilter(dialog))].patterns);
            break;
    }
}

}  // namespace

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Initialise(dialog, *reinterpret_cast<const FileDialogRequest*>(lParam));
            SetFocus(GetDlgItem(dialog, edt1));
            // FALSE tells the dialog manager that focus has already been set, so the edit box
            // keeps it.
            return FALSE;
        case WM_COMMAND:
            if (!GetWindowLongPtrW(dialog, DWLP_USER))
                return FALSE;  // a control's notice before the dialog is set up
            Command(dialog, LOWORD(wParam), HIWORD(wParam));
            // TRUE marks the command as handled.
            return TRUE;
        case WM_DESTROY:
            delete reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
            // Cleared so any later message finds no state instead of a freed pointer.
            SetWindowLongPtrW(dialog, DWLP_USER, 0);
            return FALSE;
    }
    return FALSE;
}

}  // namespace comdlg32
