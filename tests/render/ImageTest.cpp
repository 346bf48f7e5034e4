#include "render/Image.h"
#include "render/DecodeCancel.h"

#include "support/TempTree.h"

#include <QBuffer>
#include <QFile>

#include <turbojpeg.h>

#include <atomic>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void AppendBigEndian(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

// A PNG whose header claims width x height, with no image data behind it.
QByteArray PngHeaderOnly(quint32 width, quint32 height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    AppendBigEndian(ihdr, width);
    AppendBigEndian(ihdr, height);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    AppendBigEndian(png, 13);
    png.append(ihdr);
    AppendBigEndian(png, Crc32(ihdr));
    AppendBigEndian(png, 0);
    png.append("IEND");
    AppendBigEndian(png, Crc32("IEND"));
    return png;
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

TEST(Image, UndecodableFilesLeaveItEmpty) {
    TempTree tree;
    for (const QString& path :
         {tree.MakeFile("zero.png"), tree.MakeFile("text.jpg", "this is no picture\n"),
          tree.MakeFile("huge.png", PngHeaderOnly(100000, 100000)), tree.Path("missing.png")}) {
        Image image;
        image.Create(8, 8); // a reused buffer must not pass for a decode
        EXPECT_FALSE(image.Load(Page(path))) << path.toStdString();
        EXPECT_FALSE(image.IsValid()) << path.toStdString();
    }
}

TEST(Image, AFileCutShortShowsWhatItHolds) {
    TempTree tree;
    QImage page(200, 300, QImage::Format_RGB32);
    page.fill(Qt::red);
    const QByteArray jpeg = Encoded(page, "JPEG");
    const QString path = tree.MakeFile("half.jpg", jpeg.left(jpeg.size() / 2));
    Image image;
    image.Create(200, 300); // same size: reused, and not left with its black
    ASSERT_TRUE(image.Load(Page(path)));
    EXPECT_EQ(image.Pixels().size(), QSize(200, 300));
    const QColor top = image.Pixels().pixelColor(100, 2);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 60);
}

TEST(Image, FirstFrameOpaqueOnBlack) {
    TempTree tree;
    QImage rgba(10, 10, QImage::Format_ARGB32);
    rgba.fill(QColor(255, 255, 255, 0));
    rgba.setPixelColor(1, 1, QColor(200, 100, 0, 255));
    rgba.setPixelColor(2, 2, QColor(200, 100, 0, 128));
    const QString png = tree.MakeFile("alpha.png", Encoded(rgba, "PNG"));
    // A PNG under another extension: the content decides the format.
    const QString renamed = tree.MakeFile("alpha.bmp", Encoded(rgba, "PNG"));
    for (const QString& path : {png, renamed}) {
        Image image;
        image.SetBackdrop(Backdrop::Black);
        ASSERT_TRUE(image.Load(Page(path)));
        EXPECT_EQ(image.Pixels().format(), QImage::Format_RGB32);
        EXPECT_EQ(image.Pixels().pixel(0, 0), 0xFF000000u); // transparent: black
        EXPECT_EQ(image.Pixels().pixel(1, 1), 0xFFC86400u);
        const QColor half = image.Pixels().pixelColor(2, 2);
        EXPECT_NEAR(half.red(), 100, 2);
        EXPECT_NEAR(half.green(), 50, 2);
    }
}

