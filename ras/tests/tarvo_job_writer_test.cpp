// Reverse-transfer jobs byte for byte: the packet header, the job record and the track block
// written from the printer's record layout, the track encoders, and the panels and preview
// pictures read back with the job-stream reader and its own track decoder.
#include "tarvo_job_writer.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform_extensions.h>

#include "card_job_fixture.h"
#include "mag_tracks.h"
#include "output_buffer.h"
#include "panel_records.h"
#include "panel_writers.h"
#include "tarvo_job.h"
#include "track_decoder.h"
#include "track_encoders.h"

namespace {

using job_stream::TrackCoding;

constexpr size_t kHeader = 64;
constexpr size_t kRecord = 572;
constexpr size_t kTrackBlock = 380;
constexpr size_t kPreview = 69856;
constexpr size_t kPanel = 687904;
constexpr size_t kFrontBlock = kHeader + 164;
constexpr size_t kBackBlock = kHeader + 368;

// Expected bytes, zero where nothing is written.
class Bytes {
public:
    explicit Bytes(size_t size) : bytes_(size, '\0') {}
    void U32(size_t at, uint32_t value) { std::memcpy(&bytes_[at], &value, 4); }
    void Text(size_t at, const std::string& text) {
        std::memcpy(&bytes_[at], text.data(), text.size());
    }
    const std::string& Str() const { return bytes_; }

private:
    std::string bytes_;
};

// The packet header, the record's start and the marker and powers of both side blocks.
Bytes RecordStart(uint32_t length, uint32_t argument, size_t size, bool powers = true) {
    Bytes bytes(size);
    bytes.Text(0, "5E1VAN00");
    bytes.U32(8, length);
    bytes.U32(12, 3);
    bytes.U32(16, argument);
    bytes.U32(20, 0x00060006);
    bytes.U32(kHeader, 1);
    bytes.Text(kHeader + 4, "2.0.25.0");
    bytes.Text(kHeader + 20, "ENG");
    for (size_t block : {kFrontBlock, kBackBlock}) {
        bytes.U32(block, 64);
        if (powers) {
            bytes.U32(block + 80, 50);
            bytes.U32(block + 84, 50);
            bytes.U32(block + 88, 50);
            bytes.U32(block + 92, 50);
            bytes.U32(block + 96, 50);
        }
    }
    return bytes;
}

std::span<const uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class TarvoJobTest : public CardJobFixture {
protected:
    PDEV& TarvoPdev() {
        PDEV& pdev = NewPdev(kTarvoDriver);
        current_ = &pdev;
        pdev.LineDots = 1036;
        pdev.LineCount = 664;
        pdev.PageWidthDots = 1036;
        pdev.PageHeightDots = 664;
        SetupMagTracks(pdev);
        return pdev;
    }

    // Full panels of the side, each byte the value given for its type (0: no panel).
    void FillPanels(CardSide side, const std::array<BYTE, 4>& values) {
        DWORD mask = 0;
        for (DWORD type = 0; type < 4; ++type) {
            mask |= values[type] != 0 ? 1u << type : 0;
        }
        GivePanels(side, mask, kTarvoPanelBytes);
        for (DWORD type = 0; type < 4; ++type) {
            PanelRecord& record = SidePanel(*current_, side, type);
            if (record.data != nullptr) {
                std::memset(record.data, values[type], kTarvoPanelBytes);
            }
        }
    }

    void SetTrack(int track, const char* text) {
        std::strcpy(current_->MagTracks[track].text, text);
        current_->MagTracks[track].finished = 1;
    }

    PDEV* current_ = nullptr;
};

TEST_F(TarvoJobTest, ABlankSingleSidedCardSendsOneBlankKPanelAndAWhitePreview) {
    PDEV& pdev = TarvoPdev();

    WriteTarvoJob(pdev, CardSide::Front);
    WritePanels(pdev, CardSide::Front);

    const std::string job = Output();
    ASSERT_EQ(job.size(), 758396u);
    const Bytes expected = RecordStart(758396, 0x80 | 8, kHeader + kRecord);
    EXPECT_EQ(job.substr(0, kHeader + kRecord), expected.Str());
    EXPECT_EQ(job.substr(kHeader + kRecord, kPanel), std::string(kPanel, '\0'));
    EXPECT_EQ(job.substr(kHeader + kRecord + kPanel), std::string(kPreview, '\xFF'));
    const auto read = job_stream::ReadTarvoJob(AsBytes(job));
    ASSERT_EQ(read.sides.size(), 1u);
    ASSERT_EQ(read.sides[0].panels.size(), 1u);
    EXPECT_EQ(read.sides[0].panels[0].channel, 'K');
}

// Front: yellow and K, watermark key 7 turned; back: cyan in its first lines, watermark 3.
TEST_F(TarvoJobTest, ATwoSidedCardDeclaresBothSidesAndTurnsTheBackPreview) {
    PDEV& pdev = TarvoPdev();
    PrivateDevmode& priv = pdev.Devmode.priv;
    priv.front.watermarkOn = 1;
    priv.front.watermarkKey = 7;
    priv.front.watermarkRotation = 2;
    priv.back.watermarkOn = 1;
    priv.back.watermarkKey = 3;
    priv.colourPower = 60;
    priv.bendSolution = 1;  // only single-sided cards say so
    pdev.FrontHeld = 1;
    FillPanels(CardSide::Front, {200, 0, 0, 20});
    FillPanels(CardSide::Back, {0, 0, 255, 0});
    std::memset(SidePanel(pdev, CardSide::Back, kCyanPanel).data + kTarvoPanelBytes / 2, 0,
                kTarvoPanelBytes / 2);  // cyan on the first 332 lines only

    WriteTarvoJob(pdev, CardSide::Front);
    WritePanels(pdev, CardSide::Front);
    WritePanels(pdev, CardSide::Back);

    const std::string job = Output();
    const uint32_t length = kHeader + kRecord + 2 * kPreview + 3 * kPanel;
    ASSERT_EQ(job.size(), length);
    Bytes expected =
        RecordStart(length, 0x80 | 0x8000 | 0x10 | 0x1000 | 1 | 8 | 0x400, kHeader + kRecord);
    for (size_t block : {kFrontBlock, kBackBlock}) {
        for (size_t power : {80, 84, 88}) {
            expected.U32(block + power, 60);
        }
    }
    expected.U32(kFrontBlock + 24, 7);
    expected.U32(kFrontBlock + 76, 180);
    expected.U32(kBackBlock + 24, 3);
    EXPECT_EQ(job.substr(0, kHeader + kRecord), expected.Str());

    const auto read = job_stream::ReadTarvoJob(AsBytes(job));
    ASSERT_EQ(read.sides.size(), 2u);
    ASSERT_EQ(read.sides[0].panels.size(), 2u);
    EXPECT_EQ(read.sides[0].panels[0].channel, 'Y');
    EXPECT_EQ(read.sides[0].panels[1].channel, 'K');
    EXPECT_EQ(read.sides[0].panels[0].bytes, std::vector<uint8_t>(kPanel, 200));
    ASSERT_EQ(read.sides[1].panels.size(), 1u);
    EXPECT_EQ(read.sides[1].panels[0].channel, 'C');
    // Front: red and green 255 - 20, blue 255 - 220, in RGB565 and back.
    const std::vector<uint8_t> front(read.sides[0].preview.begin(),
                                     read.sides[0].preview.begin() + 3);
    EXPECT_EQ(front, (std::vector<uint8_t>{(235 >> 3) * 255 / 31, (235 >> 2) * 255 / 63,
                                           (35 >> 3) * 255 / 31}));
    // Back turned: its cyan lines show at the bottom of the picture, white at the top.
    const auto& back = read.sides[1].preview;
    const size_t bottom = (147 * 236 + 100) * 3;
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 3),
              (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(back.begin() + bottom, back.begin() + bottom + 3),
              (std::vector<uint8_t>{0, 255, 255}));
}

