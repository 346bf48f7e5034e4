#include "render/Orientation.h"

#include <algorithm>
#include <array>

QSize UprightSize(QSize stored, int orientation) {
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

namespace {

// Where each orientation's upright pixel (x, y) is read in the stored
// picture: the stored corner upright (0, 0) comes from, and the stored
// columns and rows one step right and one step down move by.
struct Walk {
    bool fromRight, fromBottom;
    int rightColumns, rightRows, downColumns, downRows;
};
constexpr std::array<Walk, 9> kWalks{{
    {false, false, 1, 0, 0, 1}, // 0: not an orientation, read as stored
    {false, false, 1, 0, 0, 1},
    {true, false, -1, 0, 0, 1},
    {true, true, -1, 0, 0, -1},
    {false, true, 1, 0, 0, -1},
    {false, false, 0, 1, 1, 0},
    {false, true, 0, -1, 1, 0},
    {true, true, 0, -1, -1, 0},
    {true, false, 0, 1, -1, 0},
}};

// Square tiles of the upright picture, so that the stored rows read for a
// quarter turn stay in the cache while their columns are written.
constexpr int kTile = 64;

} // namespace

bool UprightInto(const QImage& stored, int orientation, QImage& target) {
    if (orientation < 1 || orientation > 8 || stored.isNull() ||
        stored.format() != QImage::Format_RGB32 || target.format() != QImage::Format_RGB32 ||
        target.size() != UprightSize(stored.size(), orientation))
        return false;
    const Walk& walk = kWalks[std::size_t(orientation)];
    const auto* source = reinterpret_cast<const quint32*>(stored.constBits());
    const qsizetype stride = stored.bytesPerLine() / 4;
    const qsizetype origin = (walk.fromBottom ? stored.height() - 1 : 0) * stride +
                             (walk.fromRight ? stored.width() - 1 : 0);
    const qsizetype right = walk.rightColumns + walk.rightRows * stride;
    const qsizetype down = walk.downColumns + walk.downRows * stride;
    for (int tileY = 0; tileY < target.height(); tileY += kTile) {
        const int lastY = std::min(target.height(), tileY + kTile);
        for (int tileX = 0; tileX < target.width(); tileX += kTile) {
            const int lastX = std::min(target.width(), tileX + kTile);
            for (int y = tileY; y < lastY; ++y) {
                auto* out = reinterpret_cast<quint32*>(target.scanLine(y));
                const quint32* in = source + origin + y * down + tileX * right;
                for (int x = tileX; x < lastX; ++x, in += right) out[x] = *in;
            }
        }
    }
    return true;
}

QImage Upright(const QImage& stored, int orientation) {
    if (orientation <= 1 || orientation > 8 || stored.isNull()) return stored;
    const QImage rgb = stored.format() == QImage::Format_RGB32
                           ? stored
                           : stored.convertToFormat(QImage::Format_RGB32);
    QImage upright(UprightSize(stored.size(), orientation), QImage::Format_RGB32);
    if (upright.isNull() || !UprightInto(rgb, orientation, upright)) return {};
    return upright;
}

QRect StoredRect(QSize stored, int orientation, QRect upright) {
    if (orientation < 1 || orientation > 8 || upright.isEmpty()) return {};
    const Walk& walk = kWalks[std::size_t(orientation)];
    // Where two opposite corners are read: the rectangle between them.
    const auto at = [&](int x, int y) {
        return QPoint((walk.fromRight ? stored.width() - 1 : 0) + x * walk.rightColumns +
                          y * walk.downColumns,
                      (walk.fromBottom ? stored.height() - 1 : 0) + x * walk.rightRows +
                          y * walk.downRows);
    };
    const QPoint a = at(upright.left(), upright.top()), b = at(upright.right(), upright.bottom());
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

namespace {

// A TIFF structure read with its byte order; every read checks the end.
class TiffBytes {
public:
    TiffBytes(const uchar* data, qsizetype size, bool bigEndian)
        : data_(data), size_(size), big_(bigEndian) {}
    bool Has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at + count <= size_; }
    quint32 Read(qint64 at, int bytes) const {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = data_[at + (big_ ? i : bytes - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    }

private:
    const uchar* data_;
    qsizetype size_;
    bool big_;
};

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;

} // namespace

int ExifOrientation(const QByteArray& exif) {
    qsizetype start = exif.startsWith(QByteArray("Exif\0\0", 6)) ? 6 : 0;
    if (exif.size() - start < 8) return 1;
    const auto* data = reinterpret_cast<const uchar*>(exif.constData()) + start;
    const qsizetype size = exif.size() - start;
    bool big;
    if (data[0] == 'M' && data[1] == 'M')
        big = true;
    else if (data[0] == 'I' && data[1] == 'I')
        big = false;
    else
        return 1;
    const TiffBytes tiff(data, size, big);
    if (tiff.Read(2, 2) != 42) return 1;
    // The first directory holds the picture's own tags: no other is
    // followed, so a directory that points back at itself costs nothing.
    const qint64 ifd = tiff.Read(4, 4);
    if (!tiff.Has(ifd, 2)) return 1;
    const quint32 entries = tiff.Read(ifd, 2);
    for (quint32 i = 0; i < entries; ++i) {
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        if (!tiff.Has(entry, 12)) return 1;
        if (tiff.Read(entry, 2) != kOrientationTag) continue;
        if (tiff.Read(entry + 2, 2) != kShortType || tiff.Read(entry + 4, 4) != 1) return 1;
        const quint32 value = tiff.Read(entry + 8, 2);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

int TurnAndMirrorOrientation(int anticlockwiseQuarters, int mirror) {
    // Rows: no mirror, top to bottom, left to right; columns: quarters.
    static constexpr int kOrientations[3][4] = {{1, 8, 3, 6}, {4, 5, 2, 7}, {2, 7, 4, 5}};
    const int row = mirror == 0 ? 1 : mirror == 1 ? 2 : 0;
    return kOrientations[row][anticlockwiseQuarters & 3];
}
