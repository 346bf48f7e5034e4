#pragma once

#include <QByteArray>
#include <QImage>

#include <png.h>

#include <functional>
#include <vector>

// libpng's output appended to out.
inline void WriteInto(png_structp png, QByteArray& out) {
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), qsizetype(n));
        },
        nullptr);
}

// A PNG of image's colours (8-bit RGB), written row by row by libpng. chunks,
// when given, sets chunks of its own before the header is written (gAMA,
// cHRM, eXIf); written, after it (a chunk written raw).
using PngChunks = std::function<void(png_structp, png_infop)>;
inline QByteArray RgbPng(const QImage& image, const PngChunks& chunks = {}, const PngChunks& written = {}) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    WriteInto(png, out);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (chunks) chunks(png, info);
    png_write_info(png, info);
    if (written) written(png, info);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG written row by row by libpng: left half red (noise in its second
// quarter), right half half-transparent blue, a two-colour palette of one bit a pixel, so that a
// picture beyond the budget is written and read in a moment.
inline QByteArray WrittenPng(quint32 width, quint32 height, bool interlaced) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    WriteInto(png, out);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_PALETTE,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{200, 0, 0}, {0, 0, 200}};
    png_set_PLTE(png, info, palette, 2);
    png_byte alpha[2] = {255, 128};
    png_set_tRNS(png, info, alpha, 2, nullptr);
    png_write_info(png, info);
    std::vector<png_byte> row((width + 7) / 8);
    for (quint32 x = width / 2; x < width; ++x) row[x / 8] |= png_byte(0x80 >> (x % 8));
    const int passes = png_set_interlace_handling(png);
    quint32 noise = 1;
    for (int pass = 0; pass < passes; ++pass)
        for (quint32 y = 0; y < height; ++y) {
            // Noise in the second quarter, so that half the file holds about
            // half the rows.
            for (quint32 at = width / 32 + 1; at < width / 16; ++at) row[at] = png_byte((noise = noise * 1103515245u + 12345u) >> 24);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
