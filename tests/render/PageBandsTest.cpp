#include "render/ImageSlots.h"
#include "render/JpegDecode.h"
#include "render/PageBands.h"
#include "render/PngDecode.h"
#include "render/StripPainter.h"

#include "imagelist/ImageList.h"

#include "support/TempTree.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Each block of 20 rows has a colour of its own, far from its neighbours'.
constexpr int kBlock = 20;
QRgb BlockColour(int block) {
    return qRgb((block * 37) % 256, (block * 91 + 60) % 256, (block * 53 + 120) % 256);
}

QImage Blocks(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), width, BlockColour(y / kBlock));
    return image;
}

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes;
}

// Rows decoded from the middle of a file are the rows of the whole decode:
// a JPEG at full and reduced DCT scales, a PNG whole and reduced; a band
// past where a cut file ends is black.
TEST(PageRows, ABandHoldsTheRowsOfTheWholeDecode) {
    const QImage page = Blocks(64, 640);
    const QByteArray jpeg = Encoded(page, "JPEG", 95), png = Encoded(page, "PNG");
    for (const QSize whole : {QSize(64, 640), QSize(32, 320), QSize(8, 80)}) {
        SCOPED_TRACE(whole.width());
        QImage all(whole, QImage::Format_RGB32);
        ASSERT_TRUE(DecodeJpeg(jpeg, all));
        for (const int first : {0, 1, 37, whole.height() - 9}) {
            QImage band(whole.width(), 9, QImage::Format_RGB32);
            ASSERT_TRUE(DecodeJpegRows(jpeg, whole, first, band)) << first;
            int worst = 0;
            for (int y = 0; y < band.height(); ++y)
                for (int x = 0; x < band.width(); ++x)
                    worst = std::max(worst, Distance(band.pixel(x, y), all.pixel(x, first + y)));
            EXPECT_LE(worst, 2) << "from row " << first;
        }
        QImage tooLong(whole.width(), 10, QImage::Format_RGB32);
        EXPECT_FALSE(DecodeJpegRows(jpeg, whole, whole.height() - 9, tooLong));
    }
    for (const int factor : {1, 4}) {
        QImage all(64 / factor, 640 / factor, QImage::Format_RGB32);
        ASSERT_TRUE(DecodePngRows(png, 0, all, true));
        QImage band(64 / factor, 7, QImage::Format_RGB32);
        const int first = all.height() / 2 + 3;
        ASSERT_TRUE(DecodePngRows(png, first, band));
        EXPECT_EQ(band, all.copy(0, first, all.width(), 7)) << factor;
    }
    // A file cut in its first third: a band in the last third is black.
    QImage band(64, 10, QImage::Format_RGB32);
    ASSERT_TRUE(DecodeJpegRows(jpeg.left(jpeg.size() / 3), QSize(64, 640), 600, band));
    EXPECT_EQ(band.pixel(30, 5), qRgb(0, 0, 0));
    ASSERT_TRUE(DecodePngRows(png.left(png.size() / 3), 600, band));
    EXPECT_EQ(band.pixel(30, 5), qRgb(0, 0, 0));
}

// A window of the decode, rows and columns, holds the pixels the whole
// decode has there: a PNG whole and reduced, a JPEG at full and reduced DCT
// scales from a column that is no block's edge.
TEST(PageRows, AWindowHoldsThePixelsOfTheWholeDecode) {
    QImage page(640, 320, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, BlockColour(y / kBlock * 7 + x / kBlock));
    const QByteArray jpeg = Encoded(page, "JPEG", 95), png = Encoded(page, "PNG");
    const struct {
        bool jpeg;
        int factor; // of the page's size
        QPoint first;
        int tolerance;
    } cases[] = {{false, 1, {0, 0}, 0},  {false, 1, {333, 41}, 0}, {false, 4, {37, 11}, 0},
                 {true, 1, {333, 41}, 2}, {true, 2, {101, 7}, 2},  {true, 1, {0, 300}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.jpeg ? "JPEG" : "PNG") << " /" << c.factor << " at "
                                        << c.first.x() << "," << c.first.y());
        const QSize whole = page.size() / c.factor;
        QImage all(whole, QImage::Format_RGB32);
        ASSERT_TRUE(c.jpeg ? DecodeJpeg(jpeg, all) : DecodePngWindow(png, c.factor, {0, 0}, all, true));
        QImage window(60, 20, QImage::Format_RGB32);
        ASSERT_TRUE(c.jpeg ? DecodeJpegWindow(jpeg, whole, c.first, window)
                           : DecodePngWindow(png, c.factor, c.first, window));
        int worst = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                worst = std::max(worst,
                                 Distance(window.pixel(x, y), all.pixel(c.first.x() + x, c.first.y() + y)));
        EXPECT_LE(worst, c.tolerance);
    }
    // Past the right edge: refused, not read beside the buffer.
    QImage window(60, 20, QImage::Format_RGB32);
    EXPECT_FALSE(DecodePngWindow(png, 1, {600, 0}, window));
    EXPECT_FALSE(DecodeJpegWindow(jpeg, page.size(), {600, 0}, window));
}

