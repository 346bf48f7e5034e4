#include "render/JpegDecode.h"

#include "render/DecodeCancel.h"

#include "render/Image.h"

#include <turbojpeg.h>

#include <QtEndian>

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>
#include <cstdint>

namespace {

struct Handle {
    Handle() : tj(tjInitDecompress()) {}
    ~Handle() {
        if (tj) tjDestroy(tj);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    tjhandle tj;
};

// One decompressor per thread: the UI thread and the prefetch worker decode
// at the same time, and creating one costs more than a small page.
tjhandle ThreadHandle() {
    thread_local Handle handle;
    return handle.tj;
}

} // namespace

bool LooksLikeJpeg(const QByteArray& head) {
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 &&
           uchar(head[2]) == 0xFF;
}

QSize JpegSize(const QByteArray& data) {
    tjhandle tj = ThreadHandle();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!tj || tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<unsigned long>(data.size()), &width, &height,
                                   &subsampling, &colorspace) != 0)
        return {};
    return {width, height};
}

namespace {

// full decoded at eighths/8, rounded up as libjpeg does.
QSize DctScaled(QSize full, int eighths) {
    const tjscalingfactor factor{eighths, 8};
    return {TJSCALED(full.width(), factor), TJSCALED(full.height(), factor)};
}

} // namespace

QSize JpegScaledSize(QSize full, QSize minimum) {
    // Any number of eighths: a page shrunk by less than two (an A4 scan
    // fitted to a screen's width) still skips a third of the work.
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize scaled = DctScaled(full, eighths);
        if (scaled.width() >= minimum.width() && scaled.height() >= minimum.height()) return scaled;
    }
    return full;
}

QSize JpegLargestScale(QSize full, const std::function<bool(QSize)>& fits) {
    for (int eighths : {8, 4, 2, 1})
        if (const QSize scaled = DctScaled(full, eighths); fits(scaled)) return scaled;
    return {};
}

namespace {

// Errors end the decode through a jump back into DecodeJpeg; warnings are
// counted by libjpeg itself.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

// The file's bytes in memory. When they run out, the decoder is given an
// end marker and pads what is left, and the place is noted: the rows from
// there on are not in the file.
struct MemorySource {
    jpeg_source_mgr manager;
    const JOCTET* data;
    std::size_t size;
    bool ranOut = false;
    int scanAtEnd = 0;     // the scan being read when the bytes ran out
    unsigned rowAtEnd = 0; // and its row of blocks (iMCU row)
};

const JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};

// The entropy-coded data ended here: the bytes ran out, or a marker (an
// early end of image) came before the scan's last block.
void NoteDataEnd(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    if (source->ranOut) return;
    source->ranOut = true;
    source->scanAtEnd = cinfo->input_scan_number;
    source->rowAtEnd = cinfo->input_iMCU_row;
}

// Warnings are not shown; the one that says the data ended is noted.
void Silent(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->is_decompressor && cinfo->err->msg_code == JWRN_HIT_MARKER)
        NoteDataEnd(reinterpret_cast<j_decompress_ptr>(cinfo));
}

void InitSource(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    source->manager.next_input_byte = source->data;
    source->manager.bytes_in_buffer = source->size;
}

boolean FillInput(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    NoteDataEnd(cinfo);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->manager.next_input_byte = kEndMarker;
    source->manager.bytes_in_buffer = sizeof kEndMarker;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr& manager = *cinfo->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        FillInput(cinfo);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= std::size_t(count);
    }
}

void TermSource(j_decompress_ptr) {}

// The DCT scale in eighths that decodes full to exactly size, or 0.
unsigned ScaleEighths(QSize full, QSize size) {
    for (int eighths = 8; eighths >= 1; --eighths)
        if (DctScaled(full, eighths) == size) return unsigned(eighths);
    return 0;
}