// Black ink on a transparent page shows on the default backdrop (white),
// read whole (a PNG, a TIFF) or shrunk as it is read (a PNG reduced by a
// whole factor); each backdrop lies where the page is clear, the ink stays ink.
TEST(Image, TransparencyLiesOnTheBackdrop) {
    TempTree tree;
    QImage ink(64, 64, QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x >= 16 && x < 32) ink.setPixelColor(x, y, Qt::black); // a broad black stroke
    const QString png = tree.MakeFile("ink.png", Encoded(ink, "PNG"));
    const QString tiff = tree.MakeFile("ink.tif", Encoded(ink, "TIFF"));
    const auto reduced = [](QSize full) { return full / 4; };
    const struct {
        const char* name;
        QString path;
        Image::MinimumSize minimum;
    } files[] = {{"png", png, {}}, {"png reduced", png, reduced}, {"tiff", tiff, {}}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Image image;
        ASSERT_TRUE(image.Load(Page(f.path), nullptr, f.minimum));
        const int k = 64 / image.Width(); // the decode's reduction
        EXPECT_EQ(image.Pixels().pixel(20 / k, 8 / k), qRgb(0, 0, 0)); // ink
        EXPECT_EQ(image.Pixels().pixel(48 / k, 8 / k), qRgb(255, 255, 255)); // clear: white
        for (const Backdrop backdrop : {Backdrop::Black, Backdrop::White, Backdrop::Checker}) {
            Image on;
            on.SetBackdrop(backdrop);
            ASSERT_TRUE(on.Load(Page(f.path), nullptr, f.minimum));
            EXPECT_EQ(on.Pixels().pixel(20 / k, 8 / k), qRgb(0, 0, 0));
            std::set<QRgb> clear;
            for (int y = 0; y < on.Height(); ++y)
                for (int x = 48 / k; x < on.Width(); ++x) clear.insert(on.Pixels().pixel(x, y));
            const std::set<QRgb> expected[] = {{qRgb(0, 0, 0)}, {qRgb(255, 255, 255)},
                                               {qRgb(255, 255, 255), qRgb(204, 204, 204)}};
            if (backdrop == Backdrop::Checker && on.Height() < 2 * CheckerCell(on.Size())) continue;
            EXPECT_EQ(clear, expected[int(backdrop)]) << int(backdrop);
        }
    }
}

// A GIF whose second colour is transparent: black ink beside it shows on
// the default backdrop, and the clear pixel takes each backdrop's colour.
TEST(Image, ATransparentGifLiesOnTheBackdrop) {
    static const char kGif[] = "GIF89a\x02\x00\x01\x00\x80\x00\x00"
                               "\x00\x00\x00\xff\xff\xff"             // black, white
                               "\x21\xf9\x04\x01\x00\x00\x01\x00" // white is transparent
                               ",\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00;";
    const QByteArray gif(kGif, sizeof kGif - 1); // the bytes written, not the terminator
    TempTree tree;
    const QString path = tree.MakeFile("ink.gif", gif);
    const struct {
        std::optional<Backdrop> backdrop; // none: the default
        QRgb clear;
    } rows[] = {{{}, qRgb(255, 255, 255)},
                {Backdrop::Black, qRgb(0, 0, 0)},
                {Backdrop::White, qRgb(255, 255, 255)}};
    for (const auto& r : rows) {
        Image image;
        if (r.backdrop) image.SetBackdrop(*r.backdrop);
        ASSERT_TRUE(image.Load(Page(path)));
        ASSERT_EQ(image.Size(), QSize(2, 1));
        EXPECT_EQ(image.Pixels().pixel(0, 0), qRgb(0, 0, 0)); // the ink
        EXPECT_EQ(image.Pixels().pixel(1, 0), r.clear);
    }
}

// A 16-bit BMP: its 5- and 6-bit channels widened by repeating their top
// bits, so white stays white, with bit fields (5-6-5) and without (5-5-5).
TEST(Image, SixteenBitBmpChannelsAreWidenedToFullBytes) {
    const auto bmp = [](quint32 compression, const std::vector<quint16>& pixels, bool withMasks) {
        QByteArray b;
        const auto put = [&b](quint32 v, int bytes) {
            for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xFF));
        };
        const int width = int(pixels.size()), rowBytes = (width * 2 + 3) / 4 * 4;
        const quint32 offset = 14 + 40 + (withMasks ? 12 : 0);
        b.append("BM");
        put(offset + quint32(rowBytes), 4);
        put(0, 4);
        put(offset, 4);
        put(40, 4); put(quint32(width), 4); put(1, 4); put(1, 2); put(16, 2); put(compression, 4);
        put(quint32(rowBytes), 4); put(2835, 4); put(2835, 4); put(0, 4); put(0, 4);
        if (withMasks) { put(0xF800, 4); put(0x07E0, 4); put(0x001F, 4); }
        for (const quint16 p : pixels) put(p, 2);
        while (b.size() < qsizetype(offset) + rowBytes) b.append('\0');
        return b;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<QRgb> expected;
    } files[] = {
        {"5-6-5", bmp(3, {0xFFFF, 0x0000, 0x8410, 0xF800, 0x07E0}, true),
         {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(132, 130, 132), qRgb(255, 0, 0), qRgb(0, 255, 0)}},
        {"5-5-5", bmp(0, {0x7FFF, 0x0000, 0x4210, 0x001F}, false),
         {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(132, 132, 132), qRgb(0, 0, 255)}},
    };
    TempTree tree;
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Image image;
        ASSERT_TRUE(image.Load(Page(tree.MakeFile("p.bmp", f.bytes))));
        ASSERT_EQ(image.Width(), int(f.expected.size()));
        for (int x = 0; x < image.Width(); ++x)
            EXPECT_EQ(image.Pixels().pixel(x, 0), f.expected[std::size_t(x)]) << x;
    }
}