// Taller than three windows, or wider than the window and larger than many
// windows (a poster at its own size); a header claiming two billion rows
// keeps the budget's reduced decode, and a page a little larger than a
// small window is held whole.
TEST(PageRows, WhichPagesAreHeldAsBands) {
    FitParams fit;
    fit.clientWidth = 1280;
    fit.clientHeight = 900;
    EXPECT_TRUE(HeldAsBands(QSize(1280, 96000), fit));
    EXPECT_FALSE(HeldAsBands(QSize(1280, 2700), fit));
    EXPECT_FALSE(HeldAsBands(QSize(1280, 2000000000), fit));
    EXPECT_TRUE(HeldAsBands(QSize(20000, 20000), fit)); // past the decode budget whole
    EXPECT_TRUE(HeldAsBands(QSize(40000, 2000), fit));
    EXPECT_FALSE(HeldAsBands(QSize(2000000000, 2000), fit));
    EXPECT_FALSE(HeldAsBands(QSize(2560, 1800), fit)); // four windows: held whole
    FitParams small = fit;
    small.clientWidth = 250;
    small.clientHeight = 800;
    EXPECT_FALSE(HeldAsBands(QSize(1200, 1600), small));
    fit.singleImage = true;
    EXPECT_FALSE(HeldAsBands(QSize(1280, 96000), fit));
    fit = {};
    EXPECT_FALSE(HeldAsBands(QSize(1280, 96000), fit)); // no window yet
}

TEST(PageRows, RowsNearTheWindowAreClippedToThePage) {
    EXPECT_EQ(RowsNearWindow(0, 1000, 100, 0).top, 0);
    EXPECT_EQ(RowsNearWindow(0, 1000, 100, 50).rows, 150);
    EXPECT_EQ(RowsNearWindow(-500, 1000, 100, 100).top, 400);
    EXPECT_EQ(RowsNearWindow(-500, 1000, 100, 100).rows, 300);
    EXPECT_EQ(RowsNearWindow(-950, 1000, 100, 100).Bottom(), 1000);
    EXPECT_EQ(RowsNearWindow(200, 1000, 100, 50).rows, 0); // below the window
    EXPECT_EQ(RowsNearWindow(-2000, 1000, 100, 50).rows, 0); // scrolled past
}

