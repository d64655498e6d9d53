#include "output_buffer.h"

#include <algorithm>
#include <cstring>

#include <winspool.h>

namespace {

// Longer appends than this bypass the buffer once it has been flushed.
constexpr DWORD kLargestBufferedAppend = 1024;

BOOL FailWrite(PDEV& pdev) {
    pdev.Flags |= kAborted;
    return FALSE;
}

BOOL WriteToSpooler(PDEV& pdev, const BYTE* bytes, DWORD length) {
    DWORD written = 0;
    if (!WritePrinter(pdev.Printer, const_cast<BYTE*>(bytes), length, &written) ||
        written != length) {
        return FailWrite(pdev);
    }
    return TRUE;
}

BOOL WriteToOutputFile(PDEV& pdev, const void* bytes, DWORD length) {
    DWORD written = 0;
    if (!WriteFile(pdev.OutputFile, bytes, length, &written, nullptr) || written != length) {
        return FailWrite(pdev);
    }
    return TRUE;
}

}  // namespace

void ResetOutputBuffer(PDEV& pdev) {
    pdev.OutBufSize = kOutBufSize;
    pdev.OutBufCount = 0;
    pdev.OutBufPos = pdev.OutBuf;
}

BOOL AppendOutput(PDEV& pdev, const void* bytes, DWORD length) {
    if (pdev.Flags & kAborted) {
        return FALSE;
    }
    if (pdev.OutputFile != nullptr) {
        return WriteToOutputFile(pdev, bytes, length);
    }
    const auto* next = static_cast<const BYTE*>(bytes);
    if (length > pdev.OutBufSize - pdev.OutBufCount) {
        if (!FlushOutput(pdev)) {
            return FALSE;
        }
        while (length > kLargestBufferedAppend) {
            const DWORD piece = std::min(length, pdev.OutBufSize);
            if (!WriteToSpooler(pdev, next, piece)) {
                return FALSE;
            }
            next += piece;
            length -= piece;
        }
    }
    if (length > 0)  // an empty append may come without bytes
        std::memcpy(pdev.OutBufPos, next, length);
    pdev.OutBufPos += length;
    pdev.OutBufCount += length;
    return TRUE;
}

BOOL SetOutputFile(PDEV& pdev, HANDLE file) {
    pdev.OutputFile = file;
    if (file == nullptr || pdev.OutBufCount == 0 || (pdev.Flags & kAborted))
        return TRUE;
    const BOOL written = WriteToOutputFile(pdev, pdev.OutBuf, pdev.OutBufCount);
    ResetOutputBuffer(pdev);
    return written;
}

BOOL FlushOutput(PDEV& pdev) {
    if (pdev.OutBufCount == 0 || (pdev.Flags & kAborted)) {
        return TRUE;
    }
    const BOOL written = WriteToSpooler(pdev, pdev.OutBuf, pdev.OutBufCount);
    ResetOutputBuffer(pdev);
    return written;
}
