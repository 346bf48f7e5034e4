// WebP, AVIF and JPEG XL pages: the viewer's decode of an A4 scan beside
// each library's own bare decode of the same file into a reused buffer.
#include "render/BufferPool.h"
#include "render/Image.h"

#include "ScanPage.h"

#include <benchmark/benchmark.h>

#include <avif/avif.h>
#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>
#include <webp/decode.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

namespace {

// The page, encoded once per run by the packages' own encoders.
const QString& PagePath(int format) {
    // The format number used in this file indexes both arrays: 0 is WebP, 1 is AVIF and 2 is JPEG
    // XL. The captured arguments of ViewerDecode and the calls to Page() have to keep to this
    // order.
    static const char* const suffixes[] = {"webp", "avif", "jxl"};
    static QTemporaryDir dir;
    static QString pages[3];
    if (pages[format].isEmpty()) pages[format] = SaveScanPage(0, dir.path(), "page", suffixes[format]);
    return pages[format];
}

// Each decode reads its file, as a page turn does.
QByteArray Page(int format) {
    QFile file(PagePath(format));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The viewer's page decode from memory into a pooled buffer.
void ViewerDecode(benchmark::State& state, int format) {
    // Asked for before the loop, so a page not yet encoded is encoded outside the timing.
    const QString path = PagePath(format);
    BufferPool pool;
    Image image;
    for (auto _ : state) {
        // The qualified name picks the global page type; plain Page here would find the function
        // above, which takes a format number and returns bytes.
        if (!image.Load(::Page(path), &pool)) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.Pixels().constBits());
    }
}

// Qt's WebP reader into a reused image: the other candidate for WebP.
void QtWebp(benchmark::State& state) {
    // Kept outside the loop because QImageReader::read() fills an image in place when its size and
    // format already fit.
    QImage pixels;
    for (auto _ : state) {
        QByteArray data = Page(0);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "webp");
        if (!reader.read(&pixels)) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels.constBits());
    }
}

// The header gives the size for one BGRA buffer, and one config pointing at it serves every
// iteration. The argument, 0 or 1, turns libwebp's threaded decoding off or on.
void BareWebp(benchmark::State& state) {
    int w = 0, h = 0;
    {
        const QByteArray data = Page(0);
        WebPGetInfo(reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size()), &w, &h);
    }
    std::vector<uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    WebPDecoderConfig config;
    WebPInitDecoderConfig(&config);
    config.options.use_threads = state.range(0);
    config.output.colorspace = MODE_BGRA;
    // With external memory libwebp writes into pixels and neither allocates nor frees the output,
    // so the vector must outlive the loop and stride and size must describe it: a page 2480 wide
    // has rows of 9,920 bytes.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.data();
    config.output.u.RGBA.stride = w * 4;
    config.output.u.RGBA.size = pixels.size();
    for (auto _ : state) {
        const QByteArray data = Page(0);
        if (WebPDecode(reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size()), &config) != VP8_STATUS_OK)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(pixels.data());
    }
}

// One decoder serves all iterations. Setting the input, parsing and taking the next image must run
// in that order, and libavif reads data in place, so the bytes have to live until the conversion
// is done.
void BareAvif(benchmark::State& state) {
    std::vector<uint8_t> pixels;
    avifDecoder* decoder = avifDecoderCreate();
    decoder->maxThreads = QThread::idealThreadCount();
    for (auto _ : state) {
        const QByteArray data = Page(1);
        if (avifDecoderSetIOMemory(decoder, reinterpret_cast<const uint8_t*>(data.constData()),
                                   std::size_t(data.size())) != AVIF_RESULT_OK ||
            avifDecoderParse(decoder) != AVIF_RESULT_OK || avifDecoderNextImage(decoder) != AVIF_RESULT_OK) {
            state.SkipWithError("not decoded");
            // Leaves the loop rather than the function, so that the decoder is still destroyed
            // below.
            break;
        }
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, decoder->image);
        // Set after the defaults, which take the depth from the image: a 10-bit page would
        // otherwise ask for two bytes a channel, and rows of width * 4 would be too short.
        rgb.format = AVIF_RGB_FORMAT_BGRA;
        rgb.depth = 8;
        rgb.rowBytes = rgb.width * 4;
        // Allocates on the first iteration only, as the page keeps its size.
        pixels.resize(std::size_t(rgb.rowBytes) * rgb.height);
        rgb.pixels = pixels.data();
        avifImageYUVToRGB(decoder->image, &rgb);
        benchmark::DoNotOptimize(pixels.data());
    }
    avifDecoderDestroy(decoder);
}

void BareJxl(benchmark::State& state) {
    std::vector<uint8_t> pixels;
    void* runner = JxlResizableParallelRunnerCreate(nullptr);
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    // Four 8-bit channels with no row padding, which is what the width * height * 4 buffer below
    // relies on. The order is RGBA, where the WebP and AVIF decodes ask for BGRA.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (auto _ : state) {
        const QByteArray data = Page(2);
        // A reset drops the settings along with the state, so the runner, the events and the input
        // are given again for each page.
        JxlDecoderReset(decoder);
        JxlDecoderSetParallelRunner(decoder, JxlResizableParallelRunner, runner);
        JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE);
        JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t*>(data.constData()), std::size_t(data.size()));
        JxlDecoderCloseInput(decoder);
        // The decoder stops at each event in turn: the basic info sizes the buffer, the request
        // for an output buffer hands it over, and the full image ends the loop.
        for (bool done = false; !done;) {
            switch (JxlDecoderProcessInput(decoder)) {
            case JXL_DEC_BASIC_INFO: {
                JxlBasicInfo info;
                JxlDecoderGetBasicInfo(decoder, &info);
                JxlResizableParallelRunnerSetThreads(runner,
                                                     JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
                pixels.resize(std::size_t(info.xsize) * info.ysize * 4);
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
                JxlDecoderSetImageOutBuffer(decoder, &format, pixels.data(), pixels.size());
                break;
            case JXL_DEC_FULL_IMAGE: done = true; break;
            // Errors and a request for more input both end here; the input is closed, so asking
            // again could never finish.
            default:
                state.SkipWithError("not decoded");
                done = true;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    // The decoder goes first, since it holds a pointer to the runner.
    JxlDecoderDestroy(decoder);
    JxlResizableParallelRunnerDestroy(runner);
}

} // namespace

// Real time, because decoders may work on several threads and the main thread's CPU time would
// leave their share out.
BENCHMARK_CAPTURE(ViewerDecode, Webp, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QtWebp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareWebp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ViewerDecode, Avif, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareAvif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ViewerDecode, Jxl, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareJxl)->Unit(benchmark::kMillisecond)->UseRealTime();
