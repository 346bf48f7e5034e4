#include "render/Orientation.h"
#include "render/Image.h"
#include "render/JpegDecode.h"
#include "render/PageBands.h"
#include "render/PageNotes.h"
#include "render/PagePreview.h"

#include "book/Book.h"
#include "book/BookIndex.h"
#include "book/Page.h"
#include "common/Paths.h"

#include "support/JpegMaker.h"
#include "support/PngMaker.h"
#include "support/RunApart.h"
#include "support/TempTree.h"
#include "support/TiffMaker.h"

#include <png.h>

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A chart of 8x8 blocks, 5 across and 3 down, each of its own colour: no
// turn or mirror of it looks like another.
constexpr int kBlock = 8, kAcross = 5, kDown = 3;
QRgb BlockColour(int bx, int by) {
    return qRgb(40 + bx * 50, 40 + by * 90, 220 - bx * 30 - by * 40);
}
QImage Chart() {
    QImage chart(kAcross * kBlock, kDown * kBlock, QImage::Format_RGB32);
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            chart.setPixel(x, y, BlockColour(x / kBlock, y / kBlock));
    return chart;
}

// Where the shown pixel (x, y) of a page stored w x h comes from, as EXIF
// defines each orientation.
using Source = std::function<QPoint(int x, int y, int w, int h)>;
const Source kSources[9] = {
    nullptr,
    [](int x, int y, int, int) { return QPoint(x, y); },
    [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); },
    [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); },
    [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); },
    [](int x, int y, int, int) { return QPoint(y, x); },
    [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); },
    [](int x, int y, int w, int h) { return QPoint(w - 1 - y, h - 1 - x); },
    [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); },
};

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The shown picture against the chart turned as the orientation says,
// judged at the middle of each block (scale: stored pixels per shown one).
void ExpectTurnedChart(const QImage& shown, int orientation, double scale, int tolerance) {
    const QSize stored(kAcross * kBlock, kDown * kBlock);
    const QSize upright = orientation >= 5 ? stored.transposed() : stored;
    ASSERT_EQ(shown.size(), (QSizeF(upright) / scale).toSize()) << "orientation " << orientation;
    for (int by = 0; by < upright.height() / kBlock; ++by)
        for (int bx = 0; bx < upright.width() / kBlock; ++bx) {
            const int x = bx * kBlock + kBlock / 2, y = by * kBlock + kBlock / 2;
            const QPoint from = kSources[orientation](x, y, stored.width(), stored.height());
            const QRgb expected = BlockColour(from.x() / kBlock, from.y() / kBlock);
            const QRgb got = shown.pixel(int(x / scale), int(y / scale));
            EXPECT_LE(Distance(got, expected), tolerance)
                << "orientation " << orientation << ", block " << bx << "," << by;
        }
}

// The chart as a PNG with an eXIf chunk, by libpng.
QByteArray PngWithExif(const QImage& chart, const QByteArray& exif) {
    return RgbPng(chart, [&exif](png_structp png, png_infop info) {
        if (!exif.isEmpty())
            png_set_eXIf_1(png, info, png_uint_32(exif.size()),
                           reinterpret_cast<png_bytep>(const_cast<char*>(exif.constData())));
    });
}

