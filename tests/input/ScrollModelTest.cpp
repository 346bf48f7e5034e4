/*
 * Checks how a signed scroll amount moves an offset through a strip of stacked images. A table
 * drives ScrollBy once per case on a fresh model, then compares both the model's state (offset and
 * the two stops) and the returned result (index, crossings, action). Negative amounts go towards
 * later images and positive ones towards earlier images. Two further tests reuse one model over
 * several calls, because a reached stop and a requested bottom alignment are states that a later
 * call uses up.
 */
#include "input/ScrollModel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Action = ScrollResult::Action;

// One ScrollBy call: the state before it, the strip it sees, and what it must leave. The
// initialisers are positional, so a new field in the middle would shift the values of every row
// below.
struct ScrollCase {
    const char* name;
    // The offset is where the current image's top lies relative to the window's top: at -400, 400
    // pixels of the image are already above the window.
    int start;
    // Added to the start offset before edges and crossings are looked at: -900 with -150 gives
    // -1050, which is past the end of a 1000 high image and so crosses.
    int d;
    // Which height matters depends on the direction: the previous one for crossing back, the
    // current one for crossing forward. On the second-to-last image the next height counts too, as
    // the end is then 900 - 500 - 600 = -200.
    StripView strip;
    // Measured from the image that is current after the crossings. Forward, the height left behind
    // is added: -1050 + 1000 = -50. Back, the previous height is subtracted: 710 + 40 - 700 = 50.
    // Looping to the last image expects kBottomAlign here, a request rather than a position.
    int offset;        // after the scroll
    // Moves by one per crossing, except when looping, where it jumps: from 4 to 0 at the end of
    // five images, and from 0 to 4 at the top.
    int index;         // after the scroll
    // One call may cross several images, and it reuses the heights it was given: -100 - 2500 =
    // -2600, then -1600, then -600 with a current height of 1000, so two crossings. Landing
    // exactly on an edge counts: 0 - 600 over a 600 high page crosses and leaves 0. A loop jump
    // counts as no crossing.
    int forward, back; // crossings
    // The two ends differ. At the top, -30 + 50 is only held at 0, and the stop is set by a scroll
    // that starts at 0. At the end, passing the limit sets it at once: -500 - 200 is held at 900 -
    // 1500 = -600 and stops, while -400 - 200 lands exactly on -600 and does not.
    bool topReached, endReached;
    // None even when a stop is set, since the stop's own action waits for the next scroll. Only
    // the looping cases expect an action from this first call.
    Action action;
};

// GoogleTest finds this overload through the argument's type and shows the case's name in its
// output instead of the raw bytes of the struct.
void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrollByTest : public ::testing::TestWithParam<ScrollCase> {};

// The model is local, so no stop or offset carries over from one case to the next.
TEST_P(ScrollByTest, MovesStopsAndCrosses) {
    const ScrollCase& c = GetParam();
    ScrollModel model;
    model.SetOffset(c.start);
    // The strip goes in as const, so the new index can only be learned from the result; the offset
    // and the stops are read back from the model.
    const ScrollResult r = model.ScrollBy(c.d, c.strip);
    EXPECT_EQ(model.Offset(), c.offset);
    EXPECT_EQ(r.index, c.index);
    EXPECT_EQ(r.crossedForward, c.forward);
    EXPECT_EQ(r.crossedBack, c.back);
    EXPECT_EQ(model.TopReached(), c.topReached);
    EXPECT_EQ(model.EndReached(), c.endReached);
    EXPECT_EQ(r.action, c.action);
}

