#include "render/PngDecode.h"

#include "render/DecodeCancel.h"
#include "render/LightTables.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

bool LooksLikePng(const QByteArray& head) {
    return head.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0;
}

namespace {

struct Reader {
    const QByteArray* data;
    qsizetype at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (qsizetype(count) > reader->data->size() - reader->at) png_error(png, "cut short");
    std::memcpy(out, reader->data->constData() + reader->at, count);
    reader->at += qsizetype(count);
}

void Silent(png_structp, png_const_charp) {}

struct Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Reader reader;
    explicit Png(const QByteArray& data) : reader{&data} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
        if (png) info = png_create_info_struct(png);
#ifdef PNG_IGNORE_ADLER32
        // A fifth of a flat page's decode: a damaged stream shows as
        // damage (or a cut) whether its checksum is read or not.
        if (png) png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        if (info) png_set_read_fn(png, &reader, ReadBytes);
    }
    ~Png() { png_destroy_read_struct(&png, &info, nullptr); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
};

// The header; kept free of objects with destructors, as an error jumps out.
bool ReadHeader(Png& p, png_uint_32& width, png_uint_32& height, int& interlace) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    png_read_info(p.png, p.info);
    width = png_get_image_width(p.png, p.info);
    height = png_get_image_height(p.png, p.info);
    interlace = png_get_interlace_type(p.png, p.info);
    return true;
}

// Rows of BGRA bytes, each pixel put over the backdrop (as a page decoded
// whole is) and summed block by block into sums in linear light, written
// out as each band of factor rows completes; the backdrop's squares are
// those of the reduced page, whose row firstRow is target's first.
// The rows done are counted in done, so that a file cut short keeps them.
// An opaque file's alpha is 255 throughout: its rows skip the backdrop.
template <bool kOpaque>
void SumRow(const png_byte* row, int outWidth, unsigned factor, int firstColumn, int y, Backdrop backdrop,
            int cell, const LightTables& light, float* sums) {
    for (int x = 0; x < outWidth; ++x) {
        const png_byte* in = row + (std::size_t(x) + unsigned(firstColumn)) * factor * 4;
        float* sum = sums + std::size_t(x) * 3;
        if constexpr (kOpaque) {
            for (unsigned i = 0; i < factor; ++i, in += 4) {
                sum[0] += light.toLinear[in[0]];
                sum[1] += light.toLinear[in[1]];
                sum[2] += light.toLinear[in[2]];
            }
        } else {
            const QRgb under = BackdropAt(backdrop, firstColumn + x, y, cell);
            const unsigned below[3] = {unsigned(qBlue(under)), unsigned(qGreen(under)),
                                       unsigned(qRed(under))};
            for (unsigned i = 0; i < factor; ++i, in += 4) {
                const unsigned a = in[3];
                for (int c = 0; c < 3; ++c) {
                    const unsigned over = a == 255 ? in[c] : (in[c] * a + below[c] * (255 - a) + 127) / 255;
                    sum[c] += light.toLinear[over];
                }
            }
        }
    }
}

bool ReadRows(Png& p, QImage& target, unsigned factor, int firstColumn, bool opaque, png_byte* row,
              float* sums, volatile int& done, Backdrop backdrop, int firstRow, int cell) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    const LightTables& light = Light();
    const int outWidth = target.width();
    const float scale = 1.0f / (float(factor) * float(factor));
    for (int y = 0; y < target.height(); ++y) {
        if (DecodeCancelled()) return false;
        std::memset(sums, 0, std::size_t(outWidth) * 3 * sizeof(float));
        for (unsigned band = 0; band < factor; ++band) {
            png_read_row(p.png, row, nullptr);
            if (opaque)
                SumRow<true>(row, outWidth, factor, firstColumn, firstRow + y, backdrop, cell, light, sums);
            else
                SumRow<false>(row, outWidth, factor, firstColumn, firstRow + y, backdrop, cell, light, sums);
        }
        auto* out = reinterpret_cast<quint32*>(target.scanLine(y));
        for (int x = 0; x < outWidth; ++x) {
            const float* sum = sums + std::size_t(x) * 3;
            out[x] = 0xff000000u | quint32(light.Srgb(sum[2] * scale)) << 16 |
                     quint32(light.Srgb(sum[1] * scale)) << 8 | quint32(light.Srgb(sum[0] * scale));
        }
        done = y + 1;
    }
    return true;
}

