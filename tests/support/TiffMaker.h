#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// One image of a test TIFF: a picture of one colour, uncompressed RGB, 8
// bits a sample. claimed, when set, is the size its directory says instead
// of the picture's (the strip holds the picture's pixels all the same);
// subfile is its NewSubfileType (1: a reduced copy of another image);
// picture, when set, is written instead of the colour, at its own size;
// orientation, when set, is its Orientation tag (as EXIF numbers it).
struct TiffImage {
    QSize size{8, 8};
    QColor colour = Qt::red;
    QSize claimed = {};
    quint32 subfile = 0;
    QImage picture = {};
    quint16 orientation = 0;
};

// A baseline TIFF as its writer lays it out: the header, then each image's
// pixels followed by its directory, the directories chained in order. Qt's
// writer makes files of one image only.
struct TiffFile {
    QByteArray bytes;
    std::vector<qsizetype> directories; // where each directory begins
    bool bigEndian = false;

    // Where the directory at index points next (0: the last), rewritten.
    void SetNext(std::size_t index, quint32 offset) {
        const qsizetype at = directories[index];
        const quint32 count = Number(at, 2);
        Put(at + 2 + qsizetype(count) * 12, offset, 4);
    }
    // The entry count the directory at index claims, rewritten.
    void SetCount(std::size_t index, quint16 count) { Put(directories[index], count, 2); }

    bool Save(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

    quint32 Number(qsizetype at, int width) const {
        quint32 value = 0;
        for (int i = 0; i < width; ++i) {
            const quint32 byte =
                static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }
    void Put(qsizetype at, quint32 value, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            bytes[at + i] = char((value >> shift) & 0xFF);
        }
    }
};

// Writes images as one TIFF, in either byte order.
inline TiffFile MakeTiff(const std::vector<TiffImage>& images, bool bigEndian = false) {
    TiffFile tiff;
    tiff.bigEndian = bigEndian;
    tiff.bytes = bigEndian ? QByteArray("MM\0*\0\0\0\0", 8) : QByteArray("II*\0\0\0\0\0", 8);
    auto append = [&](quint32 value, int width) {
        const qsizetype at = tiff.bytes.size();
        tiff.bytes.resize(at + width);
        tiff.Put(at, value, width);
    };
    qsizetype pointer = 4; // where the offset of the next directory goes
    for (const TiffImage& image : images) {
        const qsizetype pixels = tiff.bytes.size();
        const QSize size = image.picture.isNull() ? image.size : image.picture.size();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QColor colour =
                    image.picture.isNull() ? image.colour : image.picture.pixelColor(x, y);
                tiff.bytes += char(colour.red());
                tiff.bytes += char(colour.green());
                tiff.bytes += char(colour.blue());
            }
        if (tiff.bytes.size() % 2) tiff.bytes += '\0'; // a directory begins on a word
        const qsizetype bits = tiff.bytes.size();
        for (int i = 0; i < 3; ++i) append(8, 2);
        tiff.bytes += QByteArray(2, '\0');
        const QSize said = image.claimed.isValid() ? image.claimed : size;
        const quint32 stripBytes = quint32(size.width() * size.height() * 3);
        enum Type : quint16 { Short = 3, Long = 4 };
        struct Entry {
            quint16 tag, type;
            quint32 count, value;
        };
        std::vector<Entry> entries = {
            {254, Long, 1, image.subfile},
            {256, Long, 1, quint32(said.width())},
            {257, Long, 1, quint32(said.height())},
            {258, Short, 3, quint32(bits)},
            {259, Short, 1, 1}, // no compression
            {262, Short, 1, 2}, // RGB
            {273, Long, 1, quint32(pixels)},
            {277, Short, 1, 3},
            {278, Long, 1, quint32(said.height())},
            {279, Long, 1, stripBytes},
            {284, Short, 1, 1}, // samples interleaved
        };
        // Entries are sorted by tag: the orientation goes after the strips' offsets.
        if (image.orientation)
            entries.insert(entries.begin() + 7, Entry{274, Short, 1, image.orientation});
        const qsizetype directory = tiff.bytes.size();
        tiff.Put(pointer, quint32(directory), 4);
        tiff.directories.push_back(directory);
        append(quint32(entries.size()), 2);
        for (const auto& entry : entries) {
            append(entry.tag, 2);
            append(entry.type, 2);
            append(entry.count, 4);
            // A value that fits is left-aligned in the field.
            if (entry.type == Short && entry.count == 1) {
                append(entry.value, 2);
                append(0, 2);
            } else {
                append(entry.value, 4);
            }
        }
        pointer = tiff.bytes.size();
        append(0, 4);
    }
    return tiff;
}
