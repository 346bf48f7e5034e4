#include "render/JpegDecode.h"

#include "render/DecodeCancel.h"

#include "render/Image.h"
#include "render/ResizeModule.h"

#include <turbojpeg.h>

#include <QtEndian>

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The columns of the decode a sink keeps; count 0 keeps them all.
struct KeptColumns {
    int first = 0;
    int count = 0;
};

// Where the decoded rows go: each row of the decode is written where Row
// says (room for the decode's whole width), then handed on by Written
// (false: stop, the decode failed).
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual uchar* Row(int y) = 0;
    virtual bool Written(int y) = 0;
    // The bytes the sink holds beside libjpeg's own.
    virtual qint64 Bytes() const = 0;
    virtual KeptColumns Kept() const { return {}; }
    // Its rows, cropped about the kept columns, start at this column.
    virtual void DecodedFrom(int) {}
};

// The rows into a window of the decode whose top left is first: straight
// into the target when it is as wide as the decode, else a row at a time
// beside it, its columns alone copied.
class IntoWindow final : public RowSink {
public:
    IntoWindow(QImage& target, QPoint first, int wholeWidth)
        : target_(target), first_(first),
          row_(target.width() == wholeWidth ? 0 : std::size_t(wholeWidth)) {}
    uchar* Row(int y) override {
        return row_.empty() ? target_.scanLine(y - first_.y()) : reinterpret_cast<uchar*>(row_.data());
    }
    bool Written(int y) override {
        if (!row_.empty())
            std::memcpy(target_.scanLine(y - first_.y()), row_.data() + skipped_,
                        std::size_t(target_.width()) * 4);
        return true;
    }
    qint64 Bytes() const override { return target_.sizeInBytes() + qint64(row_.size()) * 4; }
    KeptColumns Kept() const override {
        return row_.empty() ? KeptColumns{} : KeptColumns{first_.x(), target_.width()};
    }
    void DecodedFrom(int column) override { skipped_ = std::size_t(first_.x() - column); }

private:
    QImage& target_;
    QPoint first_;
    std::vector<quint32> row_;
    std::size_t skipped_ = 0; // the columns of a cropped row left of the window
};

// Runs the decode of rows firstRow..lastRow; false on an error. Kept free of
// objects with destructors, as an error jumps out of it.
bool RunDecode(jpeg_decompress_struct& cinfo, ErrorJump& error, MemorySource& source,
               QSize whole, int firstRow, int lastRow, RowSink& sink) {
    if (setjmp(error.jump)) return false;
    jpeg_create_decompress(&cinfo);
    // Beyond it libjpeg would need a backing store it does not have, and
    // stops: the file is refused rather than the memory taken.
    cinfo.mem->max_memory_to_use =
        long(std::max<qint64>(0, (qint64(kDecodeLimitMiB) << 20) - sink.Bytes()));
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
    // of it, which the sink skips. A block more on each side keeps the
    // crop's own edges, where the colour upsampling has no neighbours, out
    // of the window.
    if (const KeptColumns kept = sink.Kept(); kept.count > 0) {
        constexpr int kMargin = 16;
        JDIMENSION cropLeft = JDIMENSION(std::max(0, kept.first - kMargin));
        JDIMENSION cropWidth = JDIMENSION(std::min<qint64>(
            qint64(cinfo.output_width) - cropLeft, qint64(kept.first) - cropLeft + kept.count + kMargin));
        jpeg_crop_scanline(&cinfo, &cropLeft, &cropWidth);
        sink.DecodedFrom(int(cropLeft));
    }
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
    const auto stop = [&] { return std::min(unsigned(lastRow), missingFrom()); };
    while (cinfo.output_scanline < stop()) {
        if (DecodeCancelled()) return false;
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = sink.Row(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (!sink.Written(y)) return false;
    }
    for (int y = std::max(firstRow, int(std::min(missingFrom(), unsigned(lastRow)))); y < lastRow; ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(sink.Row(y)), whole.width(), qRgb(0, 0, 0));
        if (!sink.Written(y)) return false;
    }
    jpeg_abort_decompress(&cinfo);
    return true;
}

// The rows of a decode at whole scaled to the target's size as they come,
// a chunk at a time: across by the resampler, down as the resampler would
// (the nearest row, or a linear blend of the two about each target row's
// centre). Only a few rows of the decode are ever held.
class FittedRows final : public RowSink {
public:
    FittedRows(QSize whole, QImage& target, FolvaneResizeFunction resize, int interpolation)
        : whole_(whole), target_(target), resize_(resize), interpolation_(interpolation),
          scale_(double(whole.height()) / target.height()),
          rows_(whole.width(), kChunk, QImage::Format_RGB32),
          across_(target.width(), kChunk + 1, QImage::Format_RGB32) {}

