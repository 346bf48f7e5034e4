#include "render/Image.h"

#include "support/TempTree.h"

#include <jxl/encode.h>

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A page the encoder tools make from a PNG: red above, blue below.
QByteArray MadeBy(TempTree& tree, const QString& tool, const QStringList& args, const QString& out) {
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(qRgb(220, 0, 0));
    for (int y = 24; y < 48; ++y) std::fill_n(reinterpret_cast<QRgb*>(page.scanLine(y)), 64, qRgb(0, 0, 220));
    const QString in = tree.Path("in.png");
    EXPECT_TRUE(page.save(in));
    QProcess process;
    process.start(tool, QStringList(args).replaceInStrings("IN", in).replaceInStrings("OUT", tree.Path(out)));
    EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
    QFile file(tree.Path(out));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Sets a big-endian 32-bit value after the first place marker sits.
void Claim(QByteArray& bytes, const QByteArray& marker, int offset, quint32 value) {
    const qsizetype at = bytes.indexOf(marker);
    ASSERT_GT(at, 0) << marker.constData();
    for (int i = 0; i < 4; ++i) bytes[at + offset + i] = char(value >> (8 * (3 - i)));
}

// Each format decoded whole, by its content whatever its name; cut short it
// drops out; a header that claims too much is refused before decoding.
TEST(ModernFormats, EachDecodesAndEachBadFileDropsOut) {
    const struct {
        const char* name;
        const char* tool;
        QStringList args;
        const char* out;
        bool cutShowsWhatItHolds; // as a cut PNG does, through Qt's reader
    } formats[] = {
        {"WebP", "cwebp", {"-quiet", "IN", "-o", "OUT"}, "p.webp", true},
        {"AVIF", "avifenc", {"-s", "10", "IN", "OUT"}, "p.avif", false},
        {"JPEG XL", "cjxl", {"IN", "OUT", "--quiet"}, "p.jxl", false},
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
        ASSERT_TRUE(image.Load(tree.MakeFile("named.png", bytes))) << f.name;
        EXPECT_EQ(image.Pixels().size(), QSize(64, 48)) << f.name;
        EXPECT_EQ(image.Pixels().format(), QImage::Format_RGB32) << f.name;
        EXPECT_TRUE(Near(image.Pixels().pixel(10, 5), qRgb(220, 0, 0))) << f.name;
        EXPECT_TRUE(Near(image.Pixels().pixel(50, 40), qRgb(0, 0, 220))) << f.name;
        for (qsizetype keep : {qsizetype(0), qsizetype(12), bytes.size() / 2}) {
            Image cut;
            const bool shown = cut.Load(tree.MakeFile("cut.png", bytes.left(keep)));
            EXPECT_EQ(shown, cut.IsValid()) << f.name << " " << keep;
            if (shown) {
                EXPECT_EQ(cut.Pixels().size(), QSize(64, 48)) << f.name << " " << keep;
            }
            if (!f.cutShowsWhatItHolds || keep <= 12) {
                EXPECT_FALSE(shown) << f.name << " " << keep;
            }
        }
    }
}

TEST(ModernFormats, AHeaderThatClaimsTooMuchIsRefused) {
    TempTree tree;
    // AVIF's size box. (WebP cannot claim more than 16383 x 16383, within
    // the budget; Qt's reader decides its size from the header.)
    QByteArray avif = MadeBy(tree, "avifenc", {"-s", "10", "IN", "OUT"}, "p.avif");
    ASSERT_FALSE(avif.isEmpty());
    Claim(avif, "ispe", 8, 60000);
    Claim(avif, "ispe", 12, 60000);
    Image image;
    EXPECT_FALSE(image.Load(tree.MakeFile("huge.png", avif)));
    EXPECT_FALSE(image.IsValid());
}

// A JPEG XL page 6 wide and 4 high stored with a quarter turn: it shows 4
// wide and 6 high.
TEST(ModernFormats, AJpegXlPageShowsTurnedAsItSays) {
    std::unique_ptr<JxlEncoder, void (*)(JxlEncoder*)> encoder(JxlEncoderCreate(nullptr), JxlEncoderDestroy);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = 6;
    info.ysize = 4;
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.uses_original_profile = JXL_TRUE;
    info.orientation = JXL_ORIENT_ROTATE_90_CW;
    ASSERT_EQ(JxlEncoderSetBasicInfo(encoder.get(), &info), JXL_ENC_SUCCESS);
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    ASSERT_EQ(JxlEncoderSetColorEncoding(encoder.get(), &colour), JXL_ENC_SUCCESS);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<uint8_t> pixels(6 * 4 * 3, 200);
    ASSERT_EQ(JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size()), JXL_ENC_SUCCESS);
    JxlEncoderCloseInput(encoder.get());
    QByteArray out(4096, 0);
    uint8_t* next = reinterpret_cast<uint8_t*>(out.data());
    std::size_t left = std::size_t(out.size());
    ASSERT_EQ(JxlEncoderProcessOutput(encoder.get(), &next, &left), JXL_ENC_SUCCESS);
    out.resize(out.size() - qsizetype(left));
    TempTree tree;
    Image image;
    ASSERT_TRUE(image.Load(tree.MakeFile("turned.jxl", out)));
    EXPECT_EQ(image.Pixels().size(), QSize(4, 6));
    EXPECT_TRUE(Near(image.Pixels().pixel(3, 5), qRgb(200, 200, 200)));
}

} // namespace
