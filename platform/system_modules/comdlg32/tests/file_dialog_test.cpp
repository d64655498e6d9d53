// The file dialog as programs reach it: comdlg32 loaded by name, its functions bound with
// GetProcAddress, the dialog answered by a script over real folders of the test's root.
#include <commdlg.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>
#include <windows.h>

#include "modal_script.h"
#include "temp_root.h"
#include "window_driver.h"

namespace fs = std::filesystem;
using testing_support::Click;
using testing_support::FindControl;
using testing_support::ItemsOf;
using testing_support::ModalScript;

namespace {

using FileDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);
using ExtendedErrorFunction = DWORD(WINAPI*)();

// Each test starts by loading comdlg32 by name and binding its three exports, failing at once if
// any is missing. It then creates the files under the test root's "c" folder that the dialog shows
// in C:\cards.
class FileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        comdlg32_ = LoadLibraryW(u"comdlg32");
        ASSERT_NE(comdlg32_, nullptr);
        open_ = reinterpret_cast<FileDialogFunction>(GetProcAddress(comdlg32_, "GetOpenFileNameW"));
        save_ = reinterpret_cast<FileDialogFunction>(GetProcAddress(comdlg32_, "GetSaveFileNameW"));
        error_ = reinterpret_cast<ExtendedErrorFunction>(
            GetProcAddress(comdlg32_, "CommDlgExtendedError"));
        ASSERT_TRUE(open_ && save_ && error_);
        // Two bitmaps differing in case, a text file, a profile, and a subfolder whose bitmap must
        // never appear in the C:\cards file list.
        for (const char* file : {"cards/a.bmp", "cards/B.BMP", "cards/notes.txt",
                                 "cards/sub/deep.bmp", "cards/old.lmp"})
            Place(file);
    }

    static void Place(const std::string& file) {
        const fs::path path = testing_support::TestRoot() / "c" / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    // A record for the folder C:\cards with the given filter list and flags.
    OPENFILENAMEW Record(const WCHAR* filter, DWORD flags, DWORD fileSize = MAX_PATH) {
        // The buffers are members so the record's pointers stay valid while the test reads them
        // back; each call refills them with zeros, so the initial name is empty.
        file_.assign(fileSize, 0);
        title_.assign(64, 0);
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file_.data();
        ofn.nMaxFile = fileSize;
        ofn.lpstrFileTitle = title_.data();
        ofn.nMaxFileTitle = static_cast<DWORD>(title_.size());
        ofn.lpstrInitialDir = u"C:\\cards";
        ofn.Flags = flags;
        return ofn;
    }

    HMODULE comdlg32_ = nullptr;
    FileDialogFunction open_ = nullptr, save_ = nullptr;
    ExtendedErrorFunction error_ = nullptr;
    std::vector<WCHAR> file_, title_;
};

// Two description and pattern pairs; the literal's own terminator supplies the final empty string.
constexpr WCHAR kImageFilter[] = u"Image files (*.bmp)\0*.bmp\0All Files\0*.*\0";

// Puts the text in the edit box and presses OK, which runs the dialog's Choose.
void TypeAndChoose(HWND dialog, const std::u16string& name) {
    SetDlgItemTextW(dialog, edt1, name.c_str());
    Click(FindControl(dialog, IDOK));
}

