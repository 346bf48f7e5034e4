#include "render/Image.h"
#include "render/DecodeCancel.h"

#include "support/TempTree.h"

#include <QBuffer>
#include <QFile>

#include <turbojpeg.h>

#include <atomic>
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
        ASSERT_TRUE(image.Load(Page(path)));
        EXPECT_EQ(image.Pixels().format(), QImage::Format_RGB32);
        EXPECT_EQ(image.Pixels().pixel(0, 0), 0xFF000000u); // transparent: black
        EXPECT_EQ(image.Pixels().pixel(1, 1), 0xFFC86400u);
        const QColor half = image.Pixels().pixelColor(2, 2);
        EXPECT_NEAR(half.red(), 100, 2);
        EXPECT_NEAR(half.green(), 50, 2);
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
