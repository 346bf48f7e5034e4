#pragma once

#include <QByteArray>
#include <QImage>

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <vector>

// What a JPEG made by WrittenJpeg carries beside its pixels.
struct JpegParts {
    QByteArray exif; // an APP1 segment's payload after "Exif\0\0"; none when empty
    QByteArray icc;  // a profile, written in APP2 chunks by libjpeg itself
    int quality = 95;
};

// The image as a JPEG by libjpeg, 4:4:4 so that flat patches keep their
// colour, with the segments asked for.
inline QByteArray WrittenJpeg(const QImage& image, const JpegParts& parts = {}) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, parts.quality, TRUE);
    for (int c = 0; c < 3; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    if (!parts.exif.isEmpty()) {
        const QByteArray app1 = QByteArray("Exif\0\0", 6) + parts.exif;
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.constData()),
                          unsigned(app1.size()));
    }
    if (!parts.icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(parts.icc.constData()),
                               unsigned(parts.icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    free(out);
    return bytes;
}

// An EXIF block (TIFF structure) whose first directory holds the orientation
// tag, in either byte order.
inline QByteArray ExifWithOrientation(int orientation, bool bigEndian = false) {
    QByteArray tiff;
    const auto put = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            tiff.append(char(value >> shift & 0xff));
        }
    };
    tiff.append(bigEndian ? "MM" : "II");
    put(42, 2);
    put(8, 4);      // the first directory, right after the header
    put(1, 2);      // one entry
    put(0x0112, 2); // orientation
    put(3, 2);      // SHORT
    put(1, 4);      // one value
    put(quint32(orientation), 2);
    put(0, 2); // the value's field is four bytes
    put(0, 4); // no next directory
    return tiff;
}
