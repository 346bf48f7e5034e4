// The more-format module: the only code that links the WebP, AVIF and JPEG
// XL libraries, loaded the first time such a page is decoded.
#include "common/ModuleExport.h"
#include "render/ModernDecode.h"
#include "render/Orientation.h"

#include <avif/avif.h>
#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <QThread>

#include <cstring>
#include <memory>

namespace {

// Sets the alpha byte of every pixel in the rectangle: RGB32 holds 0xff there.
void MakeOpaque(QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) row[x] |= 0xff000000u;
    }
}

// A chunk of the container, empty when there is none or it is too large.
QByteArray WebpChunk(const WebPDemuxer* demux, const char* name) {
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, name, 1, &chunk)) return {};
    // Nothing larger than a profile may be is copied out.
    const QByteArray bytes = chunk.chunk.size <= std::size_t(kMaxProfileBytes)
                                 ? QByteArray(reinterpret_cast<const char*>(chunk.chunk.bytes),
                                              qsizetype(chunk.chunk.size))
                                 : QByteArray();
    WebPDemuxReleaseChunkIterator(&chunk);
    return bytes;
}

bool ModuleWebp(const QByteArray& data, const AcceptSize& accept, PageNotes& notes) {
    // Through the demuxer, which finds an animation's first frame; it takes
    // only whole files, so a cut one drops out.
    const WebPData whole{reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size())};
    std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demux(WebPDemux(&whole), WebPDemuxDelete);
    if (!demux) return false;
    const QRect canvas(0, 0, int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH)),
                       int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT)));
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) return false;
    std::unique_ptr<WebPIterator, void (*)(WebPIterator*)> release(&frame, WebPDemuxReleaseIterator);
    const QRect area(frame.x_offset, frame.y_offset, frame.width, frame.height);
    if (canvas.isEmpty() || area.isEmpty() || !canvas.contains(area)) return false;
    const uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);
    if (flags & EXIF_FLAG) notes.orientation = ExifOrientation(WebpChunk(demux.get(), "EXIF"));
    if (flags & ICCP_FLAG) notes.icc = WebpChunk(demux.get(), "ICCP");
    // Decoded straight into the result: no planes of its own.
    QImage* target = accept(canvas.size(), 0);
    if (!target || target->isNull()) return false;
    // A first frame smaller than the canvas lies on black, as transparency does.
    if (area != canvas) target->fill(0xff000000u);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return false;
    config.options.use_threads = 1;
    // Premultiplied: the colours over black, as every transparent page shows.
    config.output.colorspace = frame.has_alpha ? MODE_bgrA : MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = target->scanLine(area.top()) + std::size_t(area.left()) * 4;
    config.output.u.RGBA.stride = int(target->bytesPerLine());
    config.output.u.RGBA.size =
        std::size_t(target->bytesPerLine()) * std::size_t(area.height() - 1) + std::size_t(area.width()) * 4;
    const bool decoded = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (!decoded) return false;
    if (frame.has_alpha) MakeOpaque(*target, area);
    return true;
}

bool ModuleAvif(const QByteArray& data, const AcceptSize& accept, PageNotes& notes) {
    std::unique_ptr<avifDecoder, void (*)(avifDecoder*)> decoder(avifDecoderCreate(), avifDecoderDestroy);
    if (!decoder) return false;
    decoder->maxThreads = qMax(1, QThread::idealThreadCount());
    decoder->ignoreExif = decoder->ignoreXMP = AVIF_TRUE;
    if (avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()),
                               std::size_t(data.size())) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        return false;
    // The size is known from the header alone: decided before decoding.
    // dav1d's picture holds the YUV planes (and alpha) the result is made from.
    const avifImage& header = *decoder->image;
    // The item's turn, then its mirror, as its properties give them.
    notes.orientation = TurnAndMirrorOrientation(
        header.transformFlags & AVIF_TRANSFORM_IROT ? header.irot.angle : 0,
        header.transformFlags & AVIF_TRANSFORM_IMIR ? header.imir.mode : -1);
    if (header.icc.size > 0 && header.icc.size <= std::size_t(kMaxProfileBytes))
        notes.icc =
            QByteArray(reinterpret_cast<const char*>(header.icc.data), qsizetype(header.icc.size));
    const double sampleBytes = header.depth > 8 ? 2 : 1;
    const double planes[] = {0, 3, 2, 1.5, 1, 0}; // none, 4:4:4, 4:2:2, 4:2:0, 4:0:0
    const double working =
        sampleBytes * (planes[qBound(0, int(header.yuvFormat), 5)] + (decoder->alphaPresent ? 1 : 0));
    QImage* target = accept(QSize(int(header.width), int(header.height)), working);
    if (!target || target->isNull()) return false;
    if (avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK) return false;
    if (int(decoder->image->width) != target->width() || int(decoder->image->height) != target->height())
        return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.format = AVIF_RGB_FORMAT_BGRA; // QImage's RGB32 in memory, little-endian
    rgb.depth = 8;
    // Premultiplied: the colours over black, as every transparent page shows.
    rgb.alphaPremultiplied = AVIF_TRUE;
    rgb.pixels = target->bits();
    rgb.rowBytes = uint32_t(target->bytesPerLine());
    if (avifImageYUVToRGB(decoder->image, &rgb) != AVIF_RESULT_OK) return false;
    // What was left out of the alpha byte.
    if (decoder->image->alphaPlane) MakeOpaque(*target, target->rect());
    return true;
}

