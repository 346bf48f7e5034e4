#include "render/BufferPool.h"
#include "render/ImageSlots.h"
#include "render/JpegDecode.h"
#include "render/Scaling.h"

#include "imagelist/ImageList.h"

#include "support/PageBook.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The resident memory of this process, from the kernel's own count.
[[maybe_unused]] qint64 ResidentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// The buffers of one forward turn at an A4 scan's sizes: the decode at a
// reduced scale, then the page fitted to the window's width.
const QSize kDecode(1550, 2193), kFitted(1265, 1789);

QImage Touched(QImage image) {
    image.fill(Qt::gray); // resident, as a decode leaves it
    return image;
}

TEST(BufferPoolTurns, KeepsOnlyWhatTheNextTurnTakes) {
    BufferPool pool;
    {
        // A decode's block, the only one kept, is no home for a fitted page:
        // the page would hold the larger memory as long as it is shown.
        QImage decode = pool.Take(kDecode);
        const qint64 block = HeldBytesOf(decode);
        pool.Give(std::move(decode));
        const QImage fitted = pool.Take(kFitted);
        EXPECT_LT(HeldBytesOf(fitted), block);
        EXPECT_EQ(pool.KeptCount(), 1) << "the decode's block waits for the next decode";
    }
    QImage shown = Touched(pool.Take(kFitted)); // the page on screen before the first turn
    qint64 decodeBlock = 0, fittedBlock = HeldBytesOf(shown);
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        QImage decode = Touched(pool.Take(kDecode));
        decodeBlock = HeldBytesOf(decode);
        QImage fitted = Touched(pool.Take(kFitted));
        // A fitted page never sits in a decode's larger block.
        EXPECT_NE(fitted.constBits(), decode.constBits());
        EXPECT_LT(HeldBytesOf(fitted), decodeBlock);
        pool.Give(std::move(decode)); // the page is fitted: its decode goes back
        pool.Give(std::move(shown));  // the page left behind
        shown = std::move(fitted);
        // The next turn takes one decode and one fitted page: no more is kept.
        EXPECT_LE(pool.KeptCount(), 2);
        EXPECT_LE(pool.KeptBytes(), decodeBlock + fittedBlock);
    }
    // More pages of one size than a turn takes: one is kept.
    for (int k = 0; k < 3; ++k) pool.Give(Touched(QImage(kFitted, QImage::Format_RGB32)));
    EXPECT_LE(pool.KeptCount(), 2);
    EXPECT_LE(pool.KeptBytes(), decodeBlock + fittedBlock);
    // A size no turn asks for is let go at once.
    const int kept = pool.KeptCount();
    pool.Give(Touched(QImage(QSize(700, 3000), QImage::Format_RGB32)));
    EXPECT_EQ(pool.KeptCount(), kept);
    // What is kept serves the next turn without fresh memory.
    const QImage decode = pool.Take(kDecode);
    EXPECT_FALSE(decode.isNull());
    EXPECT_LE(pool.KeptBytes(), fittedBlock);
}

// An idle trim lets every kept buffer go, and the system gets the memory
// back: from the huge-page blocks and from the allocator's heap alike.
TEST(BufferPoolTurns, ATrimGivesTheMemoryBack) {
    const struct {
        const char* name;
        QSize decode, fitted;
    } cases[] = {
        {"huge-page blocks", kDecode, kFitted},
        {"heap buffers", QSize(900, 1100), QSize(700, 900)}, // under a block's least
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BufferPool pool;
        QImage decode = Touched(pool.Take(c.decode));
        QImage fitted = Touched(pool.Take(c.fitted));
        pool.Give(std::move(decode));
        pool.Give(std::move(fitted));
        const qint64 kept = pool.KeptBytes();
        ASSERT_EQ(pool.KeptCount(), 2);
        ASSERT_GE(kept, qint64(c.decode.width()) * c.decode.height() * 4);
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
        const qint64 before = ResidentBytes();
#endif
        pool.Trim();
        EXPECT_EQ(pool.KeptCount(), 0);
        EXPECT_EQ(pool.KeptBytes(), 0);
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
        ASSERT_GT(before, 0);
        EXPECT_GT(before - ResidentBytes(), kept * 3 / 4) << "resident before: " << before;
#endif
    }
}