// Each of the eight orientations, in JPEG's APP1 (in both byte orders) and
// PNG's eXIf: the page decodes upright whole, at a reduced scale, as the
// preview's 1/8 picture and as bands of its rows, and every size told is
// the upright one.
TEST(Orientation, EveryOrientationStandsUprightOnEveryPath) {
    TempTree tree;
    const QImage chart = Chart();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QSize upright = orientation >= 5 ? chart.size().transposed() : chart.size();
        const struct {
            const char* name;
            QByteArray bytes;
            double reducedScale; // what a half-size minimum decodes to
            bool preview;        // has a 1/8 picture
        } files[] = {
            {"little.jpg", WrittenJpeg(chart, {ExifWithOrientation(orientation, false), {}, 95}), 2,
             true},
            {"big.jpg", WrittenJpeg(chart, {ExifWithOrientation(orientation, true), {}, 95}), 2,
             true},
            {"page.png", PngWithExif(chart, ExifWithOrientation(orientation)), 2, false},
        };
        for (const auto& file : files) {
            SCOPED_TRACE(file.name);
            const bool jpeg = QByteArray(file.name).endsWith(".jpg");
            const int tolerance = jpeg ? 12 : 1;
            const Page page(
                tree.MakeFile(QString("%1-%2").arg(orientation).arg(file.name), file.bytes));
            Image image;
            QSize full;
            ASSERT_TRUE(image.Load(page, nullptr, {}, &full));
            EXPECT_EQ(full, upright);
            ExpectTurnedChart(image.Pixels(), orientation, 1, tolerance);
            // The fit asks for the upright page's half.
            QSize asked;
            const auto half = [&asked](QSize size) {
                asked = size;
                return size / 2;
            };
            ASSERT_TRUE(image.Load(page, nullptr, half, &full));
            EXPECT_EQ(asked, upright);
            EXPECT_EQ(full, upright);
            ExpectTurnedChart(image.Pixels(), orientation, file.reducedScale, tolerance + 4);
            if (jpeg) {
                // Scaled to the fit as it decodes: the fit is asked of the
                // upright page, and the scaled picture stands upright.
                const auto fitted = [&asked](QSize size) {
                    asked = size;
                    return Image::DecodeFit{size / 2, kLinearResize};
                };
                asked = {};
                ASSERT_TRUE(image.Load(page, nullptr, {}, &full, {}, fitted));
                EXPECT_EQ(asked, upright);
                EXPECT_EQ(full, upright);
                ExpectTurnedChart(image.Pixels(), orientation, 2, tolerance + 4);
            }
            if (file.preview) {
                // At 1/8 each block is one pixel.
                ExpectTurnedChart(PreviewPicture(page), orientation, 8, tolerance + 8);
            }
            ImageSlot slot;
            ASSERT_TRUE(MakePreview(slot, page, LoadParams(), {}, PreviewKind::SizeOnly));
            EXPECT_EQ(QSize(slot.DecodedWidth, slot.DecodedHeight), upright);
            // Bands of the upright page's rows, every row of it in turn, and
            // windows of their columns, off the blocks' edges.
            for (const BandRows columns : {BandRows{0, upright.width()}, BandRows{3, 18}})
                for (int top = 0; top < upright.height(); top += 8) {
                    const BandRows rows{top, std::min(8, upright.height() - top)};
                    const QImage band = DecodeBand(page, upright, upright, rows, columns, 1);
                    ASSERT_EQ(band.size(), QSize(columns.rows, rows.rows))
                        << "band at " << top << ", columns from " << columns.top;
                    for (int y = 0; y < rows.rows; ++y)
                        for (int x = columns.top; x < columns.Bottom(); ++x) {
                            if ((top + y) % kBlock != kBlock / 2 || x % kBlock != kBlock / 2)
                                continue;
                            const QPoint from =
                                kSources[orientation](x, top + y, chart.width(), chart.height());
                            EXPECT_LE(Distance(band.pixel(x - columns.top, y),
                                               BlockColour(from.x() / kBlock, from.y() / kBlock)),
                                      tolerance)
                                << "band at " << top << ", columns from " << columns.top
                                << ", pixel " << x << "," << y;
                        }
                }
        }
    }
}

// A rectangle of the upright page is read from the stored rectangle that
// holds every one of its pixels, and from no more: a window of a page
// stored turned holds what the window shows.
TEST(Orientation, AnUprightRectangleIsReadFromTheStoredOneThatHoldsIt) {
    const QSize stored(40, 24);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QSize upright = orientation >= 5 ? stored.transposed() : stored;
        for (const QRect rect :
             {QRect(QPoint(), upright), QRect(0, 3, upright.width(), 5), QRect(2, 1, 7, 3),
              QRect(upright.width() - 1, upright.height() - 1, 1, 1)}) {
            QRect holds;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    holds |= QRect(kSources[orientation](x, y, stored.width(), stored.height()),
                                   QSize(1, 1));
            EXPECT_EQ(StoredRect(stored, orientation, rect), holds)
                << "orientation " << orientation << ", " << rect.x() << "," << rect.y() << " "
                << rect.width() << "x" << rect.height();
        }
    }
}

