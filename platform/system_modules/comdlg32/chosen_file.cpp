#include "chosen_file.h"

#include <algorithm>

#include "extended_error.h"
#include "folder_listing.h"

namespace comdlg32 {
namespace {

// The offset of the extension within the file name at `nameStart`: after its last "."; the
// terminator's offset when there is no "."; 0 when the name ends in ".".
WORD ExtensionOffset(const std::u16string& path, size_t nameStart) {
    const size_t dot = path.find_last_of(u'.');
    if (dot == std::u16string::npos || dot < nameStart)
        return static_cast<WORD>(path.size());
    return dot + 1 == path.size() ? 0 : static_cast<WORD>(dot + 1);
}

bool ExtensionDiffers(const std::u16string& path, WORD extensionOffset, LPCWSTR defaultExtension) {
    if (!defaultExtension || !*defaultExtension || extensionOffset == 0)
        return false;
    return _wcsicmp(path.c_str() + extensionOffset, defaultExtension) != 0;
}

}  // namespace

std::u16string WithDefaultExtension(const std::u16string& name, LPCWSTR defaultExtension) {
    if (!defaultExtension || !*defaultExtension)
        return name;
    if (NameOf(name).find(u'.') != std::u16string::npos)
        return name;
    return name + u'.' + defaultExtension;
}

bool WriteChosenFile(OPENFILENAMEW& ofn, const std::u16string& path, DWORD filterIndex,
                     bool readOnly) {
    const size_t needed = path.size() + 1;
    if (needed > ofn.nMaxFile || needed > 0xFFFF) {
        if (ofn.nMaxFile >= 1)
            ofn.lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(needed, 0xFFFF));
        SetExtendedError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::copy(path.begin(), path.end(), ofn.lpstrFile);
    ofn.lpstrFile[path.size()] = 0;

    const size_t nameStart = path.size() - NameOf(path).size();
    ofn.nFileOffset = static_cast<WORD>(nameStart);
    ofn.nFileExtension = ExtensionOffset(path, nameStart);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const std::u16string title = path.substr(nameStart, ofn.nMaxFileTitle - 1);
        std::copy(title.begin(), title.end(), ofn.lpstrFileTitle);
        ofn.lpstrFileTitle[title.size()] = 0;
    }
    if (filterIndex > 0)
        ofn.nFilterIndex = filterIndex;
    ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (readOnly)
        ofn.Flags |= OFN_READONLY;
    if (ExtensionDiffers(path, ofn.nFileExtension, ofn.lpstrDefExt))
        ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    SetExtendedError(0);
    return true;
}

}  // namespace comdlg32
