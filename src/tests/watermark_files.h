// Watermark image files for tests, built segment by segment: valid ones and damaged ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using FileBytes = std::vector<uint8_t>;

class WatermarkFile {
public:
    WatermarkFile();  // the start of image, FF D8

    // The usual JFIF APP0 segment (length 16).
    WatermarkFile& Jfif();
    // A marker segment with its sequence number and payload; `declaredLength` replaces the
    // segment length of the payload (20 + its size).
    WatermarkFile& Marker(uint16_t sequence, const std::string& payload, int declaredLength = -1);
    // A quantisation table segment (FF DB), which is not APP0.
    WatermarkFile& QuantisationTable();
    // The end of image, FF D9.
    WatermarkFile& EndOfImage();
    WatermarkFile& Byte(uint8_t value);
    // The first `size` bytes only.
    WatermarkFile& CutTo(size_t size);

    size_t Size() const { return bytes_.size(); }
    const FileBytes& Bytes() const { return bytes_; }

private:
    WatermarkFile& Segment(uint8_t kind, uint16_t length, const FileBytes& content);

    FileBytes bytes_;
};

// Writes the bytes to a file of the test root given by its Windows path.
void WriteTestFile(const std::u16string& windowsPath, const FileBytes& bytes);