// A decode fitted row by row shows what the whole decode resized shows:
// every row in its place, the rows a cut file lacks black alike.
TEST(FittedJpegDecode, MatchesTheWholeDecodeResized) {
    QImage page(900, 1300, QImage::Format_RGB32);
    QPainter painter(&page);
    for (int y = 0; y < page.height(); ++y) painter.fillRect(0, y, 900, 1, QColor::fromHsv((y * 7) % 360, 200, 50 + y % 200));
    for (int x = 0; x < page.width(); x += 37) painter.fillRect(x, 0, 9, 1300, Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(page.save(&buffer, "JPEG", 95));
    const struct {
        QSize fitted;
        double keep; // of the file's bytes
    } cases[] = {
        {{800, 1155}, 1},  // shrunk a little: decoded whole
        {{300, 433}, 1},   // at a DCT scale of 3/8, then shrunk
        {{337, 1200}, 1},  // down by unlike ratios each way
        {{450, 650}, 1},   // the DCT scale's own height
        {{300, 433}, 0.6}, // cut short
    };
    // Nearest picks the very rows; linear blends them a rounding apart.
    for (const auto& [interpolation, most] : {std::pair{kNearestResize, 0}, std::pair{kLinearResize, 1}})
        for (const auto& c : cases) {
            SCOPED_TRACE(interpolation);
            SCOPED_TRACE(c.fitted.width());
            SCOPED_TRACE(c.keep);
            const QByteArray data = bytes.left(qsizetype(bytes.size() * c.keep));
            const QSize whole = JpegScaledSize(page.size(), c.fitted);
            Image expected;
            expected.Pixels() = QImage(whole, QImage::Format_RGB32);
            ASSERT_TRUE(DecodeJpeg(data, expected.Pixels()));
            if (expected.Size() != c.fitted)
                ResizeSlotImage(expected, c.fitted.width(), c.fitted.height(), interpolation, nullptr);
            ASSERT_EQ(expected.Size(), c.fitted);
            QImage fitted(c.fitted, QImage::Format_RGB32);
            ASSERT_TRUE(DecodeJpegFitted(data, whole, fitted, interpolation));
            int worst = 0;
            for (int y = 0; y < fitted.height(); ++y)
                for (int x = 0; x < fitted.width(); ++x) {
                    const QRgb a = fitted.pixel(x, y), b = expected.Pixels().pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            EXPECT_LE(worst, most);
        }
    QImage larger(1000, 1400, QImage::Format_RGB32);
    EXPECT_FALSE(DecodeJpegFitted(bytes, page.size(), larger, kLinearResize)) << "never enlarged";
    QImage smaller(300, 433, QImage::Format_RGB32);
    EXPECT_FALSE(DecodeJpegFitted(bytes, page.size(), smaller, 2)) << "a cubic resize is the resampler's alone";
}

// Pages of 900x600 fitted to a window 200 wide: decoded at a quarter
// (225x150, a JPEG's DCT scale or a PNG's whole factor) and shown at 200x133.
class HeldMemoryTest : public PageBook, public ::testing::WithParamInterface<const char*> {
protected:
    ImageList list;
    ImageSlots slots;
    LoadParams params;
    static constexpr qint64 kShown = qint64(200) * 133 * 4;
    static constexpr qint64 kDecoded = qint64(225) * 150 * 4;

    void List(int pages) {
        QStringList paths;
        for (int i = 0; i < pages; ++i)
            paths << tree.MakeImage(QString("book/p%1.%2").arg(i + 10).arg(GetParam()), 900, 600, ColourOf(i),
                                    GetParam() == std::string("jpg") ? "JPEG" : "PNG");
        list.SetPaths(paths);
        params.fit.fitWidth = true;
        params.fit.clientWidth = 200;
        params.fit.clientHeight = 100;
    }
    // Reloads and takes the worker's pages in until nothing is left to do.
    // Each paint tells the slots where the window stands, as the viewer's do.
    void Settle(int offset) {
        slots.WantShown(offset, params.fit.clientHeight);
        for (int k = 0; k < 12 && (slots.NeedsReload() || slots.PrefetchBusy()); ++k) {
            if (slots.NeedsReload()) slots.ReloadSlots(list, params, offset, true);
            slots.CollectPrefetch(list, true);
            slots.WantShown(offset, params.fit.clientHeight);
        }
        ASSERT_TRUE(slots.Settled());
    }
    // The pixels the slots show as pages (not stand-ins), in bytes.
    qint64 ShownBytes() const {
        qint64 bytes = 0;
        for (const ImageSlot* slot : {&slots.Previous(), &slots.Current(), &slots.Next(), &slots.Ahead()})
            if (!slot->IsEmpty() && !slot->IsPreview()) bytes += qint64(slot->Width()) * slot->Height() * 4;
        return bytes;
    }
};

// Read through page by page: once each turn settles, the slots hold the
// pages they show and nothing of the decodes behind them, the pool what the
// next turn takes; an idle trim leaves the pool empty and the pages shown.
TEST_P(HeldMemoryTest, AReadThroughHoldsWhatItShows) {
    const int pages = 8;
    List(pages);
    for (int index = 0; index < pages; ++index) {
        SCOPED_TRACE(index);
        list.SetCurrentIndex(index);
        slots.IndexMoved();
        Settle(0);
        ASSERT_FALSE(slots.Current().IsPreview());
        EXPECT_EQ(slots.Current().ShownSize(), QSize(200, 133));
        EXPECT_EQ(slots.HeldBytes(), ShownBytes());
        EXPECT_LE(slots.HeldBytes(), 4 * kShown); // the page above, this one, and two ahead
        // A JPEG comes fitted out of its decode: no decode buffer at all.
        EXPECT_LE(slots.KeptBytes(), (GetParam() == std::string("jpg") ? 0 : kDecoded) + kShown);
    }
    const qint64 held = slots.HeldBytes();
    slots.TrimPool();
    EXPECT_EQ(slots.KeptBytes(), 0);
    EXPECT_EQ(slots.HeldBytes(), held);
}

// The page above is held while one window up shows it; further up it keeps
// its size alone, its pixels let go, and once back in reach it is decoded
// again on the worker, never on the window's thread.
TEST_P(HeldMemoryTest, ThePageAboveIsHeldWithinAStepBack) {
    List(4);
    list.SetCurrentIndex(1);
    Settle(0);
    const int hereDecodes = slots.HereDecodeCount();
    const struct {
        int offset;
        bool held;
    } rows[] = {
        {0, true},     // the page's top at the window's
        {-50, true},   // a window up shows the page above
        {-120, false}, // a window up shows only this page
        {-40, true},   // back within reach: decoded again
        {-99, true},
        {-100, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.offset);
        Settle(row.offset);
        const ImageSlot& above = slots.Previous();
        ASSERT_FALSE(above.IsEmpty());
        EXPECT_EQ(above.ShownSize(), QSize(200, 133)) << "its place in the strip stands";
        EXPECT_EQ(!above.IsPreview(), row.held);
        EXPECT_EQ(ImageSlots::PreviousInReach(row.offset, params.fit), row.held);
        EXPECT_EQ(slots.HeldBytes(), ShownBytes() + (row.held ? 0 : SlotBytes(above)));
        EXPECT_LE(SlotBytes(above), row.held ? kShown : 4); // a tone's pixel
        // Its size alone, out of view, is no page shown as a stand-in.
        EXPECT_FALSE(slots.ShowsPreview());
    }
    EXPECT_EQ(slots.HereDecodeCount(), hereDecodes);
}

INSTANTIATE_TEST_SUITE_P(Formats, HeldMemoryTest, ::testing::Values("png", "jpg"));

} // namespace