// StripView: index, count, previous, current and next heights, next empty,
// client height, loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollByTest,
    ::testing::Values(ScrollCase{"loop: a short last image wraps to the first at 0",
                                 0,
                                 -100,
                                 {4, 5, 800, 300, 0, true, 900, true},
                                 0,
                                 0,
                                 0,
                                 0,
                                 false,
                                 false,
                                 Action::LoopToFirst},
                      ScrollCase{"last image: landing on its bottom is no stop yet",
                                 -400,
                                 -200,
                                 {4, 5, 800, 1500, 0, true, 900},
                                 -600,
                                 4,
                                 0,
                                 0,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"a page down onto the next page's top edge crosses",
                                 0,
                                 -600,
                                 {0, 5, 0, 600, 600, false, 600},
                                 0,
                                 1,
                                 1,
                                 0,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"a page up onto the previous page's top crosses back",
                                 0,
                                 600,
                                 {3, 5, 600, 600, 600, false, 600},
                                 0,
                                 2,
                                 0,
                                 1,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"a gap above the previous image brings it in",
                                 -100,
                                 500,
                                 {2, 5, 300, 1000, 800, false, 600},
                                 100,
                                 1,
                                 0,
                                 1,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"last image: bottom on the bottom",
                                 -500,
                                 -200,
                                 {4, 5, 800, 1500, 0, true, 900},
                                 -600,
                                 4,
                                 0,
                                 0,
                                 false,
                                 true,
                                 Action::None},
                      ScrollCase{"3000 at once stops there too",
                                 -500,
                                 -3000,
                                 {4, 5, 800, 1500, 0, true, 900},
                                 -600,
                                 4,
                                 0,
                                 0,
                                 false,
                                 true,
                                 Action::None},
                      ScrollCase{"second-to-last: the last one's bottom",
                                 -100,
                                 -300,
                                 {3, 5, 800, 500, 600, false, 900},
                                 -200,
                                 3,
                                 0,
                                 0,
                                 false,
                                 true,
                                 Action::None},
                      ScrollCase{"crossing forward at -1050",
                                 -900,
                                 -150,
                                 {1, 5, 700, 1000, 800, false, 600},
                                 -50,
                                 2,
                                 1,
                                 0,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"no crossing at 140",
                                 100,
                                 40,
                                 {3, 5, 700, 1000, 800, false, 600},
                                 140,
                                 3,
                                 0,
                                 0,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"crossing back from 710",
                                 710,
                                 40,
                                 {3, 5, 700, 1000, 800, false, 600},
                                 50,
                                 2,
                                 0,
                                 1,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"two crossings, heights of the start",
                                 -100,
                                 -2500,
                                 {1, 9, 500, 1000, 800, false, 600},
                                 -600,
                                 3,
                                 2,
                                 0,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"top clamp",
                                 -30,
                                 50,
                                 {0, 5, 0, 1000, 800, false, 600},
                                 0,
                                 0,
                                 0,
                                 0,
                                 false,
                                 false,
                                 Action::None},
                      ScrollCase{"top stop",
                                 0,
                                 50,
                                 {0, 5, 0, 1000, 800, false, 600},
                                 0,
                                 0,
                                 0,
                                 0,
                                 true,
                                 false,
                                 Action::None},
                      ScrollCase{"loop: top to the last image",
                                 0,
                                 50,
                                 {0, 5, 0, 1000, 800, false, 600, true},
                                 kBottomAlign,
                                 4,
                                 0,
                                 0,
                                 false,
                                 false,
                                 Action::LoopToLast},
                      ScrollCase{"loop: end to the first image",
                                 -500,
                                 -200,
                                 {4, 5, 800, 1500, 0, true, 900, true},
                                 0,
                                 0,
                                 0,
                                 0,
                                 false,
                                 false,
                                 Action::LoopToFirst},
                      ScrollCase{"limits do not overflow",
                                 std::numeric_limits<int>::max(),
                                 30000,
                                 {2, 5, 700, 1000, 800, false, 600},
                                 std::numeric_limits<int>::max(),
                                 0,
                                 0,
                                 2,
                                 false,
                                 false,
                                 Action::None}));

// A stop takes two scrolls: the first sets the flag, the second returns the action and clears the
// flag.
TEST(ScrollBy, AReachedStopRunsItsActionOnTheNextScroll) {
    ScrollModel model;
    const StripView last{4, 5, 800, 1500, 0, true, 900};
    // -500 - 200 passes the limit of 900 - 1500 = -600. Starting at -400 would land on the limit
    // and set no stop, and the assertion below would fail.
    model.SetOffset(-500);
    model.ScrollBy(-200, last);
    ASSERT_TRUE(model.EndReached());
    EXPECT_EQ(model.ScrollBy(+10, last).action, Action::NextFolder); // either direction
    EXPECT_FALSE(model.EndReached());
    EXPECT_EQ(model.Offset(), -590); // the offset moved, nothing else did

    // The same model goes on with the first image, so this part also relies on the end stop having
    // been cleared above.
    const StripView first{0, 5, 0, 1000, 800, false, 600};
    // The top stop needs a start at 0; from below it the same scroll would only be held at 0.
    model.SetOffset(0);
    model.ScrollBy(100, first);
    ASSERT_TRUE(model.TopReached());
    // Scrolling down, away from the top, still gives the previous image: the stop picks the
    // action, not the direction.
    EXPECT_EQ(model.ScrollBy(-100, first).action, Action::PreviousImage);
    EXPECT_FALSE(model.TopReached());
}

// The bottom offset depends on the image's height, so it is requested first and worked out once
// window and image heights are passed in.
TEST(ScrollModel, BottomAlignIsResolvedByThePaint) {
    ScrollModel model;
    model.RequestBottomAlign();
    EXPECT_TRUE(model.BottomAlignRequested());
    // Window height first, then image height: 900 - 1500 = -600 puts the image's bottom on the
    // window's bottom.
    model.ResolveBottomAlign(900, 1500);
    EXPECT_EQ(model.Offset(), -600);
    // Were the request still pending, this would give 900 - 100 = 800.
    model.ResolveBottomAlign(900, 100); // no request: no change
    EXPECT_EQ(model.Offset(), -600);
}

} // namespace
