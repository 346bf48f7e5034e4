/*
 * Checks the decisions made for a mouse wheel turn, in two layers. WheelRule turns a delta, the
 * held buttons and the view's mode into an outcome, keeping the part of a notch not yet used in a
 * variable the caller owns. For mode 2 it only answers PageWithinImage, and the function of that
 * name then chooses the step from the offset and from a lower-half flag, also owned by the caller.
 * The tests play that caller, carrying both variables from call to call. A notch is a delta of
 * 120, negative for down.
 */
#include "input/WheelRules.h"

#include <gtest/gtest.h>

namespace {

using Kind = WheelOutcome::Kind;

// One wheel event with nothing pending, and the outcome it must give. Only the fields that belong
// to the expected kind are compared.
struct WheelCase {
    const char* name;
    WheelInput in;
    Kind kind;
    // Rows of another kind hold NextImage here just to fill the positional initialiser.
    KeyAction action; // for Kind::Action
    // In step mode this is the delta's share of the step: 30 / 120 * 100 = 25. For a fitted, torn
    // image it is half the height, and an odd height splits unevenly: 1001 gives -501 down and 500
    // up, so the two do not cancel out.
    int amount;       // for ScrollBy and SmoothScroll
};

void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelRuleTest : public ::testing::TestWithParam<WheelCase> {};

// A touchpad's small deltas add up: scrolling by the step moves by their
// share of it without losing the fractions, every other mode acts once per
// whole notch; a turn the other way starts afresh.
TEST(WheelRule, SmallDeltasAddUpInEveryMode) {
    struct Row {
        const char* name;
        int mode;
        bool single;
        // Their product is the whole turn: 16 events of -15 make -240, two notches, so two actions
        // or -200 pixels at a step of 100. In the row of 360 events, one event is worth less than
        // a pixel (100 / 120), so rounding it away would lose the whole scroll.
        int delta, events;
        int actions; // Action or PageWithinImage outcomes
        int pixels;  // SmoothScroll amounts, summed
    };
    const Row rows[] = {
        {"step", 0, false, -15, 16, 0, -200},
        {"step, a third of a pixel each", 0, false, -1, 360, 0, -300},
        {"screen", 1, false, -15, 16, 2, 0},
        {"within the image", 2, false, -15, 16, 2, 0},
        {"image", 4, false, 10, 36, 3, 0},
        {"single image", 0, true, -40, 9, 3, 0},
    };
    for (const Row& row : rows) {
        WheelInput in{row.delta, false, false, row.mode, row.single, false, false, 900, 100};
        // Must outlive the inner loop, since it carries the unused part from event to event, and
        // must start at 0 for each row so that no remainder leaks into the next one.
        double pending = 0;
        int actions = 0, pixels = 0;
        for (int i = 0; i < row.events; ++i) {
            const WheelOutcome out = WheelRule(in, pending);
            // Both kinds stand for one whole notch used up; mode 2 answers with the second one.
            if (out.kind == Kind::Action || out.kind == Kind::PageWithinImage) ++actions;
            if (out.kind == Kind::SmoothScroll) pixels += out.amount;
        }
        EXPECT_EQ(actions, row.actions) << row.name;
        EXPECT_EQ(pixels, row.pixels) << row.name;
    }
    // Half a notch down, then up: the down half is dropped, not undone.
    WheelInput in{-60, false, false, 4, false, false, false, 900, 100};
    double pending = 0;
    EXPECT_EQ(WheelRule(in, pending).kind, Kind::Nothing);
    // If the down half were kept, this would bring the sum to 0 and the following +60 only to half
    // a notch. As it is dropped, the two up halves make a full notch and the second one acts.
    in.delta = 60;
    EXPECT_EQ(WheelRule(in, pending).kind, Kind::Nothing);
    EXPECT_EQ(WheelRule(in, pending).action, KeyAction::PreviousImage);
}

// Rows that satisfy several conditions pin the order of the rules: the single image setting wins
// over mode 2, and a held left button wins over the paging of mode 1.
TEST_P(WheelRuleTest, FirstMatchingRuleDecides) {
    const WheelCase& c = GetParam();
    // Starts empty, so a full notch acts at once and a delta of 30 is judged alone.
    double pending = 0;
    const WheelOutcome out = WheelRule(c.in, pending);
    EXPECT_EQ(out.kind, c.kind);
    // The action is meaningful for this kind only, so comparing it for the others would test a
    // filler value.
    if (c.kind == Kind::Action) {
        EXPECT_EQ(out.action, c.action);
    }
    if (c.kind == Kind::ScrollBy || c.kind == Kind::SmoothScroll) {
        EXPECT_EQ(out.amount, c.amount);
    }
}

// WheelInput: delta, left only, right only, mode, single image, fit screen,
// tearing, current height, step.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelRuleTest,
    ::testing::Values(WheelCase{"step: one notch up",
                                {120, false, false, 0, false, false, false, 900, 100},
                                Kind::SmoothScroll,
                                KeyAction::NextImage,
                                100},
                      WheelCase{"step: a touchpad's share of a notch",
                                {30, false, false, 0, false, false, false, 900, 100},
                                Kind::SmoothScroll,
                                KeyAction::NextImage,
                                25},
                      WheelCase{"step: three notches down",
                                {-360, false, false, 0, false, false, false, 900, 100},
                                Kind::SmoothScroll,
                                KeyAction::NextImage,
                                -300},
                      WheelCase{"single image whatever the mode",
                                {-120, false, false, 0, true, false, false, 0, 100},
                                Kind::Action,
                                KeyAction::NextImage,
                                0},
                      WheelCase{"single image up",
                                {120, false, false, 2, true, false, false, 0, 100},
                                Kind::Action,
                                KeyAction::PreviousImage,
                                0},
                      WheelCase{"left button held",
                                {-120, true, false, 1, false, false, false, 0, 100},
                                Kind::Action,
                                KeyAction::NextImage,
                                0},
                      WheelCase{"right button held pages",
                                {120, false, true, 0, false, false, false, 0, 100},
                                Kind::Action,
                                KeyAction::PageUp,
                                0},
                      WheelCase{"screen: pages",
                                {-120, false, false, 1, false, false, false, 0, 100},
                                Kind::Action,
                                KeyAction::PageDown,
                                0},
                      WheelCase{"screen, fitted and torn: half an image down",
                                {-120, false, false, 1, false, true, true, 1001, 100},
                                Kind::ScrollBy,
                                KeyAction::NextImage,
                                -501},
                      WheelCase{"screen, fitted and torn: half an image up",
                                {120, false, false, 1, false, true, true, 1001, 100},
                                Kind::ScrollBy,
                                KeyAction::NextImage,
                                500},
                      WheelCase{"screen, fitted: the next image",
                                {-120, false, false, 1, false, true, false, 0, 100},
                                Kind::Action,
                                KeyAction::NextImage,
                                0},
                      WheelCase{"image mode: a sideways wheel does nothing",
                                {0, false, false, 4, false, false, false, 0, 100},
                                Kind::Nothing,
                                KeyAction::NextImage,
                                0},
                      WheelCase{"step mode: a sideways wheel does nothing",
                                {0, false, false, 0, false, false, false, 900, 100},
                                Kind::Nothing,
                                KeyAction::NextImage,
                                0},
                      WheelCase{"within the image",
                                {-120, false, false, 2, false, false, false, 0, 100},
                                Kind::PageWithinImage,
                                KeyAction::NextImage,
                                0}));

