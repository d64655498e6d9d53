#include "raw_data_job.h"

#include <algorithm>
#include <vector>

namespace {

BOOL SendChunk(HDC hdc, std::span<const BYTE> chunk) {
    const auto count = static_cast<WORD>(chunk.size());
    std::vector<BYTE> input(sizeof(count) + chunk.size());
    std::copy_n(reinterpret_cast<const BYTE*>(&count), sizeof(count), input.begin());
    std::copy(chunk.begin(), chunk.end(), input.begin() + sizeof(count));
    SetLastError(ERROR_SUCCESS);
    return ExtEscape(hdc, PASSTHROUGH, static_cast<int>(input.size()),
                     reinterpret_cast<LPCSTR>(input.data()), 0, nullptr) > 0;
}

BOOL SendChunks(HDC hdc, std::span<const BYTE> data) {
    for (size_t offset = 0; offset < data.size(); offset += kPassThroughChunk) {
        const size_t size = std::min(kPassThroughChunk, data.size() - offset);
        if (!SendChunk(hdc, data.subspan(offset, size)))
            return FALSE;
    }
    return TRUE;
}

// Aborts the document, keeping the error of the call that failed (or a general one).
BOOL AbortDocument(HDC hdc) {
    const DWORD error = GetLastError();
    AbortDoc(hdc);
    SetLastError(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
    return FALSE;
}

BOOL PrintDocument(HDC hdc, std::span<const BYTE> data) {
    const DOCINFOW document{static_cast<int>(sizeof(DOCINFOW)), kRawDataDocumentName, nullptr,
                            u"RAW", 0};
    if (StartDocW(hdc, &document) <= 0)
        return FALSE;
    if (!SendChunks(hdc, data))
        return AbortDocument(hdc);
    if (EndDoc(hdc) <= 0)
        return AbortDocument(hdc);
    return TRUE;
}

}  // namespace

BOOL SendRawDataJob(const WCHAR* printerName, std::span<const BYTE> data) {
    const HDC hdc = CreateDCW(u"WINSPOOL", printerName, nullptr, nullptr);
    if (hdc == nullptr)
        return FALSE;
    const BOOL printed = PrintDocument(hdc, data);
    const DWORD error = GetLastError();
    DeleteDC(hdc);
    SetLastError(error);
    return printed;
}