TEST_F(FileDialog, ListsTheFolderByTypeAndHandsBackThePickedFile) {
    OPENFILENAMEW ofn = Record(kImageFilter, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    ModalScript script;
    script.OnDialog(u"Open", [](HWND dialog) {
        // The first filter "*.bmp" matches without regard to case, so B.BMP is listed, while
        // notes.txt, old.lmp and sub\deep.bmp are not.
        EXPECT_EQ(ItemsOf(FindControl(dialog, lst1)),
                  (std::vector<std::u16string>{u"a.bmp", u"B.BMP"}));
        // ".." comes first because C:\cards is not a drive root.
        EXPECT_EQ(ItemsOf(FindControl(dialog, lst2)), (std::vector<std::u16string>{u"..", u"sub"}));
        EXPECT_EQ(testing_support::TextOf(FindControl(dialog, stc1)), u"C:\\cards");
        EXPECT_FALSE(testing_support::IsVisible(FindControl(dialog, chx1)));
        EXPECT_FALSE(testing_support::IsVisible(FindControl(dialog, pshHelp)));

        // "All Files" switches the patterns to "*.*".
        ASSERT_TRUE(testing_support::SelectItem(FindControl(dialog, cmb1), u"All Files"));
        EXPECT_EQ(ItemsOf(FindControl(dialog, lst1)),
                  (std::vector<std::u16string>{u"a.bmp", u"B.BMP", u"notes.txt", u"old.lmp"}));
        ASSERT_TRUE(testing_support::SelectItem(FindControl(dialog, lst1), u"notes.txt"));
        EXPECT_EQ(testing_support::TextOf(FindControl(dialog, edt1)), u"notes.txt");
        Click(FindControl(dialog, IDOK));
    });
    ASSERT_TRUE(open_(&ofn));
    EXPECT_EQ(std::u16string(ofn.lpstrFile), u"C:\\cards\\notes.txt");
    // In "C:\cards\notes.txt", 'n' is at index 9 and the extension starts at index 15, after the
    // dot at 14.
    EXPECT_EQ(ofn.nFileOffset, 9);
    EXPECT_EQ(ofn.nFileExtension, 15);
    EXPECT_EQ(std::u16string(ofn.lpstrFileTitle), u"notes.txt");
    // "All Files" is combo index 1, written back 1-based as 2.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    EXPECT_EQ(error_(), 0u);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(FileDialog, TypedNamesLeadToTheirFiles) {
    const struct {
        std::u16string typed, path;
        WORD offset, extension;
        bool extensionDiffers;
    } cases[] = {
        {u"profile", u"C:\\cards\\profile.lmp", 9, 17, false},
        {u"  Profile.LMP ", u"C:\\cards\\Profile.LMP", 9, 17, false},
        {u"profile.txt", u"C:\\cards\\profile.txt", 9, 17, true},
        {u"sub\\new", u"C:\\cards\\sub\\new.lmp", 13, 17, false},
        {u"..\\top.", u"C:\\top.", 3, 0, false},
        {u"\\cards\\.\\x", u"C:\\cards\\x.lmp", 9, 11, false},
    };
    // Each case gets a fresh record and script, with "lmp" as the default extension.
    for (const auto& c : cases) {
        OPENFILENAMEW ofn = Record(u"Profile files (*.lmp)\0*.lmp\0", OFN_OVERWRITEPROMPT);
        ofn.lpstrDefExt = u"lmp";
        ModalScript script;
        script.OnDialog(u"Save As", [&](HWND dialog) { TypeAndChoose(dialog, c.typed); });
        ASSERT_TRUE(save_(&ofn)) << platform::Utf16ToUtf8(c.typed);
        EXPECT_EQ(std::u16string(ofn.lpstrFile), c.path) << platform::Utf16ToUtf8(c.typed);
        EXPECT_EQ(ofn.nFileOffset, c.offset) << platform::Utf16ToUtf8(c.typed);
        EXPECT_EQ(ofn.nFileExtension, c.extension) << platform::Utf16ToUtf8(c.typed);
        EXPECT_EQ((ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDiffers)
            << platform::Utf16ToUtf8(c.typed);
    }
}

TEST_F(FileDialog, PatternsAndFoldersTypedChangeTheListing) {
    OPENFILENAMEW ofn = Record(kImageFilter, OFN_HIDEREADONLY);
    ModalScript script;
    script.OnDialog(u"Open", [](HWND dialog) {
        // Typed patterns replace the filter's; "*.LMP" still matches old.lmp.
        TypeAndChoose(dialog, u"*.txt;*.LMP");
        EXPECT_EQ(ItemsOf(FindControl(dialog, lst1)),
                  (std::vector<std::u16string>{u"notes.txt", u"old.lmp"}));
        // "sub" is a folder, so OK enters it. deep.bmp does not match the typed patterns, so the
        // file list is empty.
        TypeAndChoose(dialog, u"sub");
        EXPECT_EQ(testing_support::TextOf(FindControl(dialog, stc1)), u"C:\\cards\\sub");
        EXPECT_EQ(ItemsOf(FindControl(dialog, lst1)), std::vector<std::u16string>{});
        ASSERT_TRUE(testing_support::SelectItem(FindControl(dialog, lst2), u".."));
        // Double-clicking ".." climbs back to C:\cards.
        testing_support::DoubleClick(testing_support::FindControl(dialog, lst2));
        EXPECT_EQ(testing_support::TextOf(FindControl(dialog, stc1)), u"C:\\cards");
        Click(FindControl(dialog, IDCANCEL));
    });
    // Cancel returns FALSE and leaves the extended error at 0.
    EXPECT_FALSE(open_(&ofn));
    EXPECT_EQ(error_(), 0u);
}

TEST_F(FileDialog, FlagsAskBeforeTheFileIsHandedBack) {
    const struct {
        bool save;
        DWORD flags;
        std::u16string typed, question;
        int firstAnswer;
    } cases[] = {
        {true, OFN_OVERWRITEPROMPT, u"old.lmp", u"already exists", IDNO},
        {true, OFN_CREATEPROMPT, u"new.lmp", u"does not exist", IDNO},
        {false, OFN_FILEMUSTEXIST, u"missing.bmp", u"File not found", IDOK},
        {false, OFN_PATHMUSTEXIST, u"nowhere\\a.bmp", u"folder does not exist", IDOK},
    };
    for (const auto& c : cases) {
        OPENFILENAMEW ofn = Record(kImageFilter, c.flags);
        ModalScript script;
        script.OnDialog(c.save ? u"Save As" : u"Open", [&](HWND dialog) {
            TypeAndChoose(dialog, c.typed);
            // The dialog stays after the first answer; a "Yes" to the question hands the file
            // back, where there is a question.
            if (c.firstAnswer == IDNO)
                TypeAndChoose(dialog, c.typed);
            else
                Click(FindControl(dialog, IDCANCEL));
        });
        // The expected box is answered with the first answer; where that is No, the repeated
        // question is answered Yes.
        script.OnMessageBox(c.question, c.firstAnswer);
        if (c.firstAnswer == IDNO)
            script.OnMessageBox(c.question, IDYES);
        const BOOL chosen = c.save ? save_(&ofn) : open_(&ofn);
        // A file comes back only in the cases that had a question to say Yes to.
        EXPECT_EQ(chosen, c.firstAnswer == IDNO) << platform::Utf16ToUtf8(c.typed);
        if (chosen) {
            EXPECT_EQ(std::u16string(ofn.lpstrFile), u"C:\\cards\\" + c.typed);
        }
        EXPECT_EQ(script.Pending(), 0u) << platform::Utf16ToUtf8(c.typed);
    }
}

TEST_F(FileDialog, AFileBufferTooSmallGetsTheSizeItNeeds) {
    OPENFILENAMEW ofn = Record(kImageFilter, OFN_HIDEREADONLY, 10);
    ModalScript script;
    script.OnDialog(u"Open", [](HWND dialog) { TypeAndChoose(dialog, u"a.bmp"); });
    EXPECT_FALSE(open_(&ofn));
    EXPECT_EQ(error_(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // "C:\cards\a.bmp" is 14 characters plus the terminator, 15 in all, which does not fit in 10;
    // the first WORD holds 15.
    EXPECT_EQ(ofn.lpstrFile[0], std::u16string_view(u"C:\\cards\\a.bmp").size() + 1);
}

TEST_F(FileDialog, BadRecordsFailWithoutADialog) {
    OPENFILENAMEW ofn = Record(kImageFilter, 0);
    // A size that is neither accepted value fails before any dialog is shown, so no script is
    // needed.
    ofn.lStructSize = sizeof(ofn) - 4;
    EXPECT_FALSE(open_(&ofn));
    EXPECT_EQ(error_(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    EXPECT_FALSE(open_(nullptr));
    EXPECT_EQ(error_(), static_cast<DWORD>(CDERR_INITIALIZATION));
    ofn = Record(kImageFilter, 0);
    // A null file buffer is rejected as an initialization error.
    ofn.lpstrFile = nullptr;
    EXPECT_FALSE(save_(&ofn));
    EXPECT_EQ(error_(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(FileDialog, TheOlderRecordSizeShowsTheDialogWithItsTitleAndHelp) {
    OPENFILENAMEW ofn = Record(nullptr, OFN_SHOWHELP);
    // The older record size is accepted; the caller's title replaces "Open", OFN_SHOWHELP shows
    // Help, the read-only box stays visible, and the missing filter list disables the type box.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.lpstrTitle = u"Choose a profile";
    ModalScript script;
    script.OnDialog(u"Choose a profile", [](HWND dialog) {
        EXPECT_TRUE(testing_support::IsVisible(FindControl(dialog, pshHelp)));
        EXPECT_TRUE(testing_support::IsVisible(FindControl(dialog, chx1)));
        EXPECT_FALSE(testing_support::IsEnabled(FindControl(dialog, cmb1)));
        Click(FindControl(dialog, IDCANCEL));
    });
    EXPECT_FALSE(open_(&ofn));
    EXPECT_EQ(error_(), 0u);
    EXPECT_EQ(script.Pending(), 0u);
}

}  // namespace
