#include "render/BmpChannels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

quint32 Little(const QByteArray& bytes, int at, int size) {
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | quint8(bytes.at(at + i));
    return v;
}

// What Qt's reader made of a channel of that many bits (each value times
// 256 / 2^bits) back to the value, widened to 8 bits by repeating its top
// bits.
std::array<quint8, 256> Widening(int bits) {
    std::array<quint8, 256> table{};
    const int scale = 256 >> bits;
    const int most = (1 << bits) - 1;
    for (int v = 0; v < 256; ++v) {
        const int c = std::min(most, v / scale);
        int wide = 0;
        for (int filled = 0; filled < 8; filled += bits) wide = wide << bits | c;
        table[std::size_t(v)] = quint8(wide >> (((8 + bits - 1) / bits) * bits - 8));
    }
    return table;
}

// The number of bits a channel mask holds; 0 for a mask that is no run of
// ones.
int MaskBits(quint32 mask) {
    if (mask == 0) return 0;
    const quint32 run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0 ? std::popcount(run) : 0;
}

} // namespace

void ExpandBmpChannels(const QByteArray& head, QImage& image) {
    // The file header (14 bytes), then the info header: its size, width,
    // height, planes, bits a pixel, compression; masks after 40 bytes.
    if (image.isNull() || image.format() != QImage::Format_RGB32 || head.size() < 34 ||
        !head.startsWith("BM"))
        return;
    const quint32 infoSize = Little(head, 14, 4);
    if (infoSize < 40 || Little(head, 28, 2) != 16) return;
    const quint32 compression = Little(head, 30, 4);
    quint32 masks[3] = {0x7C00, 0x03E0, 0x001F}; // red, green, blue without bit fields
    if (compression == 3) { // bit fields, after the 40 bytes of the info header
        if (head.size() < 14 + 40 + 12) return;
        for (int i = 0; i < 3; ++i) masks[i] = Little(head, 54 + 4 * i, 4);
    } else if (compression != 0) {
        return;
    }
    std::array<quint8, 256> tables[3];
    for (int i = 0; i < 3; ++i) {
        const int bits = MaskBits(masks[i]);
        if (bits == 0 || bits >= 8) return; // not a depth the reader multiplied up
        tables[i] = Widening(bits);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(tables[0][qRed(p)], tables[1][qGreen(p)], tables[2][qBlue(p)]);
        }
    }
}
