#include "render/PageColour.h"
#include "render/Image.h"
#include "render/PageBands.h"
#include "render/PageNotes.h"

#include "support/JpegMaker.h"
#include "support/PngMaker.h"
#include "support/RunApart.h"
#include "support/TempTree.h"

#include <QStandardPaths>

#include <lcms2.h>
#include <png.h>
#include <turbojpeg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Colour maths of the test's own, from the spaces' definitions: what a
// page's values are in sRGB, and how far apart two sRGB colours look.
using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

Vec Apply(const Mat& m, const Vec& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}
Mat Times(const Mat& a, const Mat& b) {
    Mat m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}
Mat Inverse(const Mat& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}
Vec XyzOf(double x, double y) {
    return {x / y, 1, (1 - x - y) / y};
}

struct Space {
    const char* name;
    double white[2], red[2], green[2], blue[2];
    double gamma; // a pure power curve; 0: sRGB's own
};
constexpr Space kSrgb{"sRGB", {0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 0};
constexpr Space kAdobe{"Adobe RGB (1998)", {0.3127, 0.3290}, {0.64, 0.33},
                       {0.21, 0.71},       {0.15, 0.06},     563.0 / 256};
constexpr Space kProPhoto{"ProPhoto RGB",   {0.3457, 0.3585}, {0.7347, 0.2653},
                          {0.1596, 0.8404}, {0.0366, 0.0001}, 1.8};

// RGB to XYZ under the space's own white.
Mat ToXyz(const Space& s) {
    const Vec r = XyzOf(s.red[0], s.red[1]), g = XyzOf(s.green[0], s.green[1]),
              b = XyzOf(s.blue[0], s.blue[1]);
    const Mat primaries{{{r[0], g[0], b[0]}, {r[1], g[1], b[1]}, {r[2], g[2], b[2]}}};
    const Vec scale = Apply(Inverse(primaries), XyzOf(s.white[0], s.white[1]));
    Mat m = primaries;
    for (auto& row : m)
        for (int j = 0; j < 3; ++j) row[j] *= scale[j];
    return m;
}
// Bradford's adaptation from one white to another.
Mat Adapt(const double* from, const double* to) {
    const Mat bradford{
        {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    const Vec a = Apply(bradford, XyzOf(from[0], from[1])),
              b = Apply(bradford, XyzOf(to[0], to[1]));
    const Mat gain{{{b[0] / a[0], 0, 0}, {0, b[1] / a[1], 0}, {0, 0, b[2] / a[2]}}};
    return Times(Inverse(bradford), Times(gain, bradford));
}
double SrgbDecode(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double SrgbEncode(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}
// A value of the space as sRGB, 0..255 each, clipped to sRGB's gamut.
Vec AsSrgb(const Space& s, QRgb value) {
    const auto linear = [&s](int c) {
        return s.gamma > 0 ? std::pow(c / 255.0, s.gamma) : SrgbDecode(c / 255.0);
    };
    const Mat m = Times(Inverse(ToXyz(kSrgb)), Times(Adapt(s.white, kSrgb.white), ToXyz(s)));
    const Vec rgb = Apply(m, {linear(qRed(value)), linear(qGreen(value)), linear(qBlue(value))});
    return {255 * SrgbEncode(rgb[0]), 255 * SrgbEncode(rgb[1]), 255 * SrgbEncode(rgb[2])};
}
// CIE 1976 ΔE between two sRGB colours, in L*a*b* under D65.
double DeltaE(const Vec& a, const Vec& b) {
    const auto lab = [](const Vec& srgb) {
        const Vec xyz = Apply(ToXyz(kSrgb), {SrgbDecode(srgb[0] / 255), SrgbDecode(srgb[1] / 255),
                                             SrgbDecode(srgb[2] / 255)});
        const Vec white = XyzOf(kSrgb.white[0], kSrgb.white[1]);
        const auto f = [](double t) {
            return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
        };
        const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]),
                     fz = f(xyz[2] / white[2]);
        return Vec{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
    };
    const Vec p = lab(a), q = lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}
Vec Of(QRgb c) {
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

// The space as an ICC profile, built by lcms2 from its primaries and curve.
QByteArray ProfileOf(const Space& s) {
    const cmsCIExyY white{s.white[0], s.white[1], 1};
    const cmsCIExyYTRIPLE primaries{
        {s.red[0], s.red[1], 1}, {s.green[0], s.green[1], 1}, {s.blue[0], s.blue[1], 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, s.gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}
QByteArray BuiltInSrgb() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Flat patches of 16x16, side by side: skin, sky, foliage, greys, and
// strong colours near the edge of sRGB.
constexpr int kPatch = 16;
const std::vector<QRgb> kPatches = {
    qRgb(200, 30, 30),   qRgb(30, 180, 60),  qRgb(40, 60, 200),   qRgb(128, 128, 128),
    qRgb(230, 200, 120), qRgb(90, 40, 140),  qRgb(20, 20, 20),    qRgb(245, 245, 245),
    qRgb(0, 200, 200),   qRgb(180, 120, 60), qRgb(200, 150, 130), qRgb(100, 140, 200),
    qRgb(60, 90, 40),    qRgb(250, 60, 160), qRgb(40, 40, 80),
};
QImage Patches() {
    QImage image(kPatch * int(kPatches.size()), kPatch, QImage::Format_RGB32);
    for (int i = 0; i < int(kPatches.size()); ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                image.setPixel(i * kPatch + x, y, kPatches[std::size_t(i)]);
    return image;
}

struct Figures {
    double mean = 0, p95 = 0, most = 0;
};
Figures FiguresOf(std::vector<double> deltas) {
    std::sort(deltas.begin(), deltas.end());
    Figures f;
    for (const double d : deltas) f.mean += d / double(deltas.size());
    f.p95 = deltas[std::size_t(std::ceil(0.95 * double(deltas.size()))) - 1];
    f.most = deltas.back();
    return f;
}

// A JPEG of patches in a wide-gamut space, its profile embedded by libjpeg,
// decodes to the sRGB values the space's definition gives: far from them as
// stored, within a fraction of a just-noticeable difference once converted.
TEST(PageColour, AWideGamutJpegShowsItsColoursInSrgb) {
    TempTree tree;
    for (const Space& space : {kAdobe, kProPhoto}) {
        SCOPED_TRACE(space.name);
        const QImage patches = Patches();
        const Page page(
            tree.MakeFile("wide.jpg", WrittenJpeg(patches, {{}, ProfileOf(space), 100})));
        Image image;
        ASSERT_TRUE(image.Load(page));
        std::vector<double> before, after;
        for (int i = 0; i < int(kPatches.size()); ++i) {
            const QRgb stored = kPatches[std::size_t(i)];
            const Vec expected = AsSrgb(space, stored);
            before.push_back(DeltaE(Of(stored), expected));
            after.push_back(
                DeltaE(Of(image.Pixels().pixel(i * kPatch + kPatch / 2, kPatch / 2)), expected));
        }
        const Figures was = FiguresOf(before), is = FiguresOf(after);
        RecordProperty(std::string(space.name) + " mean dE as stored", std::to_string(was.mean));
        RecordProperty(std::string(space.name) + " p95 dE as stored", std::to_string(was.p95));
        RecordProperty(std::string(space.name) + " mean dE converted", std::to_string(is.mean));
        RecordProperty(std::string(space.name) + " p95 dE converted", std::to_string(is.p95));
        EXPECT_GT(was.mean, 3.0); // the fixture shows the fault
        EXPECT_LT(is.mean, 0.8);
        EXPECT_LT(is.most, 2.0);
    }
    // A TIFF carrying the profile, read by Qt's reader.
    const QString icc = tree.MakeFile("adobe.icc", ProfileOf(kAdobe)),
                  png = tree.Path("patches.png");
    ASSERT_TRUE(Patches().save(png));
    const QString tiff = tree.Path("wide.tif");
    // Apart from the test's threads: see RunApart.
    ASSERT_EQ(RunApart(QStandardPaths::findExecutable("convert"), {png, "-profile", icc, tiff}), 0)
        << "convert (ImageMagick) is missing: scripts/install-deps.sh installs it";
    Image image;
    ASSERT_TRUE(image.Load(Page(tiff)));
    double worst = 0;
    for (int i = 0; i < int(kPatches.size()); ++i)
        worst =
            std::max(worst, DeltaE(Of(image.Pixels().pixel(i * kPatch + kPatch / 2, kPatch / 2)),
                                   AsSrgb(kAdobe, kPatches[std::size_t(i)])));
    EXPECT_LT(worst, 2.0);
}

// A greyscale JPEG whose profile says its values are linear light (read
// through lcms2's own transform, one byte of each pixel): a grey of 40 is
// sRGB's 110, left grey.
TEST(PageColour, AGreyJpegShowsItsProfilesTones) {
    TempTree tree;
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), linear);
    cmsFreeToneCurve(linear);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(grey, nullptr, &size);
    QByteArray profile(qsizetype(size), '\0');
    cmsSaveProfileToMem(grey, profile.data(), &size);
    cmsCloseProfile(grey);
    std::vector<unsigned char> pixels(std::size_t(32 * 16));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 32 < 16 ? 40 : 200;
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long bytes = 0;
    ASSERT_EQ(
        tjCompress2(tj, pixels.data(), 32, 0, 16, TJPF_GRAY, &out, &bytes, TJSAMP_GRAY, 100, 0), 0);
    const QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(bytes));
    tjFree(out);
    tjDestroy(tj);
    const int length = 2 + 14 + int(profile.size());
    const QByteArray app2 = QByteArray("\xff\xe2", 2) + char(length >> 8) + char(length & 0xff) +
                            QByteArray("ICC_PROFILE\0\x01\x01", 14) + profile;
    Image image;
    ASSERT_TRUE(image.Load(Page(tree.MakeFile("grey.jpg", jpeg.left(2) + app2 + jpeg.mid(2)))));
    for (const int x : {4, 20}) {
        const QRgb shown = image.Pixels().pixel(x, 8);
        EXPECT_NEAR(qRed(shown), x < 16 ? 110 : 229, 2) << x;
        EXPECT_EQ(qRed(shown), qGreen(shown));
        EXPECT_EQ(qRed(shown), qBlue(shown));
    }
}

// A PNG written by libpng with gAMA and maybe cHRM, of grey and colour
// patches.
QByteArray PngWithChunks(const QImage& image, double gamma, const Space* chromaticities,
                         bool srgbChunk) {
    const auto chunks = [&](png_structp png, png_infop info) {
        if (gamma > 0) png_set_gAMA(png, info, gamma);
        if (const Space* s = chromaticities)
            png_set_cHRM(png, info, s->white[0], s->white[1], s->red[0], s->red[1], s->green[0],
                         s->green[1], s->blue[0], s->blue[1]);
    };
    // Written as a chunk of its own: libpng refuses to write an sRGB chunk
    // that another chunk contradicts, as a file may still hold one.
    const auto written = [srgbChunk](png_structp png, png_infop) {
        if (!srgbChunk) return;
        const png_byte intent = PNG_sRGB_INTENT_PERCEPTUAL;
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("sRGB"), &intent, 1);
    };
    return RgbPng(image, chunks, written);
}

// A PNG whose values are linear light (gAMA 1.0), with sRGB's primaries or
// Adobe's (cHRM): a grey of 40 is sRGB's 110, on each way a PNG is read
// (whole by Qt's reader, reduced row by row, as bands). An sRGB chunk, or a
// gamma of 1/2.2 alone, leaves the values as they are.
TEST(PageColour, APngShowsItsGammaAndPrimariesInSrgb) {
    TempTree tree;
    const QImage patches = Patches();
    Space linearSrgb = kSrgb, linearAdobe = kAdobe;
    linearSrgb.gamma = linearAdobe.gamma = 1.0;
    const struct {
        const char* name;
        double gamma;
        const Space* chromaticities;
        bool srgbChunk;
        Space expected; // what the values are
    } rows[] = {
        {"gAMA 1.0", 1.0, nullptr, false, linearSrgb},
        {"gAMA 1.0 and sRGB's cHRM", 1.0, &kSrgb, false, linearSrgb},
        {"gAMA 1.0 and Adobe's cHRM", 1.0, &kAdobe, false, linearAdobe},
        {"gAMA 1/2.2", 1 / 2.2, nullptr, false, kSrgb},
        {"an sRGB chunk beside gAMA 1.0", 1.0, nullptr, true, kSrgb},
    };
    const auto reduced = [](QSize size) { return size / 2; };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Page page(
            tree.MakeFile(QString("%1.png").arg(row.name),
                          PngWithChunks(patches, row.gamma, row.chromaticities, row.srgbChunk)));
        const bool unchanged = row.expected.gamma == 0;
        Image whole, half;
        ASSERT_TRUE(whole.Load(page));
        ASSERT_TRUE(half.Load(page, nullptr, reduced));
        ASSERT_EQ(half.Size(), patches.size() / 2);
        const QImage band =
            DecodeBand(page, patches.size(), patches.size(), {4, 8}, {0, patches.width()}, 1);
        ASSERT_EQ(band.size(), QSize(patches.width(), 8));
        if (unchanged) {
            EXPECT_EQ(whole.Pixels(), patches);
            continue;
        }
        std::vector<double> before, after;
        for (int i = 0; i < int(kPatches.size()); ++i) {
            const QRgb stored = kPatches[std::size_t(i)];
            const Vec expected = AsSrgb(row.expected, stored);
            before.push_back(DeltaE(Of(stored), expected));
            const int x = i * kPatch + kPatch / 2;
            for (const QRgb shown : {whole.Pixels().pixel(x, kPatch / 2),
                                     half.Pixels().pixel(x / 2, kPatch / 4), band.pixel(x, 4)})
                after.push_back(DeltaE(Of(shown), expected));
        }
        const Figures was = FiguresOf(before), is = FiguresOf(after);
        RecordProperty(std::string(row.name) + " mean dE as stored", std::to_string(was.mean));
        RecordProperty(std::string(row.name) + " mean dE converted", std::to_string(is.mean));
        EXPECT_GT(was.mean, 5.0);
        EXPECT_LT(is.mean, 0.8);
        EXPECT_LT(is.most, 2.0);
    }
    // The grey of 40 on its own.
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(qRgb(40, 40, 40));
    Image image;
    ASSERT_TRUE(
        image.Load(Page(tree.MakeFile("grey.png", PngWithChunks(grey, 1.0, nullptr, false)))));
    EXPECT_NEAR(qRed(image.Pixels().pixel(4, 4)), 110, 2);
    EXPECT_EQ(qRed(image.Pixels().pixel(4, 4)), qBlue(image.Pixels().pixel(4, 4)));
}

// The APP2 chunks of a profile as segments, to put into a file by hand.
QByteArray IccSegments(const QByteArray& profile, int chunkBytes, const std::vector<int>& numbers,
                       int count) {
    QByteArray segments;
    for (const int number : numbers) {
        const QByteArray part = profile.mid(qsizetype(number - 1) * chunkBytes, chunkBytes);
        const int length = 2 + 12 + 2 + int(part.size());
        segments += QByteArray("\xff\xe2", 2) + char(length >> 8) + char(length & 0xff) +
                    QByteArray("ICC_PROFILE\0", 12) + char(number) + char(count) + part;
    }
    return segments;
}
QByteArray AfterStart(const QByteArray& jpeg, const QByteArray& segments) {
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// A page with nothing to say of its colours, or that says sRGB, is the
// decoder's own output bit for bit; so is one whose profile cannot be used
// (cut, garbage, too large, for another colour space, its chunks missing
// or doubled), and a CMYK page keeps its own conversion beside a profile.
TEST(PageColour, APageWithoutAUsableProfileIsUnchanged) {
    TempTree tree;
    const QImage patches = Patches();
    const QByteArray plain = WrittenJpeg(patches, {{}, {}, 100});
    // libjpeg-turbo's own decode of the same file.
    QImage own(patches.size(), QImage::Format_RGB32);
    {
        tjhandle tj = tjInitDecompress();
        ASSERT_EQ(tjDecompress2(tj, reinterpret_cast<const unsigned char*>(plain.constData()),
                                static_cast<unsigned long>(plain.size()), own.bits(), own.width(),
                                int(own.bytesPerLine()), own.height(), TJPF_BGRX, 0),
                  0);
        tjDestroy(tj);
    }
    const QByteArray adobe = ProfileOf(kAdobe);
    QByteArray cmykLabelled = adobe;
    cmykLabelled.replace(16, 4, "CMYK");
    QByteArray garbage(3000, '\0');
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) >> 3);
    garbage.replace(36, 4, "acsp");
    const QByteArray huge = adobe + QByteArray(kMaxProfileBytes, 'x');
    const QByteArray split =
        adobe + QByteArray(200, '\0'); // long enough for two chunks of 300 bytes
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"no profile", plain},
        {"sRGB", WrittenJpeg(patches, {{}, BuiltInSrgb(), 100})},
        {"cut", WrittenJpeg(patches, {{}, adobe.left(adobe.size() / 2), 100})},
        {"garbage", WrittenJpeg(patches, {{}, garbage, 100})},
        {"too large", WrittenJpeg(patches, {{}, huge, 100})},
        {"another colour space", WrittenJpeg(patches, {{}, cmykLabelled, 100})},
        {"a chunk missing", AfterStart(plain, IccSegments(split, 300, {1, 3}, 3))},
        {"a chunk doubled", AfterStart(plain, IccSegments(split, 300, {1, 1, 2}, 2))},
        {"numbered past its count", AfterStart(plain, IccSegments(split, 300, {1, 3}, 2))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Image image;
        ASSERT_TRUE(image.Load(Page(tree.MakeFile("page.jpg", row.bytes))));
        EXPECT_EQ(image.Pixels(), own);
        EXPECT_FALSE(ConvertsColour(ReadJpegNotes(row.bytes)));
    }
    // The same chunks in order are one profile, in whatever order the
    // segments come.
    const int chunks = int((adobe.size() + 299) / 300);
    std::vector<int> reversed;
    for (int n = chunks; n >= 1; --n) reversed.push_back(n);
    EXPECT_EQ(ReadJpegNotes(AfterStart(plain, IccSegments(adobe, 300, reversed, chunks))).icc,
              adobe);

    // A PNG with no colour chunk: Qt's own decode.
    const QByteArray png = PngWithChunks(patches, 0, nullptr, false);
    Image image;
    ASSERT_TRUE(image.Load(Page(tree.MakeFile("plain.png", png))));
    EXPECT_EQ(image.Pixels(), QImage::fromData(png).convertToFormat(QImage::Format_RGB32));

    // CMYK, stored inverted as Adobe's applications write it, at K half:
    // the same grey with a CMYK profile beside it.
    std::vector<unsigned char> cmyk(std::size_t(48 * 32 * 4));
    for (std::size_t i = 0; i < cmyk.size(); i += 4)
        cmyk[i] = cmyk[i + 1] = cmyk[i + 2] = 255, cmyk[i + 3] = 128;
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(tj, cmyk.data(), 48, 0, 32, TJPF_CMYK, &out, &size, TJSAMP_444, 90, 0),
              0);
    const QByteArray cmykJpeg(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    Image bare, profiled;
    ASSERT_TRUE(bare.Load(Page(tree.MakeFile("cmyk.jpg", cmykJpeg))));
    ASSERT_TRUE(profiled.Load(Page(tree.MakeFile(
        "cmyk-icc.jpg", AfterStart(cmykJpeg, IccSegments(cmykLabelled, 60000, {1}, 1))))));
    EXPECT_EQ(profiled.Pixels(), bare.Pixels());
    EXPECT_NEAR(qRed(bare.Pixels().pixel(24, 16)), 128, 6);
}

} // namespace