// A page the fit makes taller than three windows is held as a coarse
// stand-in and bands of its rows: at every offset the window shows the rows
// the page has there, sharp, once the band is in; bands far from the window
// are let go; what is held stays a fraction of the whole page.
TEST(PageBandsSlots, TheWindowShowsThePagesRowsAtEveryOffset) {
    const QImage page = Blocks(60, 3000);
    // Rows this near a block's edge are not judged: JPEG blurs across its
    // 8x8 blocks, the resampler across a row.
    const struct {
        const char* format;
        int tolerance, edge;
    } cases[] = {{"PNG", 3, 1}, {"JPEG", 24, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TempTree tree;
        const QString path = tree.Path(QStringLiteral("strip.%1").arg(c.format));
        ASSERT_TRUE(page.save(path, c.format, 95));
        ImageList list;
        list.SetPaths({path, tree.MakeImage("z.png", 60, 40)});
        LoadParams params;
        params.fit.fitWidth = true; // 120 x 6000 in a window 100 high
        const QSize client(120, 100);
        params.fit.clientWidth = client.width();
        params.fit.clientHeight = client.height();
        ImageSlots slots;
        slots.ReloadSlots(list, params, 0, true);
        ASSERT_TRUE(slots.Current().banded);
        EXPECT_FALSE(slots.Current().IsPreview()); // never decoded whole
        EXPECT_EQ(slots.Current().ShownSize(), QSize(120, 6000));
        EXPECT_LT(slots.Current().image.Height(), 600);

        for (const int offset : {0, -2510, -5900, -3000}) {
            SCOPED_TRACE(offset);
            const BandRows shown = RowsNearWindow(offset, 6000, client.height(), 0);
            const auto held = [&] {
                for (const ImageSlots::Band& band : slots.Bands())
                    if (band.rows.Holds(shown)) return true;
                return false;
            };
            QElapsedTimer waited;
            waited.start();
            for (slots.KeepBands(offset, client.height()); !held() && !waited.hasExpired(10000);
                 slots.KeepBands(offset, client.height()))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_TRUE(held());
            QImage canvas(client, QImage::Format_RGB32);
            QPainter painter(&canvas);
            PaintStrip(painter, client, slots, PlaceStrip(client, SizesOf(slots), offset, 0, 0, false));
            painter.end();
            for (int y = 0; y < client.height(); ++y) {
                const int sourceRow = (y - offset) / 2;
                const int inBlock = sourceRow % kBlock;
                if (inBlock < c.edge || inBlock >= kBlock - c.edge) continue;
                EXPECT_LE(Distance(canvas.pixel(60, y), BlockColour(sourceRow / kBlock)), c.tolerance)
                    << "window row " << y << ", page row " << y - offset;
            }
            // Only what is near the window is held.
            for (const ImageSlots::Band& band : slots.Bands())
                EXPECT_TRUE(RowsNearWindow(offset, 6000, client.height(), 2 * client.height()).Meets(band.rows))
                    << band.rows.top << " +" << band.rows.rows;
            EXPECT_LT(slots.HeldBytes(), qint64(120) * 6000 * 4 / 4);
        }
        EXPECT_LE(slots.BandDecodeCount(), 6);
        slots.WaitForPrefetch();
    }
}

// A fit that no longer makes the page tall holds it whole again; a band
// that cannot be decoded (the file replaced meanwhile) is not tried at
// every paint: the stand-in stays.
TEST(PageBandsSlots, AShortFitHoldsThePageWholeAndABrokenFileIsNotTriedAgain) {
    TempTree tree;
    const QString path = tree.Path("strip.jpg");
    ASSERT_TRUE(Blocks(60, 3000).save(path, "JPEG", 90));
    ImageList list;
    list.SetPaths({path});
    LoadParams params;
    params.fit.fitWidth = true;
    params.fit.clientWidth = 120;
    params.fit.clientHeight = 100;
    ImageSlots slots;
    slots.ReloadSlots(list, params, 0, true);
    ASSERT_TRUE(slots.Current().banded);

    QFile::remove(path);
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly)); // empty now
    QElapsedTimer waited;
    waited.start();
    slots.KeepBands(0, 100);
    EXPECT_EQ(slots.BandDecodeCount(), 1);
    while (ImageSlots::RunningWorkers() > 0 && !waited.hasExpired(10000))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 5; ++i) slots.KeepBands(0, 100);
    EXPECT_EQ(slots.BandDecodeCount(), 1);
    EXPECT_TRUE(slots.Bands().empty());

    ASSERT_TRUE(Blocks(60, 3000).save(path, "JPEG", 90));
    params.fit = {};
    params.fit.fitScreen = true; // 2 x 100: whole
    params.fit.clientWidth = 120;
    params.fit.clientHeight = 100;
    slots.Refit();
    slots.ReloadSlots(list, params, 0, true);
    slots.CollectPrefetch(list, true);
    slots.ReloadSlots(list, params, 0, true);
    EXPECT_FALSE(slots.Current().banded);
    EXPECT_EQ(slots.Current().ShownSize().height(), 100);
    slots.WaitForPrefetch();
}

} // namespace