// EXIF blocks that are cut, point outside themselves or loop say nothing:
// the page stands as stored.
TEST(Orientation, ABrokenExifBlockSaysNothing) {
    const QByteArray good = ExifWithOrientation(6);
    const auto with = [&good](int at, const QByteArray& bytes) {
        QByteArray changed = good;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    const struct {
        const char* name;
        QByteArray exif;
        int orientation;
    } rows[] = {
        {"whole", good, 6},
        {"with the APP1 name", QByteArray("Exif\0\0", 6) + good, 6},
        {"empty", QByteArray(), 1},
        {"cut in its entry", good.left(good.size() - 8), 1},
        {"cut in its header", good.left(6), 1},
        {"not TIFF", with(0, "XX"), 1},
        {"not 42", with(2, QByteArray("\x2b\x00", 2)), 1},
        {"directory past the end", with(4, QByteArray("\xff\xff\xff\x7f", 4)), 1},
        {"directory at a negative offset", with(4, QByteArray("\xff\xff\xff\xff", 4)), 1},
        {"more entries than bytes, none of them the orientation",
         with(8, QByteArray("\xff\xff\x13\x01", 4)), 1},
        {"another tag only", with(10, QByteArray("\x13\x01", 2)), 1},
        {"orientation 9", with(18, QByteArray("\x09\x00", 2)), 1},
        {"orientation 0", with(18, QByteArray("\x00\x00", 2)), 1},
        {"orientation as LONG", with(12, QByteArray("\x04\x00", 2)), 1},
        {"two values", with(14, QByteArray("\x02\x00\x00\x00", 4)), 1},
    };
    for (const auto& row : rows) EXPECT_EQ(ExifOrientation(row.exif), row.orientation) << row.name;
    // The loop: a next-directory link back at the first changes nothing.
    QByteArray loop = good;
    loop.replace(loop.size() - 4, 4, QByteArray("\x08\x00\x00\x00", 4));
    EXPECT_EQ(ExifOrientation(loop), 6);

    // In a JPEG: an APP1 whose block is cut decodes as stored; one whose
    // segment length runs past the file's end is not read past it.
    TempTree tree;
    const QImage chart = Chart();
    Image image;
    QSize full;
    ASSERT_TRUE(
        image.Load(Page(tree.MakeFile("cut.jpg", WrittenJpeg(chart, {good.left(14), {}, 95}))),
                   nullptr, {}, &full));
    EXPECT_EQ(full, chart.size());
    QByteArray runsPast = WrittenJpeg(chart, {good, {}, 95});
    const qsizetype app1 = runsPast.indexOf("Exif");
    ASSERT_GT(app1, 4);
    runsPast[app1 - 2] = char(0xff);
    runsPast[app1 - 1] = char(0xff);
    EXPECT_EQ(ReadJpegNotes(runsPast).orientation, 1);
    EXPECT_EQ(ReadJpegNotes(runsPast.left(app1 + 8)).orientation, 1);
}

// The other formats' own orientation: WebP's EXIF chunk (cwebp keeps a
// JPEG's), AVIF's turn and mirror, TIFF's tag (read by Qt's reader).
TEST(Orientation, WebpAvifAndTiffPagesStandUpright) {
    TempTree tree;
    const QImage chart = Chart();
    const QString jpeg =
        tree.MakeFile("in.jpg", WrittenJpeg(chart, {ExifWithOrientation(6), {}, 100}));
    const QString png = tree.Path("in.png");
    ASSERT_TRUE(chart.save(png));
    const struct {
        const char* tool;
        QStringList args;
        const char* extension;
        int orientation;
    } rows[] = {
        {"cwebp", {"-quiet", "-q", "100", "-metadata", "exif", jpeg, "-o", "OUT"}, "webp", 6},
        {"avifenc", {"-s", "10", "-l", "--irot", "1", png, "OUT"}, "avif", 8},
        {"avifenc", {"-s", "10", "-l", "--imir", "1", png, "OUT"}, "avif", 2},
        {"avifenc", {"-s", "10", "-l", "--irot", "3", "--imir", "0", png, "OUT"}, "avif", 7},
        {"convert", {png, "-orient", "right-top", "OUT"}, "tif", 6},
        {"convert", {png, "-orient", "left-bottom", "OUT"}, "tif", 8},
        {"convert", {png, "-orient", "bottom-left", "OUT"}, "tif", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        if (QStandardPaths::findExecutable(row.tool).isEmpty()) {
            ADD_FAILURE() << row.tool << " is missing: scripts/install-deps.sh installs it";
            continue;
        }
        const QString out = tree.Path(QString("out-%1.%2").arg(row.orientation).arg(row.extension));
        // Apart from the test's threads: see RunApart.
        ASSERT_EQ(RunApart(QStandardPaths::findExecutable(row.tool),
                           QStringList(row.args).replaceInStrings("OUT", out)),
                  0);
        Image image;
        QSize full;
        ASSERT_TRUE(image.Load(Page(out), nullptr, {}, &full));
        EXPECT_EQ(full, image.Size());
        ExpectTurnedChart(image.Pixels(), row.orientation, 1, 16);
    }
}

// Each page of a TIFF book stands as its own Orientation tag says, as a
// plain TIFF does: decoded upright, and its size told upright before it is
// decoded. The first page has no tag and stands as stored.
TEST(Orientation, EveryPageOfATiffBookStandsUpright) {
    ClearArchiveCache();
    TempTree tree;
    const QImage chart = Chart();
    std::vector<TiffImage> images{TiffImage{.picture = chart}};
    for (quint16 orientation = 1; orientation <= 8; ++orientation)
        images.push_back(TiffImage{.picture = chart, .orientation = orientation});
    const QString path = tree.Path("turned.tif");
    ASSERT_TRUE(MakeTiff(images).Save(path));
    for (int index = 0; index < int(images.size()); ++index) {
        const int orientation = std::max(1, int(images[std::size_t(index)].orientation));
        SCOPED_TRACE(orientation);
        const Page page =
            ResolvePage(path + PathSeparator() + NumberedPageName(index, int(images.size())));
        ASSERT_TRUE(page.book);
        const QSize upright = orientation >= 5 ? chart.size().transposed() : chart.size();
        Image image;
        QSize full;
        ASSERT_TRUE(image.Load(page, nullptr, {}, &full));
        EXPECT_EQ(full, upright);
        ExpectTurnedChart(image.Pixels(), orientation, 1, 0);
        ImageSlot slot;
        ASSERT_TRUE(MakePreview(slot, page, LoadParams(), {}, PreviewKind::SizeOnly));
        EXPECT_EQ(QSize(slot.DecodedWidth, slot.DecodedHeight), upright);
    }
    ClearArchiveCache();
}

} // namespace