// Rows above a band, read and let go; false when the file ends first.
bool SkipRows(Png& p, quint64 count, png_byte* row) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    for (quint64 y = 0; y < count; ++y) {
        if ((y & 255) == 0 && DecodeCancelled()) return false;
        png_read_row(p.png, row, nullptr);
    }
    return true;
}

// Every format to 8-bit BGRA, alpha last; false when a row is not width
// such pixels. opaque: the file has no transparency.
bool ToBgra(Png& p, png_uint_32 width, bool& opaque) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    opaque = (png_get_color_type(p.png, p.info) & PNG_COLOR_MASK_ALPHA) == 0 &&
             png_get_valid(p.png, p.info, PNG_INFO_tRNS) == 0;
    png_set_expand(p.png);
    png_set_strip_16(p.png);
    png_set_gray_to_rgb(p.png);
    png_set_bgr(p.png);
    png_set_add_alpha(p.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(p.png, p.info);
    return png_get_rowbytes(p.png, p.info) == std::size_t(width) * 4;
}

} // namespace

QSize PngSize(const QByteArray& data, bool* interlaced) {
    // The IHDR chunk comes first: width, height, ..., interlace method.
    if (!LooksLikePng(data) || data.size() < 29 || data.mid(12, 4) != "IHDR") return {};
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const quint32 width = png_get_uint_32(bytes + 16), height = png_get_uint_32(bytes + 20);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return {};
    if (interlaced) *interlaced = bytes[28] != 0;
    return QSize(int(width), int(height));
}

bool DecodePngReduced(const QByteArray& data, QImage& target, Backdrop backdrop) {
    return DecodePngRows(data, 0, target, backdrop, true);
}

bool DecodePngRows(const QByteArray& data, int firstRow, QImage& target, Backdrop backdrop, bool whole) {
    return DecodePngWindow(data, 0, QPoint(0, firstRow), target, backdrop, whole);
}

bool DecodePngWindow(const QByteArray& data, int factorAsked, QPoint first, QImage& target, Backdrop backdrop,
                     bool whole) {
    const int firstRow = first.y(), firstColumn = first.x();
    if (target.isNull() || target.format() != QImage::Format_RGB32 || firstRow < 0 || firstColumn < 0 ||
        factorAsked < 0)
        return false;
    Png p(data);
    png_uint_32 width = 0, height = 0;
    int interlace = 0;
    if (!p.info || !ReadHeader(p, width, height, interlace) || interlace != PNG_INTERLACE_NONE) return false;
    const unsigned factor =
        factorAsked > 0 ? unsigned(factorAsked) : unsigned(width / unsigned(target.width()));
    if (factor == 0 || (factorAsked == 0 && width / factor != unsigned(target.width())) ||
        quint64(firstColumn) + unsigned(target.width()) > width / factor)
        return false;
    const quint64 rows = height / factor, lastRow = quint64(firstRow) + unsigned(target.height());
    if (whole ? rows != lastRow : rows < lastRow) return false;
    bool opaque = false;
    if (!ToBgra(p, width, opaque)) return false;
    std::vector<png_byte> row(std::size_t(width) * 4);
    std::vector<float> sums(std::size_t(target.width()) * 3);
    const int cell = CheckerCell(QSize(int(width / factor), int(rows)));
    volatile int done = 0;
    if (SkipRows(p, quint64(firstRow) * factor, row.data()) &&
        ReadRows(p, target, factor, firstColumn, opaque, row.data(), sums.data(), done, backdrop, firstRow,
                 cell))
        return true;
    // Cut short or damaged: the rows read stay, the rest is black, as in
    // every other format; nothing read at all, or a stopped decode, is no
    // page (a band may begin past the rows there are: it is black).
    if ((done == 0 && firstRow == 0) || DecodeCancelled()) return false;
    for (int y = done; y < target.height(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(target.scanLine(y)), target.width(), 0xff000000u);
    return true;
}
