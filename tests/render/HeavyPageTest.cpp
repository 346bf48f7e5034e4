#include "render/ImageSlots.h"
#include "render/PagePreview.h"
#include "render/StripPainter.h"

#include "imagelist/ImageList.h"

#include "support/PageBook.h"
#include "support/PngMaker.h"

#include <QElapsedTimer>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// WrittenPng's colours as drawn: its left half red, its right half blue at
// half opacity over black; noise between an eighth and a quarter across.
const QColor kRed(200, 0, 0), kBlueOnBlack(0, 0, 100);
constexpr int kHeavySide = 2400;

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

// A window of 200 x 150 and a page far larger than it (kHeavySide square,
// 192 windows), flat enough to be written and read in a moment.
class HeavyPageTest : public PageBook {
protected:
    static constexpr QSize kClient{200, 150};
    ImageList list;
    LoadParams params;

    void SetUp() override {
        params.fit.clientWidth = kClient.width();
        params.fit.clientHeight = kClient.height();
    }
    QString Heavy(const QString& name = "book/p2.png") {
        return tree.MakeFile(name, WrittenPng(kHeavySide, kHeavySide, false));
    }
    QImage Paint(const ImageSlots& slots, int offset, int panX = 0) const {
        QImage canvas(kClient, QImage::Format_RGB32);
        QPainter painter(&canvas);
        PaintStrip(painter, kClient, slots,
                   PlaceStrip(kClient, SizesOf(slots), offset, panX, 0, params.fit.singleImage));
        return canvas;
    }
};

struct FitRow {
    const char* name;
    std::function<void(FitParams&)> set;
    QSize shown; // the heavy page's size in the strip
    int probeX;  // a window column the sharp page shows in colour
    QColor colour;
};

void PrintTo(const FitRow& row, std::ostream* out) {
    *out << row.name;
}

class HeavyPageFits : public HeavyPageTest, public testing::WithParamInterface<FitRow> {};

// Moved onto a heavy page not decoded yet, the window shows its preview at
// once, at its final size, where the page will stand: not the last frame
// with a new counter, and nothing decoded on the calling thread. Its decode
// then takes the preview's place.
TEST_P(HeavyPageFits, APageMovedOntoShowsItsPreviewUntilItArrives) {
    GetParam().set(params.fit);
    MakeBook({{100, 150}});
    list.SetPaths({PagePath(0), Heavy()});
    ImageSlots slots;
    slots.HoldPrefetch(true); // the first frame alone: the heavy page is not started
    slots.ReloadSlots(list, params, 0, true);
    ASSERT_FALSE(slots.Current().IsEmpty());
    ASSERT_EQ(slots.PrefetchCount(), 0);
    const int here = slots.HereDecodeCount();
    slots.HoldPrefetch(false);

    list.SetCurrentIndex(1);
    slots.IndexMoved();
    slots.ReloadSlots(list, params, 0, true);
    EXPECT_FALSE(slots.PagePending());
    ASSERT_TRUE(slots.Current().IsPreview());
    EXPECT_EQ(slots.Current().path, list.CurrentPath());
    EXPECT_EQ(slots.Current().ShownSize(), GetParam().shown);
    EXPECT_EQ(slots.HereDecodeCount(), here);
    EXPECT_EQ(slots.PrefetchCount(), 1) << "its decode is on the worker";
    // The tone, framed, fills the page's place; the page before is out of view.
    const QImage preview = Paint(slots, 0);
    EXPECT_EQ(QColor(preview.pixel(kClient.width() / 2, kClient.height() / 2)), QColor(48, 48, 48));
    EXPECT_EQ(PageAt(preview, kClient.width() / 2, kClient.height() / 2), -2) << "not the last frame";

    slots.CollectPrefetch(list, true);
    for (int i = 0; i < 5 && slots.NeedsReload(); ++i) {
        slots.ReloadSlots(list, params, 0, true);
        slots.KeepBands(0, kClient.height());
        slots.CollectPrefetch(list, true);
    }
    EXPECT_FALSE(slots.Current().IsPreview());
    EXPECT_EQ(slots.Current().ShownSize(), GetParam().shown);
    EXPECT_EQ(slots.HereDecodeCount(), here);
    const QColor seen(Paint(slots, 0).pixel(GetParam().probeX, kClient.height() / 2));
    EXPECT_TRUE(Near(seen, GetParam().colour)) << seen.name().toStdString();
    slots.WaitForPrefetch();
}

