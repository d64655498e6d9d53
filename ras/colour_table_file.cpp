#include "colour_table_file.h"

#include <bit>
#include <cstring>

#include <zlib.h>

namespace {

constexpr size_t kChunkBytes = 16384;
constexpr size_t kRecordBytes = 12;
constexpr size_t kHeaderBytes = 12;
constexpr int kRecordPlanes = 4;
constexpr LONG kBluePointsPerPlane4Record = 4;
constexpr int kReadError = -1;

ULONG ReadU32(std::span<const BYTE> bytes, size_t offset) {
    ULONG value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes[offset + i];
    }
    return value;
}

size_t NeededBytes(LONG points, bool withPlane4) {
    const size_t n = static_cast<size_t>(points);
    const size_t plane4Records = withPlane4 ? n * n * ((n + 3) / 4) : 0;
    return kHeaderBytes + kRecordBytes * (n * n * n + plane4Records);
}

BYTE* GridPoint(ColourTable& table, size_t index) {
    return &table.grid[index * 3 * kOutsidePlanes];
}

// Planes 0-3 from one record per grid point.
void FillPlanes0To3(ColourTable& table, std::span<const BYTE> records) {
    const size_t points = static_cast<size_t>(table.points);
    for (size_t index = 0; index < points * points * points; ++index) {
        const BYTE* record = &records[index * kRecordBytes];
        BYTE* point = GridPoint(table, index);
        for (int colour = 0; colour < 3; ++colour) {
            std::memcpy(point + colour * kOutsidePlanes, record + colour * kRecordPlanes,
                        kRecordPlanes);
        }
    }
}

// Plane 4 from the records of four blue points per (red, green) row.
void FillPlane4(ColourTable& table, std::span<const BYTE> records) {
    const LONG n = table.points;
    const LONG recordsPerRow = (n + kBluePointsPerPlane4Record - 1) / kBluePointsPerPlane4Record;
    for (LONG row = 0; row < n * n; ++row) {
        for (LONG k = 0; k < n; ++k) {
            const BYTE* record =
                &records[(static_cast<size_t>(row) * recordsPerRow + k / 4) * kRecordBytes];
            BYTE* point = GridPoint(table, static_cast<size_t>(row) * n + k);
            for (int colour = 0; colour < 3; ++colour) {
                point[colour * kOutsidePlanes + kPlane4] = record[colour * 4 + k % 4];
            }
        }
    }
}

// Inflates the input at hand through the window into the block: Z_OK when the stream wants
// more input, Z_STREAM_END at its end, else the failure.
int InflateInput(z_stream& stream, std::vector<BYTE>& window, std::vector<BYTE>& block,
                 size_t maxBytes) {
    do {
        stream.next_out = window.data();
        stream.avail_out = static_cast<uInt>(window.size());
        int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_NEED_DICT) {
            return Z_DATA_ERROR;
        }
        if (status == Z_BUF_ERROR) {
            status = Z_OK;  // nothing more to do with this input
        }
        if (status != Z_OK && status != Z_STREAM_END) {
            return status;
        }
        const size_t produced = window.size() - stream.avail_out;
        if (block.size() + produced > maxBytes) {
            return Z_BUF_ERROR;
        }
        block.insert(block.end(), window.begin(), window.begin() + produced);
        if (status == Z_STREAM_END) {
            return status;
        }
    } while (stream.avail_out == 0);
    return Z_OK;
}

std::string InflateProblem(int status) {
    switch (status) {
        case kReadError:
            return "cannot be read";
        case Z_DATA_ERROR:
            return "is not a complete zlib stream";
        case Z_BUF_ERROR:
            return "inflates to more than any table holds";
        case Z_MEM_ERROR:
            return "needs more memory than there is";
        default:
            return "gives zlib error " + std::to_string(status);
    }
}

}  // namespace

int InflateFile(HANDLE file, std::vector<BYTE>& block, size_t maxBytes) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return Z_MEM_ERROR;
    }
    std::vector<BYTE> input(kChunkBytes);
    std::vector<BYTE> window(kChunkBytes);
    int status = Z_OK;
    while (status == Z_OK) {
        DWORD read = 0;
        if (!ReadFile(file, input.data(), kChunkBytes, &read, nullptr)) {
            status = kReadError;
        } else if (read == 0) {
            status = Z_DATA_ERROR;  // the file ends before the stream
        } else {
            stream.next_in = input.data();
            stream.avail_in = read;
            status = InflateInput(stream, window, block, maxBytes);
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? 0 : status;
}

ColourTableRead ParseColourTable(std::span<const BYTE> bytes, bool withPlane4) {
    if (bytes.size() < kHeaderBytes) {
        return {nullptr, "holds no header"};
    }
    const ULONG step = ReadU32(bytes, 0);
    if (step < 4 || step > 256 || !std::has_single_bit(step)) {
        return {nullptr,
                "has grid step " + std::to_string(step) + ", not a power of two from 4 to 256"};
    }
    auto table = std::make_unique<ColourTable>();
    table->step = static_cast<LONG>(step);
    table->points = static_cast<LONG>(256 / step + 1);
    table->hasPlane4 = withPlane4;
    const size_t needed = NeededBytes(table->points, withPlane4);
    if (bytes.size() < needed) {
        return {nullptr, "holds " + std::to_string(bytes.size()) + " bytes where grid step " +
                             std::to_string(step) + " needs " + std::to_string(needed)};
    }
    const size_t points = static_cast<size_t>(table->points);
    table->grid.resize(points * points * points * 3 * kOutsidePlanes);
    const std::span<const BYTE> records = bytes.subspan(kHeaderBytes);
    FillPlanes0To3(*table, records);
    if (withPlane4) {
        FillPlane4(*table, records.subspan(points * points * points * kRecordBytes));
    }
    return {std::move(table), {}};
}

ColourTableRead ReadColourTableFile(const WCHAR* path, bool withPlane4) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {nullptr, "cannot be opened (error " + std::to_string(GetLastError()) + ")"};
    }
    std::vector<BYTE> bytes;
    const int status = InflateFile(file, bytes);
    CloseHandle(file);
    if (status != 0) {
        return {nullptr, InflateProblem(status)};
    }
    return ParseColourTable(bytes, withPlane4);
}