TEST_F(TarvoJobTest, AnEncodeOnlyJobCarriesTheRecordAndTracksOnly) {
    PDEV& pdev = TarvoPdev();
    PrivateDevmode& priv = pdev.Devmode.priv;
    priv.encodeOnly = 1;
    priv.verifyEncoding = 1;
    priv.magStartPosition = 8000;
    priv.front.watermarkOn = 1;
    priv.front.watermarkKey = 9;
    SetupMagTracks(pdev);
    pdev.MagTracks[2].charFormat = 1;
    pdev.MagTracks[2].coercivity = 1;
    SetTrack(2, "2,123");
    FillPanels(CardSide::Front, {0, 0, 0, 255});

    WriteTarvoJob(pdev, CardSide::Front);
    WritePanels(pdev, CardSide::Front);
    FlushOutput(pdev);

    const std::string job = Output();
    ASSERT_EQ(job.size(), 1016u);
    Bytes expected = RecordStart(1016, 0x10000, 1016, false);
    const size_t tracks = kHeader + kRecord;
    expected.U32(tracks, 1);
    expected.U32(tracks + 4, 8000);
    expected.U32(tracks + 12, 3);
    expected.U32(tracks + 20 + 120, 25);
    expected.U32(tracks + 24 + 120, 210);
    const std::string bits = "\x82\x33\xFF\x80";  // 10000 01000 11001 11111 11111
    expected.Text(tracks + 28 + 120, bits);
    EXPECT_EQ(job, expected.Str());

    const auto read = job_stream::ReadTarvoJob(AsBytes(job));
    EXPECT_TRUE(read.EncodeOnly());
    ASSERT_TRUE(read.tracks);
    const auto& track2 = read.tracks->tracks[1];
    const auto decoded =
        job_stream::DecodeTrack(track2.bits, track2.bitCount, TrackCoding::Numeric);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "123?");
    EXPECT_TRUE(decoded->parityOk && decoded->lrcOk);
}