// The runner's threads stay from one page to the next: starting them for
// each page cost more than a tenth of its decode. One runner for each thread
// that decodes, as a runner serves one decode at a time; its threads end
// with that thread.
void* JxlRunner() {
    using Runner = std::unique_ptr<void, void (*)(void*)>;
    thread_local const Runner runner(JxlResizableParallelRunnerCreate(nullptr),
                                     JxlResizableParallelRunnerDestroy);
    return runner.get();
}

// The decoded RGBA rows, made BGRA words in place band by band on the
// runner's threads (the colours over black where there is transparency):
// one pass over the page on one thread took a third of the decode.
struct JxlRows {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0, height = 0;
    bool alpha = false;
    static constexpr int kBand = 64;
    int Bands() const { return (height + kBand - 1) / kBand; }
};

JxlParallelRetCode JxlRowsInit(void*, std::size_t) {
    return 0;
}

void JxlRowsBand(void* opaque, uint32_t band, std::size_t) {
    const auto& rows = *static_cast<const JxlRows*>(opaque);
    const int last = qMin(rows.height, int(band + 1) * JxlRows::kBand);
    for (int y = int(band) * JxlRows::kBand; y < last; ++y) {
        auto* row = reinterpret_cast<quint32*>(rows.bits + y * rows.stride);
        for (int x = 0; x < rows.width; ++x) {
            const quint32 p = row[x]; // bytes R G B A, read little-endian
            quint32 r = p & 0xffu, g = p >> 8 & 0xffu, b = p >> 16 & 0xffu;
            if (rows.alpha) {
                const quint32 a = p >> 24;
                r = (r * a + 127) / 255, g = (g * a + 127) / 255, b = (b * a + 127) / 255;
            }
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
}

// The profile of the decoded pixels, empty when they are sRGB. libjxl
// turns the picture upright itself (it keeps no orientation by default).
QByteArray JxlPixelProfile(const JxlDecoder* decoder) {
    JxlColorEncoding encoding;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                           &encoding) == JXL_DEC_SUCCESS &&
        encoding.color_space == JXL_COLOR_SPACE_RGB &&
        encoding.white_point == JXL_WHITE_POINT_D65 && encoding.primaries == JXL_PRIMARIES_SRGB &&
        encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB)
        return {};
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0 || size > std::size_t(kMaxProfileBytes))
        return {};
    QByteArray profile(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(profile.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return profile;
}

bool ModuleJxl(const QByteArray& data, const AcceptSize& accept, PageNotes& notes) {
    std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> decoder(JxlDecoderCreate(nullptr), JxlDecoderDestroy);
    void* const runner = JxlRunner();
    if (!decoder || !runner) return false;
    if (JxlDecoderSetParallelRunner(decoder.get(), JxlResizableParallelRunner, runner) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                     JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()),
                           std::size_t(data.size())) != JXL_DEC_SUCCESS)
        return false;
    JxlDecoderCloseInput(decoder.get());
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage* target = nullptr;
    JxlRows rows;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) return false;
            const QSize size(int(qMin<quint32>(info.xsize, 1u << 30)), int(qMin<quint32>(info.ysize, 1u << 30)));
            // libjxl decodes group by group into float buffers; a few bytes
            // a pixel at most, measured on lossy and lossless pages.
            target = accept(size, 4);
            if (!target || target->isNull()) return false;
            rows = {target->bits(), target->bytesPerLine(), target->width(), target->height(),
                    info.alpha_bits > 0};
            // About one thread a group, never more than the cores.
            const uint32_t threads = JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize);
            JxlResizableParallelRunnerSetThreads(runner, threads);
            break;
        }
        case JXL_DEC_COLOR_ENCODING: notes.icc = JxlPixelProfile(decoder.get()); break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
            // RGBA bytes, which the RGB32 result holds row after row with no gap.
            if (!target || JxlDecoderSetImageOutBuffer(decoder.get(), &format, rows.bits,
                                                       std::size_t(target->sizeInBytes())) != JXL_DEC_SUCCESS)
                return false;
            break;
        case JXL_DEC_FULL_IMAGE: // the first frame is all that is shown
            return JxlResizableParallelRunner(runner, &rows, JxlRowsInit, JxlRowsBand, 0,
                                              uint32_t(rows.Bands())) == 0;
        case JXL_DEC_SUCCESS: return target != nullptr;
        default: return false; // an error, or input that ends too soon
        }
    }
}

} // namespace

extern "C" FOLVANE_EXPORT const FolvaneFormatDecoders* folvane_formats() {
    static constexpr FolvaneFormatDecoders kDecoders{ModuleWebp, ModuleAvif, ModuleJxl};
    return &kDecoders;
}
