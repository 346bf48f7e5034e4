#include "render/Image.h"
#include "render/ModernDecode.h"

#include "support/RunApart.h"
#include "support/TempTree.h"

#include <jxl/encode.h>

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The pages the encoder tools make from PNGs: the first red above and blue
// below, with a transparent band on the right; the second all green.
QByteArray MadeBy(TempTree& tree, const QString& tool, const QStringList& args, const QString& out) {
    QImage page(64, 48, QImage::Format_ARGB32);
    page.fill(qRgb(220, 0, 0));
    for (int y = 0; y < 48; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        if (y >= 24) std::fill_n(row, 64, qRgb(0, 0, 220));
        std::fill_n(row + 56, 8, qRgba(0, 200, 0, 0));
    }
    const QString in = tree.Path("in.png"), second = tree.Path("second.png");
    EXPECT_TRUE(page.save(in));
    page.fill(qRgb(0, 200, 0));
    EXPECT_TRUE(page.save(second));
    // Not QProcess: its fork leaves the thread sanitizer blind to this
    // thread's locks, and the picture thread's pool is first made after.
    const QString program = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(program.isEmpty()) << tool.toStdString();
    EXPECT_EQ(RunApart(program, QStringList(args)
                                    .replaceInStrings("IN2", second)
                                    .replaceInStrings("IN", in)
                                    .replaceInStrings("OUT", tree.Path(out))),
              0)
        << tool.toStdString();
    QFile file(tree.Path(out));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// What both encoders below start from: 8-bit RGB kept as it is given.
JxlBasicInfo LosslessRgbInfo(uint32_t width, uint32_t height) {
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = width;
    info.ysize = height;
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.uses_original_profile = JXL_TRUE;
    return info;
}

// A lossless grey JPEG XL by the library's encoder, a frame per grey level
// (more than one makes an animation).
QByteArray EncodeJxl(uint32_t width, uint32_t height, JxlOrientation orientation, std::vector<uint8_t> greys) {
    std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> encoder(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
    JxlBasicInfo info = LosslessRgbInfo(width, height);
    info.orientation = orientation;
    info.have_animation = greys.size() > 1;
    info.animation.tps_numerator = 10;
    info.animation.tps_denominator = 1;
    EXPECT_EQ(JxlEncoderSetBasicInfo(encoder.get(), &info), JXL_ENC_SUCCESS);
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    EXPECT_EQ(JxlEncoderSetColorEncoding(encoder.get(), &colour), JXL_ENC_SUCCESS);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (const uint8_t grey : greys) {
        if (info.have_animation) {
            JxlFrameHeader header;
            JxlEncoderInitFrameHeader(&header);
            header.duration = 1;
            EXPECT_EQ(JxlEncoderSetFrameHeader(settings, &header), JXL_ENC_SUCCESS);
        }
        std::vector<uint8_t> pixels(std::size_t(width) * height * 3, grey);
        EXPECT_EQ(JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size()), JXL_ENC_SUCCESS);
    }
    JxlEncoderCloseInput(encoder.get());
    QByteArray out(4096, 0);
    uint8_t* next = reinterpret_cast<uint8_t*>(out.data());
    std::size_t left = std::size_t(out.size());
    EXPECT_EQ(JxlEncoderProcessOutput(encoder.get(), &next, &left), JXL_ENC_SUCCESS);
    out.resize(out.size() - qsizetype(left));
    return out;
}

// Sets a big-endian 32-bit value after the first place marker sits.
void Claim(QByteArray& bytes, const QByteArray& marker, int offset, quint32 value) {
    const qsizetype at = bytes.indexOf(marker);
    ASSERT_GT(at, 0) << marker.constData();
    for (int i = 0; i < 4; ++i) bytes[at + offset + i] = char(value >> (8 * (3 - i)));
}

// Each format decoded whole, by its content whatever its name, transparency
// on black, an animation's first frame; cut short it drops out.
TEST(ModernFormats, EachDecodesAndEachBadFileDropsOut) {
    const struct {
        const char* name;
        const char* tool;
        QStringList args;
        const char* out;
    } formats[] = {
        {"WebP", "cwebp", {"-quiet", "-exact", "IN", "-o", "OUT"}, "p.webp"},
        {"WebP animation", "img2webp", {"-o", "OUT", "IN", "IN2"}, "p.webp"},
        {"AVIF", "avifenc", {"-s", "10", "IN", "OUT"}, "p.avif"},
        {"AVIF sequence", "avifenc", {"-s", "10", "IN", "IN2", "OUT"}, "p.avif"},
        {"JPEG XL", "cjxl", {"IN", "OUT", "--quiet"}, "p.jxl"},
    };
    for (const auto& f : formats) {
        if (QStandardPaths::findExecutable(f.tool).isEmpty()) {
            ADD_FAILURE() << f.tool << " is missing: scripts/install-deps.sh installs it";
            continue;
        }
        TempTree tree;
        const QByteArray bytes = MadeBy(tree, f.tool, f.args, f.out);
        ASSERT_FALSE(bytes.isEmpty()) << f.name;
        Image image;
        // Named .png: the content decides.
        ASSERT_TRUE(image.Load(Page(tree.MakeFile("named.png", bytes)))) << f.name;
        EXPECT_EQ(image.Pixels().size(), QSize(64, 48)) << f.name;
        EXPECT_EQ(image.Pixels().format(), QImage::Format_RGB32) << f.name;
        EXPECT_TRUE(Near(image.Pixels().pixel(10, 5), qRgb(220, 0, 0))) << f.name;
        EXPECT_TRUE(Near(image.Pixels().pixel(40, 40), qRgb(0, 0, 220))) << f.name;
        EXPECT_TRUE(Near(image.Pixels().pixel(60, 10), qRgb(0, 0, 0))) << f.name;
        for (qsizetype keep : {qsizetype(0), qsizetype(12), bytes.size() / 2, bytes.size() - 1}) {
            Image cut;
            EXPECT_FALSE(cut.Load(Page(tree.MakeFile("cut.png", bytes.left(keep))))) << f.name << " " << keep;
            EXPECT_FALSE(cut.IsValid()) << f.name << " " << keep;
        }
    }
}

// What the decoders hold beside the result, told with the size before they
// decode: AVIF's planes by depth and chroma, with alpha.
TEST(ModernFormats, TheDecoderTellsItsWorkingMemoryWithTheSize) {
    const struct {
        QStringList args;
        double working;
    } cases[] = {
        {{"-s", "10", "-d", "8", "-y", "420", "IN", "OUT"}, 1.5 + 1},
        {{"-s", "10", "-d", "10", "-y", "444", "IN", "OUT"}, (3 + 1) * 2},
    };
    for (const auto& c : cases) {
        TempTree tree;
        const QByteArray avif = MadeBy(tree, "avifenc", c.args, "p.avif");
        QSize told;
        double working = -1;
        PageNotes notes;
        EXPECT_FALSE(DecodeAvif(
            avif,
            [&](QSize size, double bytes) -> QImage* {
                told = size;
                working = bytes;
                return nullptr; // refused: nothing is decoded
            },
            notes));
        EXPECT_EQ(told, QSize(64, 48)) << c.args.join(' ').toStdString();
        EXPECT_DOUBLE_EQ(working, c.working) << c.args.join(' ').toStdString();
    }
    // A claim that fits at 4 bytes a pixel but not with the planes: refused
    // before the 1 GB result is taken.
    TempTree tree;
    QByteArray avif = MadeBy(tree, "avifenc", {"-s", "10", "IN", "OUT"}, "p.avif");
    Claim(avif, "ispe", 8, 16000);
    Claim(avif, "ispe", 12, 16000);
    ASSERT_TRUE(FitsBudget(QSize(16000, 16000)));
    QSize offered;
    PageNotes notes;
    DecodeAvif(
        avif,
        [&](QSize size, double bytes) -> QImage* {
            if (FitsBudget(size, 4 + bytes)) offered = size;
            return nullptr;
        },
        notes);
    EXPECT_FALSE(offered.isValid());
}

// A JPEG XL animation, made by the library's encoder: its first frame.
TEST(ModernFormats, AJpegXlAnimationShowsItsFirstFrame) {
    TempTree tree;
    Image image;
    ASSERT_TRUE(
        image.Load(Page(tree.MakeFile("moving.jxl", EncodeJxl(6, 4, JXL_ORIENT_IDENTITY, {200, 30})))));
    EXPECT_EQ(image.Pixels().size(), QSize(6, 4));
    EXPECT_TRUE(Near(image.Pixels().pixel(2, 2), qRgb(200, 200, 200)));
}

TEST(ModernFormats, AHeaderThatClaimsTooMuchIsRefused) {
    TempTree tree;
    // AVIF's size box. (WebP cannot claim more than 16383 x 16383, within
    // the budget.)
    QByteArray avif = MadeBy(tree, "avifenc", {"-s", "10", "IN", "OUT"}, "p.avif");
    ASSERT_FALSE(avif.isEmpty());
    Claim(avif, "ispe", 8, 60000);
    Claim(avif, "ispe", 12, 60000);
    Image image;
    EXPECT_FALSE(image.Load(Page(tree.MakeFile("huge.png", avif))));
    EXPECT_FALSE(image.IsValid());
}

// A JPEG XL page 6 wide and 4 high stored with a quarter turn: it shows 4
// wide and 6 high.
TEST(ModernFormats, AJpegXlPageShowsTurnedAsItSays) {
    TempTree tree;
    Image image;
    ASSERT_TRUE(
        image.Load(Page(tree.MakeFile("turned.jxl", EncodeJxl(6, 4, JXL_ORIENT_ROTATE_90_CW, {200})))));
    EXPECT_EQ(image.Pixels().size(), QSize(4, 6));
    EXPECT_TRUE(Near(image.Pixels().pixel(3, 5), qRgb(200, 200, 200)));
}


// A lossless JPEG XL of a pattern no two rows of which are alike, with or
// without alpha, by the library's encoder.
QByteArray EncodePatternJxl(uint32_t width, uint32_t height, bool alpha,
                            const std::function<QRgb(int, int)>& at) {
    std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> encoder(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
    JxlBasicInfo info = LosslessRgbInfo(width, height);
    if (alpha) {
        info.alpha_bits = 8;
        info.num_extra_channels = 1;
    }
    EXPECT_EQ(JxlEncoderSetBasicInfo(encoder.get(), &info), JXL_ENC_SUCCESS);
    if (alpha) {
        JxlExtraChannelInfo channel;
        JxlEncoderInitExtraChannelInfo(JXL_CHANNEL_ALPHA, &channel);
        channel.bits_per_sample = 8;
        EXPECT_EQ(JxlEncoderSetExtraChannelInfo(encoder.get(), 0, &channel), JXL_ENC_SUCCESS);
    }
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    EXPECT_EQ(JxlEncoderSetColorEncoding(encoder.get(), &colour), JXL_ENC_SUCCESS);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 1);
    const uint32_t channels = alpha ? 4 : 3;
    const JxlPixelFormat format{channels, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<uint8_t> pixels;
    pixels.reserve(std::size_t(width) * height * channels);
    for (int y = 0; y < int(height); ++y) {
        for (int x = 0; x < int(width); ++x) {
            const QRgb p = at(x, y);
            pixels.insert(pixels.end(), {uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))});
            if (alpha) pixels.push_back(uint8_t(qAlpha(p)));
        }
    }
    EXPECT_EQ(JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size()), JXL_ENC_SUCCESS);
    JxlEncoderCloseInput(encoder.get());
    QByteArray out;
    for (JxlEncoderStatus status = JXL_ENC_NEED_MORE_OUTPUT; status == JXL_ENC_NEED_MORE_OUTPUT;) {
        const qsizetype done = out.size();
        out.resize(done + (1 << 20));
        uint8_t* next = reinterpret_cast<uint8_t*>(out.data()) + done;
        std::size_t left = 1 << 20;
        status = JxlEncoderProcessOutput(encoder.get(), &next, &left);
        out.resize(out.size() - qsizetype(left));
        EXPECT_NE(status, JXL_ENC_ERROR);
    }
    return out;
}

// A JPEG XL page large enough to be decoded, and made RGB32, on several of
// the decoder's threads, band by band: every pixel as it was encoded, the
// colours over black where it is transparent, the last short band too.
TEST(ModernFormats, AJpegXlPageSpreadOverThreadsKeepsEveryPixel) {
    TempTree tree;
    const auto colour = [](int x, int y) {
        return qRgba(x & 0xff, y & 0xff, (x * 7 + y * 3) & 0xff, (x + 2 * y) & 0xff);
    };
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        const QSize size(700, 530); // bands of rows that do not divide it
        Image image;
        ASSERT_TRUE(image.Load(Page(tree.MakeFile(alpha ? "alpha.jxl" : "opaque.jxl",
                                                  EncodePatternJxl(700, 530, alpha, colour)))));
        ASSERT_EQ(image.Pixels().size(), size);
        ASSERT_EQ(image.Pixels().format(), QImage::Format_RGB32);
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.Pixels().constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const QRgb p = colour(x, y);
                const int a = alpha ? qAlpha(p) : 255;
                const auto over = [a](int c) { return (c * a + 127) / 255; };
                const QRgb expected = qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
                if (row[x] != expected && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << row[x] << " not "
                                  << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
