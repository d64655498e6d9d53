#include "printhead_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

bool DotOf(std::span<const BYTE> line, DWORD planes, int dot, DWORD plane) {
    if (planes == 1) {
        return (line[dot / 8] >> (7 - dot % 8)) & 1;
    }
    return (line[dot] >> plane) & 1;
}

// Mask-and-shift steps: neighbouring bits, then bit pairs, then nibbles.
uint32_t ReverseBitsInBytes(uint32_t word) {
    word = ((word >> 1) & 0x55555555u) | ((word & 0x55555555u) << 1);
    word = ((word >> 2) & 0x33333333u) | ((word & 0x33333333u) << 2);
    return ((word >> 4) & 0x0F0F0F0Fu) | ((word & 0x0F0F0F0Fu) << 4);
}

void StoreWords(std::vector<uint32_t>& words, HeadBitOrder order, std::span<BYTE> out) {
    for (uint32_t& word : words) {
        word = order == HeadBitOrder::ReversedInBytes ? ReverseBitsInBytes(word)
                                                      : __builtin_bswap32(word);
    }
    std::memcpy(out.data(), words.data(), std::min(out.size(), words.size() * 4));
}

template <typename Place>
void PackLine(std::span<const BYTE> line, DWORD planes, const PrintheadGeometry& head,
              DWORD wordsPerPlane, std::span<BYTE> out, Place place) {
    std::vector<uint32_t> words(planes * wordsPerPlane, 0);
    const int dots =
        std::min<int>(head.printableDots, planes == 1 ? static_cast<int>(line.size() * 8)
                                                      : static_cast<int>(line.size()));
    for (int dot = 0; dot < dots; ++dot) {
        for (DWORD plane = 0; plane < planes; ++plane) {
            if (DotOf(line, planes, dot, plane)) {
                place(words.data() + plane * wordsPerPlane, dot);
            }
        }
    }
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
