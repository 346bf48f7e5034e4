#include "render/ImageSlots.h"
#include "render/JpegDecode.h"

#include "imagelist/ImageList.h"
#include "support/PageBook.h"

namespace {

TEST(TearImage, RightHalfOnTopOddColumnLost) {
    Image image;
    image.Create(1001, 700);
    QImage& pixels = image.Pixels();
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1001; ++x) pixels.setPixel(x, y, qRgb(x & 0xFF, x >> 8, y & 0xFF));
    }
    ASSERT_TRUE(TearImage(image, nullptr));
    const QImage& torn = image.Pixels();
    ASSERT_EQ(torn.size(), QSize(500, 1400));
    EXPECT_EQ(torn.pixel(0, 0), qRgb(500 & 0xFF, 500 >> 8, 0)); // top: columns 500..999
    EXPECT_EQ(torn.pixel(499, 699), qRgb(999 & 0xFF, 999 >> 8, 699 & 0xFF));
    EXPECT_EQ(torn.pixel(0, 700), qRgb(0, 0, 0)); // bottom: columns 0..499
    EXPECT_EQ(torn.pixel(499, 1399), qRgb(499 & 0xFF, 499 >> 8, 699 & 0xFF));
    EXPECT_EQ(torn.pixel(123, 1000), qRgb(123, 0, 300 & 0xFF));
}

class SlotsTest : public PageBook {
protected:
    ImageList list;
    ImageSlots slots;
    LoadParams params;

    void List(int count, QSize size = {40, 30}) {
        MakeBook(std::vector<QSize>(std::size_t(count), size));
        QStringList paths;
        for (int i = 0; i < count; ++i) paths << PagePath(i);
        list.SetPaths(paths);
        params.fit.clientWidth = 800;
        params.fit.clientHeight = 600;
    }
    // The slots hand back what did not decode; the list's owner drops it.
    void Drop(const SlotsOutcome& outcome) {
        for (const DroppedEntries& dropped : outcome.dropped) list.RemoveAt(dropped);
    }
    void Reload() { Drop(slots.ReloadSlots(list, params, 0, false)); }
    int PageOf(const ImageSlot& slot) const {
        if (slot.IsEmpty()) return -1;
        for (int i = 0; i < 64; ++i) {
            if (slot.image.Pixels().pixelColor(0, 0) == ColourOf(i)) return i;
        }
        return -2;
    }
};

TEST_F(SlotsTest, EndsOfTheListLeaveASlotEmpty) {
    List(3);
    Reload();
    EXPECT_TRUE(slots.Previous().IsEmpty());
    EXPECT_EQ(PageOf(slots.Current()), 0);
    EXPECT_EQ(PageOf(slots.Next()), 1);
    EXPECT_FALSE(slots.NeedsReload());

    list.SetCurrentIndex(2);
    slots.DropSlots();
    Reload();
    EXPECT_EQ(PageOf(slots.Previous()), 1);
    EXPECT_EQ(PageOf(slots.Current()), 2);
    EXPECT_TRUE(slots.Next().IsEmpty());
}

TEST_F(SlotsTest, ShiftsReuseImagesWithoutDecoding) {
    List(5, {900, 30});
    params.tearIfWider = true;
    params.tearThreshold = 800; // every page is torn: the factor travels too
    list.SetCurrentIndex(1);
    Reload();
    EXPECT_EQ(slots.DecodeCount(), 3);

    list.SetCurrentIndex(2);
    slots.IndexMoved();
    Reload();
    EXPECT_EQ(slots.DecodeCount(), 4); // only the new next image
    EXPECT_EQ(PageOf(slots.Previous()), 1);
    EXPECT_EQ(slots.Previous().TearFactor, 2);
    EXPECT_EQ(slots.Previous().DecodedWidth, 900);
    EXPECT_EQ(PageOf(slots.Current()), 2);
    EXPECT_EQ(PageOf(slots.Next()), 3);

    list.SetCurrentIndex(1);
    slots.IndexMoved();
    Reload();
    EXPECT_EQ(slots.DecodeCount(), 5); // only the new previous image
    EXPECT_EQ(PageOf(slots.Next()), 2);
    EXPECT_EQ(slots.Next().DecodedWidth, 900);
    EXPECT_EQ(slots.Next().TearFactor, 2);
    EXPECT_EQ(slots.Next().Width(), 450);
    EXPECT_EQ(PageOf(slots.Current()), 1);
    EXPECT_EQ(PageOf(slots.Previous()), 0);
}

