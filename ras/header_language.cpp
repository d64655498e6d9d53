#include "header_language.h"

#include <wtsapi32.h>

#include <algorithm>
#include <vector>

#include <winspool.h>

#include "language_dll.h"

namespace {

constexpr UINT kPrinterLanguageText = 4000;
constexpr UINT kNoMagneticDataText = 10930;
constexpr UINT kNoMagneticDataTitle = 10940;
constexpr DWORD kNoConsoleSession = 0xFFFFFFFF;
constexpr WCHAR kNoLanguageStatus[] = u"No language module for the card header";

DWORD ByteLength(const std::u16string& text) {
    return static_cast<DWORD>(text.size() * sizeof(WCHAR));
}

void MarkJobFailed(const PDEV& pdev) {
    DWORD needed = 0;
    GetJobW(pdev.Printer, pdev.JobId, 1, nullptr, 0, &needed);
    std::vector<BYTE> block(needed);
    if (needed == 0 || !GetJobW(pdev.Printer, pdev.JobId, 1, block.data(), needed, &needed)) {
        return;
    }
    auto& job = *reinterpret_cast<JOB_INFO_1W*>(block.data());
    std::u16string status = kNoLanguageStatus;
    job.Status |= JOB_STATUS_ERROR;
    job.pStatus = status.data();
    job.Position = JOB_POSITION_UNSPECIFIED;
    SetJobW(pdev.Printer, pdev.JobId, 1, block.data(), 0);
}

}  // namespace

HeaderLanguage::HeaderLanguage() : module_(OpenLanguageModule()) {}

HeaderLanguage::~HeaderLanguage() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}

std::u16string HeaderLanguage::Text(UINT id) const {
    const WCHAR* text = nullptr;
    const int length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

void KeepPrinterLanguage(PDEV& pdev, const HeaderLanguage& language) {
    const std::u16string code = language.Text(kPrinterLanguageText);
    CHAR ansi[kLanguageCodeBytes] = {};
    const int length = WideCharToMultiByte(CP_ACP, 0, code.data(), static_cast<int>(code.size()),
                                           ansi, kLanguageCodeBytes - 1, nullptr, nullptr);
    std::fill(std::begin(pdev.LanguageCode), std::end(pdev.LanguageCode), '\0');
    std::copy_n(ansi, std::max(length, 0), pdev.LanguageCode);
}

void ShowNoMagneticDataMessage(const HeaderLanguage& language) {
    const DWORD session = WTSGetActiveConsoleSessionId();
    if (session == kNoConsoleSession) {
        return;
    }
    std::u16string title = language.Text(kNoMagneticDataTitle);
    std::u16string text = language.Text(kNoMagneticDataText);
    DWORD response = 0;
    WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, session, title.data(), ByteLength(title),
                    text.data(), ByteLength(text), MB_ICONINFORMATION, 0, &response, FALSE);
}

void StopJobWithoutLanguage(PDEV& pdev) {
    pdev.Flags |= kAborted;
    OutputDebugStringW(u"CVAU: no language module loads; the card job is stopped\n");
    MarkJobFailed(pdev);
}
