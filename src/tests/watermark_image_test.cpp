// Watermark image files, valid and damaged, through the checker and the payload extractor.
#include "watermark_image.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "watermark_files.h"

namespace {

struct ImageCase {
    const char* name;
    WatermarkFile file;
    ptrdiff_t markerSegment;  // -1: refused
    std::string message;
    std::string payload;  // empty: refused
};

const std::string kTooLarge = "Invalid JPEG JFIF file (too large).\n";
const std::string kNoMarker = "Invalid JPEG JFIF file (no Lumivane).\n";
const std::string kBadStart = "Invalid JPEG JFIF file (invalid SOI).\n";
const std::string kBadSegment = "Invalid JPEG JFIF file (invalid segment).\n";
const std::string k40Bytes(40, 'w');

std::vector<ImageCase> ImageCases() {
    return {
        {"marker segments first",
         WatermarkFile().Marker(0, "ABC").Marker(1, "DEFG").QuantisationTable().EndOfImage(), 2, "",
         "ABCDEFG"},
        {"a JFIF segment first",
         WatermarkFile().Jfif().Marker(0, "slot image").Marker(1, " 2").Marker(2, "!").EndOfImage(),
         20, "", "slot image 2!"},
        {"a plain APP0 segment after them, with the file ending in it",
         WatermarkFile().Marker(0, "AB").Marker(1, "CD").Jfif(), 2, "", "ABCD"},
        {"a plain APP0 segment after them, then the end of image",
         WatermarkFile().Marker(0, "AB").Marker(1, "CD").Jfif().EndOfImage(), 2, "", "ABCD"},
        {"marker segments up to the end of the file",
         WatermarkFile().Marker(0, "AB").Marker(1, "CD"), 2, "", "ABCD"},
        {"sequence 0, 2", WatermarkFile().Marker(0, "AB").Marker(2, "CD").EndOfImage(), 2, "", ""},
        {"no marker segment", WatermarkFile().Jfif().QuantisationTable().EndOfImage(), -1,
         kNoMarker, ""},
        {"a first segment that is not APP0", WatermarkFile().QuantisationTable().Marker(0, "AB"),
         -1, kNoMarker, ""},
        {"a segment length below 20", WatermarkFile().Marker(0, "", 19).EndOfImage(), 2, "", ""},
        {"ending inside a segment header", WatermarkFile().Jfif().Byte(0xFF).Byte(0xE0).Byte(0), -1,
         kTooLarge, ""},
        {"ending inside the marker", WatermarkFile().Jfif().Marker(0, "AB").CutTo(30), -1,
         kTooLarge, ""},
        {"ending inside the JFIF segment", WatermarkFile().Jfif().CutTo(12), -1, kTooLarge, ""},
        {"ending inside a marker segment's payload",
         WatermarkFile().Marker(0, k40Bytes).EndOfImage().CutTo(40), 2, "", ""},
        {"ending inside the second marker segment's header",
         WatermarkFile().Marker(0, "AB").Marker(1, "CD").CutTo(2 + 24 + 10), 2, "", ""},
        {"only the start of image", WatermarkFile(), -1, kTooLarge, ""},
        {"an empty file", WatermarkFile().CutTo(0), -1, kBadStart, ""},
        {"no start of image", WatermarkFile().CutTo(0).Byte(0xFF).Byte(0xD9).Marker(0, "AB"), -1,
         kBadStart, ""},
        {"a segment without its FF", WatermarkFile().Byte(0x12).Byte(0xE0).Marker(0, "AB"), -1,
         kBadSegment, ""},
    };
}

TEST(WatermarkImage, FilesAreCheckedAndTheirPayloadTaken) {
    for (const ImageCase& c : ImageCases()) {
        SCOPED_TRACE(c.name);
        const FileBytes& bytes = c.file.Bytes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(FindWatermarkSegment(bytes.data(), bytes.size()), c.markerSegment);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);

        std::vector<BYTE> payload(bytes.size(), 0);
        testing::internal::CaptureStderr();
        const size_t length =
            ExtractWatermarkPayload(payload.data(), payload.size(), bytes.data(), bytes.size());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(payload.begin(), payload.begin() + length), c.payload);
    }
}

TEST(WatermarkImage, ThePayloadIsWrittenOnlyWithinTheDestination) {
    const FileBytes bytes = WatermarkFile().Marker(0, "ABC").Marker(1, "DEFG").EndOfImage().Bytes();
    std::vector<BYTE> destination(8, '-');
    EXPECT_EQ(ExtractWatermarkPayload(destination.data(), 6, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(std::string(destination.begin() + 6, destination.end()), "--");
    EXPECT_EQ(ExtractWatermarkPayload(destination.data(), 7, bytes.data(), bytes.size()), 7u);
    EXPECT_EQ(std::string(destination.begin(), destination.end()), "ABCDEFG-");
    EXPECT_EQ(ExtractWatermarkPayload(nullptr, 7, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(ExtractWatermarkPayload(destination.data(), 7, nullptr, bytes.size()), 0u);
}

}  // namespace