INSTANTIATE_TEST_SUITE_P(
    EveryFit, HeavyPageFits,
    // Shrunk to 150 x 150 the page stands at 25-175: its left half red. At
    // its own size the window shows columns 1100-1300: noise, then blue.
    testing::Values(FitRow{"window", [](FitParams& f) { f.fitScreen = true; }, {150, 150}, 50, kRed},
                    FitRow{"height", [](FitParams& f) { f.fitHeight = true; }, {150, 150}, 50, kRed},
                    FitRow{"single", [](FitParams& f) { f.fitScreen = f.singleImage = true; }, {150, 150}, 50,
                           kRed},
                    FitRow{"actual", [](FitParams&) {}, {kHeavySide, kHeavySide}, 150, kBlueOnBlack}),
    [](const testing::TestParamInfo<FitRow>& info) { return std::string(info.param.name); });

// A page no heavier than a few windows is not flashed as a tone: the last
// frame stays the few milliseconds it takes.
TEST_F(HeavyPageTest, ALightPageKeepsTheLastFrameUntilItArrives) {
    params.fit.fitScreen = true;
    MakeBook({{100, 150}, {400, 300}});
    list.SetPaths({PagePath(0), PagePath(1)});
    ImageSlots slots;
    slots.HoldPrefetch(true);
    slots.ReloadSlots(list, params, 0, true);
    slots.HoldPrefetch(false);
    list.SetCurrentIndex(1);
    slots.IndexMoved();
    slots.ReloadSlots(list, params, 0, true);
    EXPECT_TRUE(slots.PagePending());
    EXPECT_EQ(PageAt(Paint(slots, 0), kClient.width() / 2, kClient.height() / 2), 0);
    slots.WaitForPrefetch();
}

// At its own size, a page much taller and wider than the window is held as
// bands of what the window shows and a little beside, rows and columns:
// wherever the window stands (scrolled, panned sideways) it shows the
// page's pixels there, and what is held stays a few windows, never the page.
TEST_F(HeavyPageTest, AtItsOwnSizeAPageIsHeldAsBandsOfTheWindowAndBeside) {
    list.SetPaths({Heavy()});
    ImageSlots slots;
    slots.ReloadSlots(list, params, 0, true);
    const ImageSlot& page = slots.Current();
    ASSERT_TRUE(page.banded);
    ASSERT_EQ(page.ShownSize(), QSize(kHeavySide, kHeavySide));
    const qint64 windowBytes = qint64(kClient.width()) * kClient.height() * 4;
    const qint64 pageBytes = qint64(kHeavySide) * kHeavySide * 4;
    // The window's middle column stands at page column 1200 - panX: a pan
    // of 800 shows columns 300-500 (red), one of -800 columns 1900-2100 (blue).
    const struct {
        int offset, panX;
        QColor colour;
    } views[] = {
        {0, 800, kRed}, {-1200, 800, kRed}, {-1200, -800, kBlueOnBlack}, {-2250, -800, kBlueOnBlack}};
    for (const auto& view : views) {
        SCOPED_TRACE(testing::Message() << view.offset << ", " << view.panX);
        const BandRows rows = RowsNearWindow(view.offset, kHeavySide, kClient.height(), 0);
        const BandRows columns =
            RowsNearWindow(kClient.width() / 2 - kHeavySide / 2 + view.panX, kHeavySide, kClient.width(), 0);
        const auto held = [&] {
            for (const ImageSlots::Band& band : slots.Bands())
                if (band.rows.Holds(rows) && band.columns.Holds(columns)) return true;
            return false;
        };
        QElapsedTimer waited;
        waited.start();
        for (slots.KeepBands(view.offset, kClient.height(), view.panX); !held() && !waited.hasExpired(20000);
             slots.KeepBands(view.offset, kClient.height(), view.panX))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(held());
        const QImage canvas = Paint(slots, view.offset, view.panX);
        for (const QPoint at : {QPoint(5, 5), QPoint(100, 75), QPoint(194, 144)})
            EXPECT_TRUE(Near(QColor(canvas.pixel(at)), view.colour)) << at.x() << "," << at.y();
        for (const ImageSlots::Band& band : slots.Bands()) {
            EXPECT_LE(band.pixels.width(), 3 * kClient.width());
            EXPECT_EQ(band.pixels.width(), band.columns.rows);
        }
        EXPECT_LE(slots.HeldBytes(), 16 * windowBytes);
        EXPECT_LT(slots.HeldBytes(), pageBytes / 8);
    }
    EXPECT_EQ(slots.HereDecodeCount(), 1); // the coarse stand-in, read once
    slots.WaitForPrefetch();
}

} // namespace
