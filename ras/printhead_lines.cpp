#include "printhead_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "header_models.h"
#include "paper_codes.h"
#include "printer_data.h"

namespace {

constexpr LONG kDefaultPrintheadPosition = 50;
constexpr int kLastHeadPosition = 671;
constexpr DWORD kHead672Words = 21;
constexpr DWORD kHead768Words = 24;
constexpr int kFirstOddPosition = 288;
constexpr DWORD kEvenWordsStart = 6;

struct HeadMargins {
    int base;
    int floor;
    int printableDots;
};

constexpr DWORD kMostPlanes = 8;

// Calls visit(dot, plane) for each set dot among the first `dots`: one plane packed eight
// dots to a byte from the high bit, or a byte per dot with a bit per plane.
template <typename Visit>
void ForEachSetDot(std::span<const BYTE> line, DWORD planes, int dots, Visit visit) {
    if (planes == 1) {
        for (int first = 0; first < dots; first += 8) {
            for (unsigned bits = line[first / 8]; bits != 0; bits &= bits - 1) {
                const int dot = first + 7 - std::countr_zero(bits);
                if (dot < dots)
                    visit(dot, 0);
            }
        }
        return;
    }
    const unsigned planeBits = (1u << planes) - 1;
    for (int dot = 0; dot < dots; ++dot) {
        for (unsigned bits = line[dot] & planeBits; bits != 0; bits &= bits - 1)
            visit(dot, static_cast<DWORD>(std::countr_zero(bits)));
    }
}

// Mask-and-shift steps: neighbouring bits, then bit pairs, then nibbles.
uint32_t ReverseBitsInBytes(uint32_t word) {
    word = ((word >> 1) & 0x55555555u) | ((word & 0x55555555u) << 1);
    word = ((word >> 2) & 0x33333333u) | ((word & 0x33333333u) << 2);
    return ((word >> 4) & 0x0F0F0F0Fu) | ((word & 0x0F0F0F0Fu) << 4);
}

void StoreWords(std::span<uint32_t> words, HeadBitOrder order, std::span<BYTE> out) {
    for (uint32_t& word : words) {
        word = order == HeadBitOrder::ReversedInBytes ? ReverseBitsInBytes(word)
                                                      : __builtin_bswap32(word);
    }
    std::memcpy(out.data(), words.data(), std::min(out.size(), words.size() * 4));
}

template <typename Place>
void PackLine(std::span<const BYTE> line, DWORD planes, const PrintheadGeometry& head,
              DWORD wordsPerPlane, std::span<BYTE> out, Place place) {
    planes = std::min(planes, kMostPlanes);
    std::array<uint32_t, kMostPlanes * kHead768Words> storage{};
    const std::span<uint32_t> words(storage.data(), planes * wordsPerPlane);
    const int dots =
        std::min<int>(head.printableDots, planes == 1 ? static_cast<int>(line.size() * 8)
                                                      : static_cast<int>(line.size()));
    ForEachSetDot(line, planes, dots,
                  [&](int dot, DWORD plane) { place(words.data() + plane * wordsPerPlane, dot); });
    StoreWords(words, head.order, out);
}

}  // namespace

LONG QueryPrintheadPosition(const PDEV& pdev) {
    const auto value = ReadPdevPrinterData(pdev, u"PrintheadPosition", sizeof(DWORD));
    if (!value || value->bytes.size() != sizeof(DWORD)) {
        return kDefaultPrintheadPosition;
    }
    DWORD position = 0;
    std::memcpy(&position, value->bytes.data(), sizeof(position));
    return static_cast<LONG>(position);
}

PrintheadGeometry PrintheadGeometryOf(const PDEV& pdev) {
    const bool whiteBorder = pdev.Devmode.dm.dmPaperSize == kPaperCr80WhiteBorder;
    const HeadMargins margins = whiteBorder ? HeadMargins{88, 12, 596} : HeadMargins{65, 35, 642};
    const LONG position = QueryPrintheadPosition(pdev) - pdev.Devmode.priv.imageUpDown;
    const LONG offset =
        margins.base - std::max<LONG>(margins.floor, std::min<LONG>(position, margins.base));
    const PrivateDevmode& priv = pdev.Devmode.priv;
    const bool reversedInBytes =
        UsesHead672(pdev) ? priv.familyCode == kFamily1 : priv.familyCode == kFamily3;
    return {offset, margins.printableDots,
            reversedInBytes ? HeadBitOrder::ReversedInBytes : HeadBitOrder::SwappedBytes};
}

bool UsesHead672(const PDEV& pdev) {
    return pdev.Devmode.priv.familyCode == kFamily1 || IsFamily2Model5(pdev.Devmode.priv);
}

DWORD PlaneBytesOf(const PDEV& pdev) {
    return UsesHead672(pdev) ? kHead672PlaneBytes : kHead768PlaneBytes;
}

void PackLine672(std::span<const BYTE> line, DWORD planes, const PrintheadGeometry& head,
                 std::span<BYTE> out) {
    PackLine(line, planes, head, kHead672Words, out, [&](uint32_t* plane, int dot) {
        const int position = head.offset + 1 + dot;
        if (position <= kLastHeadPosition) {
            plane[position / 32] |= 1u << (position % 32);
        }
    });
}

void PackLine768(std::span<const BYTE> line, DWORD planes, const PrintheadGeometry& head,
                 std::span<BYTE> out) {
    PackLine(line, planes, head, kHead768Words, out, [&](uint32_t* plane, int dot) {
        const int position = head.offset + dot;
        if (position < kFirstOddPosition) {
            plane[kEvenWordsStart + position / 16] |= 1u << (2 * (position % 16));
        } else if (position <= kLastHeadPosition) {
            const int odd = position - kFirstOddPosition;
            plane[odd / 16] |= 1u << (1 + 2 * (odd % 16));
        }
    });
}

void PackPrintheadLine(const PDEV& pdev, std::span<const BYTE> line, DWORD planes,
                       std::span<BYTE> out) {
    if (UsesHead672(pdev)) {
        PackLine672(line, planes, pdev.LineBuffers.head, out);
    } else {
        PackLine768(line, planes, pdev.LineBuffers.head, out);
    }
}
