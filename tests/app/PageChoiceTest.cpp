#include "app/PageChoice.h"

#include <gtest/gtest.h>

namespace {

struct GridCase {
    GridMove move;
    int from, count, columns, rows;
    int expected;
};

// A grid of 4 columns: 10 pages make rows 0-3, 4-7 and a short 8-9.
TEST(MoveInGrid, MovesStayWithinTheGrid) {
    const GridCase cases[] = {
        {GridMove::Right, 3, 10, 4, 2, 4},    // on to the next row
        {GridMove::Right, 9, 10, 4, 2, 9},    // the last stays
        {GridMove::Left, 4, 10, 4, 2, 3},
        {GridMove::Left, 0, 10, 4, 2, 0},
        {GridMove::Down, 1, 10, 4, 2, 5},
        {GridMove::Down, 6, 10, 4, 2, 9},     // the short last row: its last page
        {GridMove::Down, 9, 10, 4, 2, 9},
        {GridMove::Up, 9, 10, 4, 2, 5},
        {GridMove::Up, 2, 10, 4, 2, 2},       // the first row stays
        {GridMove::PageDown, 1, 10, 4, 2, 9}, // two rows on: 9
        {GridMove::PageDown, 3, 10, 4, 2, 9}, // column 3 of the short row: its last
        {GridMove::PageDown, 4, 10, 4, 2, 8}, // less than a screen down: the same column on the last row
        {GridMove::PageDown, 8, 10, 4, 2, 8}, // on the last row: stays
        {GridMove::PageDown, 0, 40, 4, 3, 12},
        {GridMove::PageUp, 14, 40, 4, 3, 2},
        {GridMove::PageUp, 9, 40, 4, 3, 1},   // less than a screen up: the top row
        {GridMove::Home, 7, 10, 4, 2, 0},
        {GridMove::End, 2, 10, 4, 2, 9},
        {GridMove::Down, 0, 3, 1, 1, 1},      // one column
        {GridMove::Right, 5, 0, 4, 2, -1},    // no pages
        {GridMove::Down, 0, 10, 0, 0, 1},     // a grid too narrow for a column has one
    };
    for (const GridCase& c : cases) {
        EXPECT_EQ(MoveInGrid(c.move, c.from, c.count, c.columns, c.rows), c.expected)
            << "move " << int(c.move) << " from " << c.from << " of " << c.count;
    }
}

TEST(ParsePageNumber, TakesPagesOfTheFolderAndSaysWhyOthersAreRefused) {
    struct Case {
        const char* text;
        int count;
        int index;
        const char* error;
    };
    const Case cases[] = {
        {"27", 40, 26, ""},
        {" 1 ", 40, 0, ""},
        {"40", 40, 39, ""},
        {"0", 40, -1, "There is no page 0: the pages are 1 to 40."},
        {"41", 40, -1, "There is no page 41: the pages are 1 to 40."},
        {"-3", 40, -1, "There is no page -3: the pages are 1 to 40."},
        {"2", 1, -1, "There is no page 2: this folder has one page."},
        {"twelve", 40, -1, "\"twelve\" is not a page number."},
        {"2.5", 40, -1, "\"2.5\" is not a page number."},
        {"99999999999999999999", 40, -1, "\"99999999999999999999\" is not a page number."},
        {"", 40, -1, "Type the number of a page."},
    };
    for (const Case& c : cases) {
        const PageNumberAnswer answer = ParsePageNumber(QString::fromUtf8(c.text), c.count);
        EXPECT_EQ(answer.index, c.index) << c.text;
        EXPECT_EQ(answer.error, QString::fromUtf8(c.error)) << c.text;
    }
}

} // namespace
