#include "render/PngDecode.h"

#include "render/DecodeCancel.h"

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

// Rows of BGRA bytes, summed block by block into sums and written out as
// each band of factor rows completes.
// The rows done are counted in done, so that a file cut short keeps them.
// Premultiplied as they are summed: the colours over black. An opaque
// file's alpha is 255 throughout: its sums skip the products and are
// brought to the same scale at the end.
template <bool kOpaque>
void SumRow(const png_byte* row, int outWidth, unsigned factor, int firstColumn, quint64* sums) {
    for (int x = 0; x < outWidth; ++x) {
        const png_byte* in = row + (std::size_t(x) + unsigned(firstColumn)) * factor * 4;
        quint64* sum = sums + std::size_t(x) * 4;
        for (unsigned i = 0; i < factor; ++i, in += 4) {
            if constexpr (kOpaque) {
                sum[0] += in[0];
                sum[1] += in[1];
                sum[2] += in[2];
            } else {
                sum[0] += quint64(in[0]) * in[3];
                sum[1] += quint64(in[1]) * in[3];
                sum[2] += quint64(in[2]) * in[3];
            }
        }
    }
}

bool ReadRows(Png& p, QImage& target, unsigned factor, int firstColumn, bool opaque, png_byte* row,
              quint64* sums, volatile int& done) {
    if (setjmp(png_jmpbuf(p.png))) return false;
    const int outWidth = target.width();
    const quint64 scale = quint64(factor) * factor * 255, alpha = opaque ? 255 : 1;
    for (int y = 0; y < target.height(); ++y) {
        if (DecodeCancelled()) return false;
        std::memset(sums, 0, std::size_t(outWidth) * 4 * sizeof(quint64));
        for (unsigned band = 0; band < factor; ++band) {
            png_read_row(p.png, row, nullptr);
            if (opaque)
                SumRow<true>(row, outWidth, factor, firstColumn, sums);
            else
                SumRow<false>(row, outWidth, factor, firstColumn, sums);
        }
        auto* out = reinterpret_cast<quint32*>(target.scanLine(y));
        for (int x = 0; x < outWidth; ++x) {
            const quint64* sum = sums + std::size_t(x) * 4;
            out[x] = 0xff000000u | quint32((sum[2] * alpha + scale / 2) / scale) << 16 |
                     quint32((sum[1] * alpha + scale / 2) / scale) << 8 |
                     quint32((sum[0] * alpha + scale / 2) / scale);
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

bool DecodePngReduced(const QByteArray& data, QImage& target) {
    return DecodePngRows(data, 0, target, true);
}

bool DecodePngRows(const QByteArray& data, int firstRow, QImage& target, bool whole) {
    return DecodePngWindow(data, 0, QPoint(0, firstRow), target, whole);
}

bool DecodePngWindow(const QByteArray& data, int factorAsked, QPoint first, QImage& target, bool whole) {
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
    std::vector<quint64> sums(std::size_t(target.width()) * 4);
    volatile int done = 0;
    if (SkipRows(p, quint64(firstRow) * factor, row.data()) &&
        ReadRows(p, target, factor, firstColumn, opaque, row.data(), sums.data(), done))
        return true;
    // Cut short or damaged: the rows read stay, the rest is black, as in
    // every other format; nothing read at all, or a stopped decode, is no
    // page (a band may begin past the rows there are: it is black).
    if ((done == 0 && firstRow == 0) || DecodeCancelled()) return false;
    for (int y = done; y < target.height(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(target.scanLine(y)), target.width(), 0xff000000u);
    return true;
}