TEST(Image, AnAnimationShowsItsFirstFrame) {
    // 1x1 GIF, palette red and black: a red frame, then a black one.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                         "\xff\x00\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4c\x01\x00;",
                         48);
    TempTree tree;
    Image image;
    ASSERT_TRUE(image.Load(Page(tree.MakeFile("anim.gif", gif))));
    EXPECT_EQ(image.Pixels().pixel(0, 0), 0xFFFF0000u);
}

// JPEG files of every kind libjpeg-turbo writes: each decodes to the page's
// colour, whether the fast path takes it or hands it to Qt's reader (CMYK).
TEST(Image, EveryKindOfJpegDecodes) {
    struct Row {
        const char* name;
        int pixelFormat, subsampling, flags;
    };
    const Row rows[] = {
        {"baseline 4:2:0", TJPF_RGB, TJSAMP_420, 0},
        {"4:4:4", TJPF_RGB, TJSAMP_444, 0},
        {"greyscale", TJPF_GRAY, TJSAMP_GRAY, 0},
        {"progressive", TJPF_RGB, TJSAMP_420, TJFLAG_PROGRESSIVE},
        {"CMYK", TJPF_CMYK, TJSAMP_444, 0},
    };
    TempTree tree;
    const int w = 48, h = 32;
    for (const Row& row : rows) {
        const int channels = tjPixelSize[row.pixelFormat];
        // Mid grey in every model: RGB 128, grey 128, CMYK with only K at half,
        // stored inverted as Adobe's applications write CMYK files.
        std::vector<unsigned char> pixels(std::size_t(w * h * channels), 128);
        if (row.pixelFormat == TJPF_CMYK) {
            for (std::size_t i = 0; i < pixels.size(); i += 4)
                pixels[i] = pixels[i + 1] = pixels[i + 2] = 255, pixels[i + 3] = 128;
        }
        tjhandle tj = tjInitCompress();
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        ASSERT_EQ(tjCompress2(tj, pixels.data(), w, 0, h, row.pixelFormat, &jpeg, &size,
                              row.subsampling, 90, row.flags),
                  0)
            << row.name << ": " << tjGetErrorStr2(tj);
        QFile file(tree.Path(QString("%1.jpg").arg(row.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(jpeg), qint64(size));
        file.close();
        tjFree(jpeg);
        tjDestroy(tj);

        Image image;
        ASSERT_TRUE(image.Load(Page(file.fileName()))) << row.name;
        EXPECT_EQ(image.Size(), QSize(w, h)) << row.name;
        EXPECT_EQ(image.Pixels().format(), QImage::Format_RGB32) << row.name;
        const QColor c = image.Pixels().pixelColor(w / 2, h / 2);
        EXPECT_NEAR(c.red(), 128, 6) << row.name;
        EXPECT_NEAR(c.green(), 128, 6) << row.name;
        EXPECT_NEAR(c.blue(), 128, 6) << row.name;
    }
}

// A decode told to stop is no page, and no other reader tries the file
// again; the same files decode without the stop.
TEST(Image, AStoppedDecodeIsNoPage) {
    TempTree tree;
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::darkCyan);
    const QString jpeg = tree.Path("page.jpg"), png = tree.Path("page.png");
    ASSERT_TRUE(page.save(jpeg, "JPEG"));
    ASSERT_TRUE(page.save(png, "PNG"));
    const auto half = [](QSize size) { return size / 2; }; // the reduced decoders
    for (const bool stopped : {false, true}) {
        const std::atomic<bool> stop{stopped};
        const CancelScope scope(&stop);
        for (const QString& path : {jpeg, png}) {
            Image image;
            EXPECT_EQ(image.Load(Page(path), nullptr, half), !stopped) << path.toStdString() << stopped;
            EXPECT_EQ(image.IsValid(), !stopped) << path.toStdString();
        }
    }
}

TEST(Image, CreateIsBlack) {
    Image image;
    image.Create(3, 2);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Pixels().pixel(2, 1), 0xFF000000u);
}

} // namespace