TEST_F(SlotsTest, UndecodableFilesVanishAndTheNextOneTakesTheirPlace) {
    List(6);
    for (int i : {2, 3, 4}) tree.MakeFile(QString("book/p%1.png").arg(i), "broken");
    Reload();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PathAt(1), tree.Path("book/p5.png"));
    EXPECT_EQ(PageOf(slots.Next()), 4);

    // A previous image that fails stays listed and leaves its slot empty.
    tree.MakeFile("book/p1.png", "broken");
    list.SetCurrentIndex(1);
    slots.DropSlots();
    Reload();
    EXPECT_TRUE(slots.Previous().IsEmpty());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(PageOf(slots.Current()), 4);
}

TEST_F(SlotsTest, EveryFileFailingEmptiesTheList) {
    List(2);
    tree.MakeFile("book/p1.png", "");
    tree.MakeFile("book/p2.png", "");
    Reload();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(slots.Current().IsEmpty());
    EXPECT_TRUE(slots.Next().IsEmpty());
}

struct TearCase {
    bool ifWider, always;
    int threshold, width, height;
    int factor;
};

class TearDecisionTest : public SlotsTest, public ::testing::WithParamInterface<TearCase> {};

TEST_P(TearDecisionTest, TearsOnceWhenAsked) {
    const TearCase& c = GetParam();
    List(1, {c.width, c.height});
    params.tearIfWider = c.ifWider;
    params.tearAlways = c.always;
    params.tearThreshold = c.threshold;
    Reload();
    EXPECT_EQ(slots.Current().TearFactor, c.factor);
    EXPECT_EQ(slots.Current().Width(), c.factor == 2 ? c.width / 2 : c.width);
    EXPECT_FALSE(slots.Current().IsEmpty());
    EXPECT_EQ(slots.Current().Height(), c.height * c.factor);
    EXPECT_EQ(slots.Current().DecodedWidth, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TearDecisionTest,
    ::testing::Values(TearCase{true, false, 100, 100, 20, 1},
                      TearCase{true, false, 100, 101, 20, 2}, TearCase{true, false, -5, 101, 20, 1},
                      TearCase{false, false, 10, 101, 20, 1},
                      TearCase{false, true, 1000, 101, 20, 2}, TearCase{true, true, 10, 101, 20, 2},
                      // A portrait page wider than the threshold is one page...
                      TearCase{true, false, 100, 248, 351, 1},
                      TearCase{true, false, 100, 248, 248, 1},
                      TearCase{true, false, 100, 249, 248, 2},
                      // ...which tearing every page tears all the same.
                      TearCase{false, true, 100, 248, 351, 2}));

} // namespace

namespace {

// How large a page must be decoded so that the fit only shrinks it further.
TEST(MinimumDecodeSize, IsWhatTheFitKeepsOfThePage) {
    struct Row {
        QSize full;
        bool fitWidth, fitScreen, tear;
        QSize client, expected, jpegScale;
    };
    const Row rows[] = {
        // Actual size: the whole page.
        {{2480, 3508}, false, false, false, {1280, 900}, {2480, 3508}, {2480, 3508}},
        // Fit to a 600-wide window: 600 x 848; 1/4 (620 x 877) is the smallest scale above it.
        {{2480, 3508}, true, false, false, {600, 900}, {600, 848}, {620, 877}},
        // Shrunk by less than two: 5/8 (1550 x 2193) is the smallest above it.
        {{2480, 3508}, true, false, false, {1300, 900}, {1300, 1838}, {1550, 2193}},
        // Shrunk by little: no DCT scale is large enough.
        {{2480, 3508}, true, false, false, {2400, 900}, {2400, 3394}, {2480, 3508}},
        // Enlarged: the whole page.
        {{400, 300}, true, false, false, {1280, 900}, {400, 300}, {400, 300}},
        // Torn into 1240 x 7016, boxed into 400 x 2*900: 318 x 1800, so at least
        // 636 x 900 before tearing; 2/8 (620 wide) is too small, 3/8 is not.
        {{2480, 3508}, false, true, true, {400, 900}, {636, 900}, {930, 1316}},
        // Torn and fitted to 500 wide: 500 x 2829, an odd height, so at least
        // 1415 rows before tearing (1414 would give 2828 after it).
        {{2480, 3508}, true, false, true, {500, 900}, {1000, 1415}, {1240, 1754}},
    };
    for (const Row& r : rows) {
        LoadParams params;
        params.fit.fitWidth = r.fitWidth;
        params.fit.fitScreen = r.fitScreen;
        params.fit.clientWidth = r.client.width();
        params.fit.clientHeight = r.client.height();
        params.tearAlways = r.tear;
        const QSize minimum = MinimumDecodeSize(r.full, params);
        EXPECT_EQ(minimum, r.expected) << r.client.width();
        EXPECT_EQ(JpegScaledSize(r.full, minimum), r.jpegScale) << r.client.width();
    }
}

} // namespace