// A card with magnetic data and ink prints: the tracks follow the record, no blank K panel.
TEST_F(TarvoJobTest, TracksOfAPrintedCardFollowTheRecord) {
    PDEV& pdev = TarvoPdev();
    pdev.Devmode.priv.bendSolution = 1;  // not with magnetic data
    SetTrack(1, "1,%HELLO?");
    FillPanels(CardSide::Front, {0, 0, 0, 255});

    WriteTarvoJob(pdev, CardSide::Front);
    WritePanels(pdev, CardSide::Front);

    const std::string job = Output();
    const size_t length = kHeader + kRecord + kTrackBlock + kPanel + kPreview;
    ASSERT_EQ(job.size(), length);
    const auto read = job_stream::ReadTarvoJob(AsBytes(job));
    EXPECT_EQ(read.argument, 0x80u | 0x10000 | 8);
    ASSERT_TRUE(read.tracks);
    const auto& track1 = read.tracks->tracks[0];
    EXPECT_EQ(track1.density, 210u);
    const auto decoded =
        job_stream::DecodeTrack(track1.bits, track1.bitCount, TrackCoding::Alphanumeric);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, "%HELLO?");
    EXPECT_TRUE(decoded->parityOk && decoded->lrcOk);
    EXPECT_EQ(job_stream::LikelyCoding(track1.bits, track1.bitCount, false),
              TrackCoding::Alphanumeric);
}

TEST_F(TarvoJobTest, WithoutALanguageModuleNothingIsWritten) {
    PDEV& pdev = TarvoPdev();
    const auto drivers = platform::HostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3");
    ASSERT_TRUE(drivers);
    for (const char* module : {"cvameng.so", "cvamusa.so"}) {
        ASSERT_TRUE(std::filesystem::remove(*drivers / module)) << module;
    }

    WriteTarvoJob(pdev, CardSide::Front);
    WritePanels(pdev, CardSide::Front);
    FlushOutput(pdev);

    EXPECT_EQ(Output(), "");
    EXPECT_TRUE(pdev.Flags & kAborted);
}

using Encoder = uint32_t (*)(std::string_view, std::span<uint8_t, kTrackBitBytes>);

