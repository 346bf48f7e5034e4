// The more-format module: the only code that links the WebP, AVIF and JPEG
// XL libraries, loaded the first time such a page is decoded.
#include "render/ModernDecode.h"
#include "common/ModuleExport.h"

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

bool ModuleWebp(const QByteArray& data, const AcceptSize& accept) {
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

bool ModuleAvif(const QByteArray& data, const AcceptSize& accept) {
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

bool ModuleJxl(const QByteArray& data, const AcceptSize& accept) {
    std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> decoder(JxlDecoderCreate(nullptr), JxlDecoderDestroy);
    std::unique_ptr<void, void (*)(void*)> runner(JxlResizableParallelRunnerCreate(nullptr),
                                                  JxlResizableParallelRunnerDestroy);
    if (!decoder || !runner) return false;
    if (JxlDecoderSetParallelRunner(decoder.get(), JxlResizableParallelRunner, runner.get()) != JXL_DEC_SUCCESS ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()),
                           std::size_t(data.size())) != JXL_DEC_SUCCESS)
        return false;
    JxlDecoderCloseInput(decoder.get());
    // RGBA bytes, which QImage's RGBX8888 holds row after row with no gap.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage* target = nullptr;
    QImage rgba;
    bool alpha = false;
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
            alpha = info.alpha_bits > 0;
            JxlResizableParallelRunnerSetThreads(
                runner.get(), JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            if (!target) return false;
            // Written as RGBA, then made RGB32 in place: same size, one pass.
            rgba = QImage(target->bits(), target->width(), target->height(), target->bytesPerLine(),
                          QImage::Format_RGBX8888);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, rgba.bits(),
                                            std::size_t(rgba.sizeInBytes())) != JXL_DEC_SUCCESS)
                return false;
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame is all that is shown: RGBA bytes to BGRA words,
            // the colours over black where there is transparency.
            for (int y = 0; y < target->height(); ++y) {
                auto* row = reinterpret_cast<quint32*>(target->scanLine(y));
                for (int x = 0; x < target->width(); ++x) {
                    const quint32 p = row[x]; // bytes R G B A, read little-endian
                    quint32 r = p & 0xffu, g = p >> 8 & 0xffu, b = p >> 16 & 0xffu;
                    if (alpha) {
                        const quint32 a = p >> 24;
                        r = (r * a + 127) / 255, g = (g * a + 127) / 255, b = (b * a + 127) / 255;
                    }
                    row[x] = 0xff000000u | r << 16 | g << 8 | b;
                }
            }
            return true;
        }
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
