#include "input/Glide.h"
#include "input/StripModel.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <vector>

namespace {

// Offsets kept in window units mean the same place on every screen: what is
// stored at one ratio comes back in the pixels of another.
struct RatioCase {
    const char* name;
    double ratio;       // the screen's when the offset is stored
    int stored;         // window units
    int device;         // the offset in device pixels after
    int logical;        // and back in window units
    double laterRatio;  // a move to another screen before the page shows (0: none)
    int laterDevice;
};

void PrintTo(const RatioCase& c, std::ostream* out) {
    *out << c.name;
}

class StripRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(StripRatioTest, StoredOffsetsFollowTheScreen) {
    const RatioCase& c = GetParam();
    StripModel strip;
    ASSERT_TRUE(strip.SetRatio(c.ratio, false) || c.ratio == 1);
    strip.SetStoredOffset(c.stored);
    EXPECT_EQ(strip.Offset(), c.device);
    EXPECT_EQ(strip.LogicalOffset(), c.logical);
    if (c.laterRatio > 0) {
        EXPECT_TRUE(strip.SetRatio(c.laterRatio, false));
        EXPECT_EQ(strip.Offset(), c.laterDevice);
        EXPECT_EQ(strip.LogicalOffset(), c.logical);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StripRatioTest,
    ::testing::Values(RatioCase{"1x", 1, -300, -300, -300, 0, 0},
                      RatioCase{"2x", 2, -300, -600, -300, 0, 0},
                      RatioCase{"1.5x rounds", 1.5, -301, -452, -301, 0, 0},
                      RatioCase{"1x, then onto a 2x screen", 1, -300, -300, -300, 2, -600},
                      RatioCase{"2x, then onto a 1x screen", 2, -300, -600, -300, 1, -300},
                      RatioCase{"past the int range, held", 2, 2000000000, 2147483647, 1073741824, 0,
                                0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(StripModel, RatioChangesAreCheckedAndMoveThePan) {
    StripModel strip;
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1.0})
        EXPECT_FALSE(strip.SetRatio(bad, false)) << bad;
    strip.Pan(15);
    strip.SetOffset(-40);
    ASSERT_TRUE(strip.SetRatio(2, true));
    EXPECT_EQ(strip.Scroll().PanX(), 30);
    EXPECT_EQ(strip.Offset(), -40) << "a page shown keeps its line by a refit";
    EXPECT_EQ(strip.ToDevice(12.7), 25);
    EXPECT_EQ(strip.ToDevice(1e300), std::numeric_limits<int>::max());
    // A bottom alignment waiting for its page is not scaled.
    strip.RequestBottomAlign();
    ASSERT_TRUE(strip.SetRatio(1, false));
    EXPECT_TRUE(strip.Scroll().BottomAlignRequested());
}

// What a frame makes of the offset: a share kept over a refit, a bottom
// alignment, a stored offset brought into the page's range.
struct PlaceCase {
    const char* name;
    int offset;
    bool stored;      // the offset came from a file
    int keptHeight;   // a refit of the page at this height (0: none)
    QString framed;   // the page of the frame
    int height;       // its height now
    int placed;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class StripPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(StripPlaceTest, TheFramePlacesTheOffset) {
    const PlaceCase& c = GetParam();
    StripModel strip;
    if (c.offset == kBottomAlign)
        strip.RequestBottomAlign();
    else if (c.stored)
        strip.SetStoredOffset(c.offset);
    else
        strip.SetOffset(c.offset);
    if (c.keptHeight > 0) {
        strip.KeepPlace("p1", c.keptHeight);
        strip.KeepPlace("p1", c.keptHeight * 3); // a drag: the first share stands
    }
    strip.Place(c.framed, c.height, 600);
    EXPECT_EQ(strip.Offset(), c.placed);
    // Placed once: the next frame leaves the offset alone.
    strip.Place(c.framed, c.height * 2, 600);
    EXPECT_EQ(strip.Offset(), c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StripPlaceTest,
    ::testing::Values(PlaceCase{"a refit keeps the share", -500, false, 2000, "p1", 1000, -250},
                      PlaceCase{"another page: no share", -500, false, 2000, "p2", 1000, -500},
                      PlaceCase{"bottom aligned", kBottomAlign, false, 0, "p1", 1000, -400},
                      PlaceCase{"bottom of a short page", kBottomAlign, false, 0, "p1", 200, 400},
                      PlaceCase{"stored, within", -500, true, 0, "p1", 1000, -500},
                      PlaceCase{"stored, past the page's end", -5000, true, 0, "p1", 1000, -999},
                      PlaceCase{"stored, below the window", 900, true, 0, "p1", 1000, 599},
                      PlaceCase{"set by a step: never held", -5000, false, 0, "p1", 1000, -5000}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(StripModel, AScrollBeforeTheFrameLeavesTheStoredOffsetAlone) {
    StripModel strip;
    strip.SetStoredOffset(-5000);
    StripView view;
    view.count = 1;
    view.currentHeight = 10000;
    view.nextHeight = 0;
    view.clientHeight = 600;
    strip.ScrollBy(-100, view);
    strip.Place("p1", 1000, 600);
    EXPECT_EQ(strip.Offset(), -5100);
}

// A glide sums to its amount, accelerating, either way, whatever is taken
// at once.
TEST(Glide, StepsSumToTheAmountAndAccelerate) {
    for (const int amount : {600, -600, 100, -1, 0, 32767}) {
        Glide glide(amount, amount >= 300 ? 40 : 5);
        std::vector<int> steps;
        while (glide.Running()) steps.push_back(glide.NextStep());
        EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0), amount) << amount;
        EXPECT_LE(steps.size(), 12u) << amount;
        for (std::size_t i = 1; i + 1 < steps.size(); ++i)
            EXPECT_GE(std::abs(steps[i]), std::abs(steps[i - 1])) << amount;
        EXPECT_EQ(glide.NextStep(), 0);
    }
    EXPECT_EQ((std::vector<int>{2, 14, 50, 140, 342, 600}), [] {
        Glide glide(-600, 5);
        std::vector<int> at;
        int moved = 0;
        while (glide.Running()) at.push_back(-(moved += glide.NextStep()));
        return at;
    }());
    Glide cut(-600, 5);
    cut.NextStep();
    EXPECT_EQ(cut.TakeRest(), -598);
    EXPECT_FALSE(cut.Running());
}

} // namespace