struct EncoderCase {
    const char* name;
    Encoder encoder;
    std::string text;
    uint32_t bitCount;
    std::string bits;  // the leading bytes; the rest are zero
};

// Expected bits worked out by hand from the character codings.
TEST(TrackEncoders, EncodeByTheirCodingAndRefuseCharactersOutsideIt) {
    const EncoderCase cases[] = {
        {"numeric 123", EncodeTrack5, "123", 25, "\x82\x33\xFF\x80"},
        {"numeric with its end", EncodeTrack5, "123?", 25, "\x82\x33\xFF\x80"},
        {"numeric letter refused", EncodeTrack5, "12A", 0, ""},
        // A: 1000011, ?: 1111100, LRC 62: 0111110
        {"alphanumeric A", EncodeTrack7, "A", 21, "\x87\xF1\xF0"},
        {"alphanumeric doubled end", EncodeTrack7, "A??B", 21, "\x87\xF1\xF0"},
        {"alphanumeric lower case refused", EncodeTrack7, "a", 0, ""},
        {"alphanumeric control refused", EncodeTrack7, "A\x1F", 0, ""},
        // start FF, A 41, end FF, LRC BE; each reversed
        {"JIS2 A", EncodeJis2, "A", 32, "\xFF\x82\xFF\x7D"},
        {"JIS2 with its sentinels", EncodeJis2,
         "\x7F"
         "A\x7F",
         32, "\xFF\x82\xFF\x7D"},
        {"JIS2 eight-bit refused", EncodeJis2, "A\x80", 0, ""},
        {"binary 0000", EncodeBinaryText, "0000", 0, ""},
        {"binary to its last one", EncodeBinaryText, "010100", 4, "\x50"},
        {"binary other character refused", EncodeBinaryText, "0120", 0, ""},
        {"hex single digit dropped", EncodeHexText, "A", 0, ""},
        {"hex A0", EncodeHexText, "A0", 3, "\xA0"},
        {"hex odd digit dropped", EncodeHexText, "01F", 8, "\x01"},
        {"hex lower case", EncodeHexText, "ff01", 16, "\xFF\x01"},
        {"hex other character refused", EncodeHexText, "0G", 0, ""},
    };
    for (const EncoderCase& c : cases) {
        std::array<uint8_t, kTrackBitBytes> bits;
        bits.fill(0xEE);
        EXPECT_EQ(c.encoder(c.text, bits), c.bitCount) << c.name;
        std::string expected = c.bits;
        expected.resize(kTrackBitBytes, '\0');
        EXPECT_EQ(std::string(bits.begin(), bits.end()), expected) << c.name;
    }
}

// The reader's decoder reads back what the encoders write, at their longest.
TEST(TrackEncoders, LongestTextsReadBack) {
    struct Case {
        Encoder encoder;
        TrackCoding coding;
        std::string text;
        std::string read;
    };
    const std::string letters(100, 'Z');
    const std::string digits(120, '5');
    const Case cases[] = {
        {EncodeTrack7, TrackCoding::Alphanumeric, letters, letters.substr(0, 79) + "?"},
        {EncodeTrack5, TrackCoding::Numeric, digits, digits.substr(0, 107) + "?"},
        {EncodeJis2, TrackCoding::Jis2, std::string(80, 'k'),
         '\x7F' + std::string(71, 'k') + '\x7F'},
        {EncodeBinaryText, TrackCoding::Binary, std::string(900, '1'), std::string(896, '1')},
        {EncodeHexText, TrackCoding::Hex, std::string(120, 'C'), std::string(112, 'C')},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, kTrackBitBytes> bits{};
        const uint32_t count = c.encoder(c.text, bits);
        const auto decoded = job_stream::DecodeTrack(bits, count, c.coding);
        ASSERT_TRUE(decoded) << c.read;
        EXPECT_EQ(decoded->text, c.read);
        EXPECT_TRUE(decoded->parityOk && decoded->lrcOk) << c.read;
    }
}

}  // namespace