// Wheel mode 2, notch after notch, as the view applies each outcome.
struct Notch {
    // Sign and size as in WheelInput: -120 is one notch down.
    int delta;
    PagingOutcome::Kind kind;
    KeyAction action;
    int offsetAfter; // the offset the outcome leaves (PageUp/PageDown move by the window)
    // The flag after the notch. It turns true when a page down enters the lower half of a torn
    // image and false again when the walk leaves for the next image.
    bool lowerHalf;
};

// Feeds the notches to PageWithinImage one by one, applying each outcome to the offset before the
// next call, so a wrong step also shows in the notches after it.
void Walk(int height, bool torn, int start, const std::vector<Notch>& notches) {
    const int window = 1000;
    int offset = start;
    // Passed to each call and changed there; it must live across the loop, as the next decision
    // depends on it.
    bool lower = false;
    for (std::size_t i = 0; i < notches.size(); ++i) {
        const Notch& n = notches[i];
        const PagingOutcome out = PageWithinImage({n.delta, window, height, offset, torn}, lower);
        // Leaves Walk at the first wrong kind, because the offsets after it would mean nothing. It
        // ends only this function, so a test's next Walk still runs.
        ASSERT_EQ(out.kind, n.kind) << "notch " << i;
        if (out.kind == PagingOutcome::Kind::Action) {
            EXPECT_EQ(out.action, n.action) << "notch " << i;
            // A paging action carries no offset, so the move by one window is made here: down
            // lowers the offset, up raises it.
            if (out.action == KeyAction::PageDown) offset -= window;
            if (out.action == KeyAction::PageUp) offset += window;
        } else if (out.kind == PagingOutcome::Kind::SetOffset) {
            // An absolute offset, not a distance to add.
            offset = out.value;
        }
        EXPECT_EQ(offset, n.offsetAfter) << "notch " << i;
        EXPECT_EQ(lower, n.lowerHalf) << "notch " << i;
    }
}

