// An A4 scan decoded whole as a page file, as stored, with a wide-gamut
// profile (converted to sRGB), with an sRGB profile (recognised, left
// alone) and stored turned a quarter: what the colour and orientation
// steps add to the decode, measured beside the bare decode in the same run.
#include "render/BufferPool.h"
#include "render/Image.h"

#include "ScanPage.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <lcms2.h>

namespace {

QByteArray Saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QByteArray AdobeRgb() {
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const QByteArray bytes = Saved(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

QByteArray Segment(int marker, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    return QByteArray("\xff", 1) + char(marker) + char(length >> 8) + char(length & 0xff) + payload;
}
QByteArray IccSegment(const QByteArray& profile) {
    return Segment(0xe2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + profile);
}
// An EXIF block that turns the page a quarter clockwise.
QByteArray TurnedSegment() {
    return Segment(
        0xe1,
        QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 32));
}

enum Kind { kPlain, kWide, kSrgb, kTurned };

const QString& PageFile(Kind kind) {
    static QTemporaryDir dir;
    static const QByteArray scan = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ScanPage(0).save(&buffer, "JPEG", 90);
        return bytes;
    }();
    static QString made[4];
    if (made[kind].isEmpty()) {
        const QByteArray extra[] = {QByteArray(), IccSegment(AdobeRgb()),
                                    IccSegment(Saved(cmsCreate_sRGBProfile())), TurnedSegment()};
        made[kind] = dir.filePath(QStringLiteral("page%1.jpg").arg(int(kind)));
        QFile file(made[kind]);
        file.open(QIODevice::WriteOnly);
        file.write(scan.left(2) + extra[kind] + scan.mid(2));
    }
    return made[kind];
}

// Whole (range 1: 0), or as a window 1280 wide fitted to its width asks
// (range 1: 1280): decoded at the DCT scale the fit needs.
void BM_DecodeA4(benchmark::State& state) {
    const Page page(PageFile(Kind(state.range(0))));
    const int fitWidth = int(state.range(1));
    const auto fitted = [fitWidth](QSize full) {
        return QSize(fitWidth, int(qint64(full.height()) * fitWidth / full.width()));
    };
    // Buffers kept as the viewer keeps them.
    BufferPool pool;
    Image image;
    for (auto _ : state) {
        image.Load(page, &pool, fitWidth > 0 ? Image::MinimumSize(fitted) : Image::MinimumSize());
        benchmark::DoNotOptimize(image.Pixels().constBits());
    }
    static constexpr const char* kLabels[] = {"as stored", "wide-gamut profile", "sRGB profile",
                                              "turned a quarter"};
    state.SetLabel(kLabels[state.range(0)]);
}

} // namespace

BENCHMARK(BM_DecodeA4)
    ->ArgsProduct({{kPlain, kWide, kSrgb, kTurned}, {0, 1280}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
