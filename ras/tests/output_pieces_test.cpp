// The seam between the output buffer and the spooler: the pieces in which the buffer hands the
// job to WritePrinter, and a write that reports fewer bytes than it was given. This program
// answers WritePrinter itself, recording each call; the bytes themselves reaching a job are
// shown against the spooler in output_buffer_test.cpp.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <winspool.h>

#include "output_buffer.h"

namespace {

std::vector<DWORD> pieces;
size_t shortCall = 0;  // the call (from 1) that writes one byte fewer than it is given; 0: none

}  // namespace

BOOL WritePrinter(HANDLE, LPVOID, DWORD size, LPDWORD written) {
    pieces.push_back(size);
    *written = pieces.size() == shortCall ? size - 1 : size;
    return TRUE;
}

namespace {

class OutputPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetOutputBuffer(*pdev_); }

    BOOL Append(size_t bytes) {
        const std::vector<BYTE> data(bytes, 0x5A);
        return AppendOutput(*pdev_, data.data(), static_cast<DWORD>(data.size()));
    }

    std::unique_ptr<PDEV> pdev_ = std::make_unique<PDEV>();
};

TEST_F(OutputPiecesTest, LargeAppendsGoOutInPiecesOfAtMost4096Bytes) {
    struct Case {
        const char* name;
        size_t held;
        size_t appended;
        std::vector<DWORD> pieces;
        DWORD buffered;
    };
    const Case cases[] = {
        {"a side of 10,000 bytes after 100", 100, 10000, {100, 4096, 4096, 1808}, 0},
        {"a side of 10,000 bytes into an empty buffer", 0, 10000, {4096, 4096, 1808}, 0},
        {"5000 bytes: 904 stay", 0, 5000, {4096}, 904},
        {"a full buffer stays", 0, 4096, {}, 4096},
        {"one byte more sends it", 4096, 1, {4096}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOutputBuffer(*pdev_);
        ASSERT_TRUE(Append(c.held));
        pieces.clear();
        ASSERT_TRUE(Append(c.appended));
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(pdev_->OutBufCount, c.buffered);
    }
}

// A short write aborts the job: the append fails, and nothing is written after it.
TEST_F(OutputPiecesTest, AShortWriteSilencesTheRest) {
    shortCall = 2;
    EXPECT_FALSE(Append(10000));
    EXPECT_EQ(pieces, (std::vector<DWORD>{4096, 4096}));
    EXPECT_TRUE(pdev_->Flags & kAborted);
    EXPECT_FALSE(Append(10));
    EXPECT_FALSE(Append(10000));
    EXPECT_TRUE(FlushOutput(*pdev_));
    EXPECT_EQ(pieces.size(), 2u);
}

// A flush that writes less than the buffer holds fails and aborts the job; the buffer empties.
TEST_F(OutputPiecesTest, AShortFlushAbortsTheJob) {
    ASSERT_TRUE(Append(100));
    shortCall = 1;
    EXPECT_FALSE(FlushOutput(*pdev_));
    EXPECT_EQ(pieces, std::vector<DWORD>{100});
    EXPECT_TRUE(pdev_->Flags & kAborted);
    EXPECT_EQ(pdev_->OutBufCount, 0u);
}

}  // namespace
