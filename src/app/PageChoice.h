#pragma once

#include <QString>

// The moves of the selection in a grid of pages.
enum class GridMove { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// The page a move selects from index, in a grid of count pages laid out
// columns to a row with rowsShown rows in view. A move that would leave the
// grid stays within it: Down on the row above a short last row lands on
// its last page, Up on the first row stays.
int MoveInGrid(GridMove move, int index, int count, int columns, int rowsShown);

// What was typed into Go to Page, for a folder of count pages: the page's
// index, or why the text is refused.
struct PageNumberAnswer {
    int index = -1;
    QString error; // empty when index is one
};
PageNumberAnswer ParsePageNumber(const QString& text, int count);