    bool Ready() const { return !rows_.isNull() && !across_.isNull(); }
    uchar* Row(int y) override { return rows_.scanLine(y - first_); }
    bool Written(int y) override {
        if (y + 1 - first_ < kChunk && y + 1 < whole_.height()) return true;
        return Scale(y + 1 - first_);
    }
    qint64 Bytes() const override { return rows_.sizeInBytes() + across_.sizeInBytes(); }

private:
    // Rows per call of the resampler: enough for it to share them out
    // among its threads, few enough to stay a fraction of the page.
    static constexpr int kChunk = 128;

    // The chunk's count rows across to the target's width, after the row
    // kept from the chunk before (across_'s first), then every target row
    // whose two source rows are now at hand.
    bool Scale(int count) {
        const std::size_t stride = std::size_t(across_.bytesPerLine());
        if (!resize_(rows_.constBits(), rows_.width(), count, std::size_t(rows_.bytesPerLine()),
                     across_.scanLine(1), across_.width(), count, stride, interpolation_))
            return false;
        const int last = first_ + count - 1; // the last source row at hand
        for (; next_ < target_.height(); ++next_) {
            const bool nearest = interpolation_ == kNearestResize;
            double at = nearest ? next_ * scale_ : (next_ + 0.5) * scale_ - 0.5;
            int top = std::min(int(std::floor(at)), whole_.height() - 1);
            if (top < 0 || nearest) at = top = std::max(top, 0);
            const int bottom = nearest ? top : std::min(top + 1, whole_.height() - 1);
            if (bottom > last) break;
            const int weight = std::clamp(int(std::lround((at - top) * 2048)), 0, 2048);
            Blend(RowAt(top), RowAt(bottom), weight, target_.scanLine(next_));
        }
        // The chunk's last row stays for the first target row of the next.
        std::memcpy(across_.scanLine(0), across_.scanLine(count), stride);
        first_ += count;
        return true;
    }
    const uchar* RowAt(int y) const { return across_.constScanLine(y - first_ + 1); }
    // Vectorized, as -O2 leaves it not: a blend runs over every byte of the page.
#if defined(__GNUC__) && !defined(__clang__)
    __attribute__((optimize("O3")))
#endif
    void Blend(const uchar* top, const uchar* bottom, int weight, uchar* out) const {
        const int n = target_.width() * 4;
        if (weight == 0 || top == bottom) {
            std::memcpy(out, top, std::size_t(n)); // the nearest row, or a row on the source's
            return;
        }
        const auto a = std::uint16_t(2048 - weight), b = std::uint16_t(weight);
        for (int i = 0; i < n; ++i) out[i] = uchar((std::uint32_t(top[i]) * a + std::uint32_t(bottom[i]) * b + 1024) >> 11);
    }

    QSize whole_;
    QImage& target_;
    FolvaneResizeFunction resize_;
    int interpolation_;
    double scale_;
    QImage rows_;   // the chunk of decoded rows, from first_ on
    QImage across_; // the row before first_, then the chunk, at the target's width
    int first_ = 0;
    int next_ = 0; // the next target row to make
};

// Decodes rows firstRow..lastRow of the file at whole into sink.
bool DecodeInto(const QByteArray& data, QSize whole, int firstRow, int lastRow, RowSink& sink) {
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
    const bool decoded = RunDecode(cinfo, error, source, whole, firstRow, lastRow, sink);
    jpeg_destroy_decompress(&cinfo);
    return decoded;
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
    IntoWindow sink(target, first, whole.width());
    return DecodeInto(data, whole, firstRow, firstRow + target.height(), sink);
}

bool DecodeJpegFitted(const QByteArray& data, QSize whole, QImage& target, int interpolation) {
    if (target.isNull() || target.format() != QImage::Format_RGB32 || whole.isEmpty() ||
        (interpolation != kNearestResize && interpolation != kLinearResize) ||
        target.width() > whole.width() || target.height() > whole.height())
        return false;
    const FolvaneResizeFunction resize = LoadResizeModule();
    if (!resize) return false;
    FittedRows sink(whole, target, resize, interpolation);
    return sink.Ready() && DecodeInto(data, whole, 0, whole.height(), sink);
}