TEST(PageWithinImage, ATallImageAWindowAtATime) {
    using K = PagingOutcome::Kind;
    // The bottom offset is 1000 - 2500 = -1500. A second full window would reach -2000, so the
    // offset is set to -1500 instead, and only the notch after that asks for the next image.
    Walk(2500, false, 0,
         {{-120, K::Action, KeyAction::PageDown, -1000, false},
          {-120, K::SetOffset, KeyAction::NextImage, -1500, false},
          {-120, K::Action, KeyAction::NextImage, -1500, false}});
    // The way back mirrors it: -1500 to -500 is a full window, the next would reach 500 and is
    // held at 0, and from 0 the previous image is asked for at its bottom.
    Walk(2500, false, -1500,
         {{120, K::Action, KeyAction::PageUp, -500, false},
          {120, K::SetOffset, KeyAction::NextImage, 0, false},
          {120, K::PreviousBottom, KeyAction::PreviousImage, 0, false}});
}

TEST(PageWithinImage, ATornImageHalfByHalf) {
    using K = PagingOutcome::Kind;
    // Each half is 1500 high. The upper one ends at 1000 - 1500 = -500; a page down from there
    // lands on -1500, the top of the lower half, which ends at 1000 - 3000 = -2000.
    Walk(3000, true, 0,
         {{-120, K::SetOffset, KeyAction::NextImage, -500, false},
          {-120, K::Action, KeyAction::PageDown, -1500, true},
          {-120, K::SetOffset, KeyAction::NextImage, -2000, true},
          {-120, K::Action, KeyAction::NextImage, -2000, false}});
}

// Values outside the signed 16-bit range wrap instead of being held at its limits: 40000 is above
// 32767 and becomes -25536, and 65543 loses its high bits and becomes 7.
TEST(Truncate16, KeepsTheLowSixteenBitsSigned) {
    EXPECT_EQ(Truncate16(600), 600);
    EXPECT_EQ(Truncate16(-600), -600);
    EXPECT_EQ(Truncate16(40000), 40000 - 65536);
    EXPECT_EQ(Truncate16(65536 + 7), 7);
}

} // namespace
