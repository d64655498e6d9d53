#include "watermark_files.h"

#include <string_view>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr std::string_view kMarker{"PELSOIDLUMIVANE\0", 16};

}  // namespace

WatermarkFile::WatermarkFile() : bytes_{0xFF, 0xD8} {}

WatermarkFile& WatermarkFile::Segment(uint8_t kind, uint16_t length, const FileBytes& content) {
    const FileBytes head{0xFF, kind, static_cast<uint8_t>(length >> 8),
                         static_cast<uint8_t>(length & 0xFF)};
    bytes_.insert(bytes_.end(), head.begin(), head.end());
    bytes_.insert(bytes_.end(), content.begin(), content.end());
    return *this;
}

WatermarkFile& WatermarkFile::Jfif() {
    return Segment(0xE0, 16, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
}

WatermarkFile& WatermarkFile::Marker(uint16_t sequence, const std::string& payload,
                                     int declaredLength) {
    FileBytes content(kMarker.begin(), kMarker.end());
    content.push_back(static_cast<uint8_t>(sequence >> 8));
    content.push_back(static_cast<uint8_t>(sequence & 0xFF));
    content.insert(content.end(), payload.begin(), payload.end());
    const auto length =
        static_cast<uint16_t>(declaredLength >= 0 ? declaredLength : 20 + payload.size());
    return Segment(0xE0, length, content);
}

WatermarkFile& WatermarkFile::QuantisationTable() {
    return Segment(0xDB, 6, {0, 1, 2, 3});
}

WatermarkFile& WatermarkFile::EndOfImage() {
    return Byte(0xFF).Byte(0xD9);
}

WatermarkFile& WatermarkFile::Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

WatermarkFile& WatermarkFile::CutTo(size_t size) {
    bytes_.resize(size);
    return *this;
}

void WriteTestFile(const std::u16string& windowsPath, const FileBytes& bytes) {
    CreateDirectoryW(u"C:\\", nullptr);
    const HANDLE file = CreateFileW(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(file);
}
