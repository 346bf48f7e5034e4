/*
 * Checks where three stacked images land in a window and which of them are drawn. A table row
 * gives a scroll offset, a pan and a single-image flag; the parameterized test runs PlaceStrip on
 * fixed sizes and compares the result with the row. A separate test pins down when the next image
 * counts as visible, at the exact boundary and at large offsets.
 */
#include "render/StripPainter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct PlaceCase {
    const char* name;
    int offset, panX, panY;
    bool single;
    StripPlacement expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is reported by name instead
// of as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PlaceStripTest : public ::testing::TestWithParam<PlaceCase> {};

// Previous 400x300, current 200x600, next 300x100 in a 1001x900 window.
TEST_P(PlaceStripTest, PutsEveryImageWhereItBelongs) {
    const PlaceCase& c = GetParam();
    const StripSizes sizes{{400, 300}, {200, 600}, {300, 100}};
    const StripPlacement p = PlaceStrip({1001, 900}, sizes, c.offset, c.panX, c.panY, c.single);
    const StripPlacement& e = c.expected;
    EXPECT_EQ(p.drawPrevious, e.drawPrevious);
    EXPECT_EQ(p.drawCurrent, e.drawCurrent);
    EXPECT_EQ(p.drawNext, e.drawNext);
    // Rows leave the position of an undrawn image as {}, so it is compared only when drawing is
    // expected.
    if (e.drawPrevious) {
        EXPECT_EQ(p.previous, e.previous);
    }
    EXPECT_EQ(p.current, e.current);
    if (e.drawNext) {
        EXPECT_EQ(p.next, e.next);
    }
}

// Each x is half the spare width, rounded down: (1001 - 200) / 2 = 400 for the current image.
// Offset 50 puts the previous image at 50 - 300 = -250 and the next at 50 + 600 = 650. At the
// limits a neighbour comes from the unclamped sum: max + 10 - 300 = max - 290.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceStripTest,
    ::testing::Values(
        PlaceCase{"top", 0, 0, 0, false, {false, true, true, {}, {400, 0}, {350, 600}}},
        PlaceCase{"previous shows",
                  50,
                  0,
                  0,
                  false,
                  {true, true, true, {300, -250}, {400, 50}, {350, 650}}},
        // Dragging shifts every image sideways and down; the next image
        // follows the current one under a vertical pan.
        PlaceCase{
            "pan", 50, 40, -10, false, {true, true, true, {340, -260}, {440, 40}, {390, 640}}},
        PlaceCase{
            "pan with next", -100, -7, 25, false, {false, true, true, {}, {393, -75}, {343, 525}}},
        PlaceCase{"next exactly at the bottom",
                  300,
                  0,
                  0,
                  false,
                  {true, true, false, {300, 0}, {400, 300}, {}}},
        // Single image: centred, offset and pan unused.
        PlaceCase{"single", -100, 40, 30, true, {false, true, false, {}, {400, 150}, {}}},
        // Offsets at the int limits are held there, never wrapped.
        PlaceCase{"offset at the top limit",
                  std::numeric_limits<int>::max(),
                  0,
                  10,
                  false,
                  {true,
                   true,
                   false,
                   {300, std::numeric_limits<int>::max() - 290},
                   {400, std::numeric_limits<int>::max()},
                   {}}},
        PlaceCase{"offset at the bottom limit",
                  std::numeric_limits<int>::min(),
                  0,
                  -10,
                  false,
                  {false,
                   true,
                   true,
                   {},
                   {400, std::numeric_limits<int>::min()},
                   {350, std::numeric_limits<int>::min() + 590}}}));

TEST(NextIsVisible, OnlyWhenTheWindowReachesBelowTheCurrentImage) {
    // The lower edge is 600 - 100 = 500, exactly the window's height, so nothing shows below it;
    // at 499 one row does.
    EXPECT_FALSE(NextIsVisible(500, 600, -100, false));
    EXPECT_TRUE(NextIsVisible(500, 600, -101, false));
    EXPECT_FALSE(NextIsVisible(500, 10, 0, true));
    // No overflow at the limits of an offset.
    EXPECT_FALSE(NextIsVisible(500, 2000000000, 2000000000, false));
}

} // namespace
