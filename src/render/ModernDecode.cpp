#include "render/ModernDecode.h"

#include <avif/avif.h>
#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>

#include <QThread>

#include <cstring>
#include <memory>

ModernFormat SniffModernFormat(const QByteArray& head) {
    // ISO media: a "ftyp" box whose brands name AVIF.
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        const QByteArray brands = head.mid(8, qMin<qsizetype>(head.size() - 8, 32));
        if (brands.contains("avif") || brands.contains("avis")) return ModernFormat::Avif;
    }
    // JPEG XL: a bare codestream, or its container.
    if (head.startsWith(QByteArray("\xff\x0a", 2))) return ModernFormat::Jxl;
    if (head.startsWith(QByteArray("\0\0\0\x0cJXL \r\n\x87\n", 12))) return ModernFormat::Jxl;
    return ModernFormat::None;
}

bool DecodeAvif(const QByteArray& data, const AcceptSize& accept) {
    std::unique_ptr<avifDecoder, void (*)(avifDecoder*)> decoder(avifDecoderCreate(), avifDecoderDestroy);
    if (!decoder) return false;
    decoder->maxThreads = qMax(1, QThread::idealThreadCount());
    decoder->ignoreExif = decoder->ignoreXMP = AVIF_TRUE;
    if (avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(data.constData()),
                               std::size_t(data.size())) != AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK)
        return false;
    // The size is known from the header alone: decided before decoding.
    QImage* target = accept(QSize(int(decoder->image->width), int(decoder->image->height)));
    if (!target || target->isNull()) return false;
    if (avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK) return false;
    if (int(decoder->image->width) != target->width() || int(decoder->image->height) != target->height())
        return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, decoder->image);
    rgb.format = AVIF_RGB_FORMAT_BGRA; // QImage's RGB32 in memory, little-endian
    rgb.depth = 8;
    rgb.ignoreAlpha = AVIF_TRUE;
    rgb.pixels = target->bits();
    rgb.rowBytes = uint32_t(target->bytesPerLine());
    if (avifImageYUVToRGB(decoder->image, &rgb) != AVIF_RESULT_OK) return false;
    // What was left out of the alpha byte: RGB32 holds 0xff there.
    if (!decoder->image->alphaPlane) return true;
    for (int y = 0; y < target->height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(target->scanLine(y));
        for (int x = 0; x < target->width(); ++x) row[x] |= 0xff000000u;
    }
    return true;
}

bool DecodeJxl(const QByteArray& data, const AcceptSize& accept) {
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
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) return false;
            const QSize size(int(qMin<quint32>(info.xsize, 1u << 30)), int(qMin<quint32>(info.ysize, 1u << 30)));
            target = accept(size);
            if (!target || target->isNull()) return false;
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
            // The first frame is all that is shown: RGBA bytes to BGRA words.
            for (int y = 0; y < target->height(); ++y) {
                auto* row = reinterpret_cast<quint32*>(target->scanLine(y));
                for (int x = 0; x < target->width(); ++x) {
                    const quint32 p = row[x]; // bytes R G B A, read little-endian
                    row[x] = 0xff000000u | (p & 0xffu) << 16 | (p & 0xff00u) | (p >> 16 & 0xffu);
                }
            }
            return true;
        }
        case JXL_DEC_SUCCESS: return target != nullptr;
        default: return false; // an error, or input that ends too soon
        }
    }
}