// Runs the decode; false on an error. Kept free of objects with destructors,
// as an error jumps out of it.
// With a row buffer (as wide as whole), only the columns from firstColumn
// on are decoded and copied into target.
bool RunDecode(jpeg_decompress_struct& cinfo, ErrorJump& error, MemorySource& source,
               QSize whole, int firstRow, QImage& target, int firstColumn, quint32* rowBuffer) {
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&cinfo);
    // Beyond it libjpeg would need a backing store it does not have, and
    // stops: the file is refused rather than the memory taken.
    cinfo.mem->max_memory_to_use =
        long(std::max<qint64>(0, (qint64(kDecodeLimitMiB) << 20) - qint64(target.sizeInBytes())));
    cinfo.src = &source.manager;
    jpeg_read_header(&cinfo, TRUE);
    const unsigned eighths =
        ScaleEighths(QSize(int(cinfo.image_width), int(cinfo.image_height)), whole);
    if (eighths == 0) return false;
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    // Format_RGB32 is 0xffRRGGBB in native order; the pad byte is set to 0xFF.
    cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_calc_output_dimensions(&cinfo);
    if (int(cinfo.output_width) != whole.width() || int(cinfo.output_height) != whole.height())
        return false;
    jpeg_start_decompress(&cinfo);
    // A window of columns: libjpeg decodes from the block column at or left
    // of it, which the copy below skips. A block more on each side keeps
    // the crop's own edges, where the colour upsampling has no neighbours,
    // out of the window.
    constexpr int kMargin = 16;
    JDIMENSION cropLeft = JDIMENSION(std::max(0, firstColumn - kMargin));
    JDIMENSION cropWidth = JDIMENSION(std::min<qint64>(
        qint64(cinfo.output_width) - cropLeft, qint64(firstColumn) - cropLeft + target.width() + kMargin));
    if (rowBuffer) jpeg_crop_scanline(&cinfo, &cropLeft, &cropWidth);
    const std::size_t skipped = std::size_t(firstColumn) - cropLeft;
    const unsigned lastRow = unsigned(firstRow + target.height());
    // Ran out in the first scan: the rows from that row of blocks on were
    // never in the file, and show black as in every other format. A later
    // scan only refines rows that are all there.
    const auto missingFrom = [&cinfo, &source]() -> unsigned {
        if (!source.ranOut || source.scanAtEnd > 1) return cinfo.output_height;
        const std::uint64_t sourceRow =
            std::uint64_t(source.rowAtEnd) * unsigned(cinfo.max_v_samp_factor) * DCTSIZE;
        return unsigned(std::min<std::uint64_t>(
            cinfo.output_height, sourceRow * cinfo.output_height / cinfo.image_height));
    };
    // Rows past the end are not decoded: a few bytes that claim a huge page
    // cost the black fill, not seconds of padding run through the decoder.
    // The rows above a band are run through the entropy decoder only.
    if (firstRow > 0 && unsigned(firstRow) < missingFrom())
        jpeg_skip_scanlines(&cinfo, JDIMENSION(firstRow));
    const auto stop = [&] { return std::min(lastRow, missingFrom()); };
    while (cinfo.output_scanline < stop()) {
        if (DecodeCancelled()) return false;
        uchar* const line = target.scanLine(int(cinfo.output_scanline) - firstRow);
        JSAMPROW row = rowBuffer ? reinterpret_cast<JSAMPROW>(rowBuffer) : line;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (rowBuffer) std::memcpy(line, rowBuffer + skipped, std::size_t(target.width()) * 4);
    }
    for (int y = std::max(0, int(std::min(missingFrom(), lastRow)) - firstRow); y < target.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(target.scanLine(y)), target.width(), qRgb(0, 0, 0));
    jpeg_abort_decompress(&cinfo);
    return true;
}

} // namespace

bool DecodeJpeg(const QByteArray& data, QImage& target) {
    return DecodeJpegRows(data, target.size(), 0, target);
}

bool DecodeJpegRows(const QByteArray& data, QSize whole, int firstRow, QImage& target) {
    return DecodeJpegWindow(data, whole, QPoint(0, firstRow), target);
}

bool DecodeJpegWindow(const QByteArray& data, QSize whole, QPoint first, QImage& target) {
    const int firstRow = first.y(), firstColumn = first.x();
    if (target.isNull() || target.format() != QImage::Format_RGB32 || firstRow < 0 || firstColumn < 0 ||
        qint64(firstColumn) + target.width() > whole.width() ||
        qint64(firstRow) + target.height() > whole.height())
        return false;
    // Decoded a row at a time beside the target when it takes only part of
    // the width.
    std::vector<quint32> rowBuffer(target.width() == whole.width() ? 0 : std::size_t(whole.width()));
    jpeg_decompress_struct cinfo{};
    ErrorJump error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOut;
    error.manager.emit_message = Silent;
    MemorySource source{};
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInput;
    source.manager.skip_input_data = SkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    source.data = reinterpret_cast<const JOCTET*>(data.constData());
    source.size = std::size_t(data.size());
    const bool decoded = RunDecode(cinfo, error, source, whole, firstRow, target, firstColumn,
                                   rowBuffer.empty() ? nullptr : rowBuffer.data());
    jpeg_destroy_decompress(&cinfo);
    return decoded;
}
