/*
 * Works out which page a choice lands on, either from a move in the page grid or from a typed
 * number. Both functions keep no state and work with zero-based indexes, -1 meaning no page.
 */
#include "app/PageChoice.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

int MoveInGrid(GridMove move, int index, int count, int columns, int rowsShown) {
    if (count <= 0) return -1;
    columns = std::max(1, columns);
    const int jump = columns * std::max(1, rowsShown);
    const int last = count - 1;
    // A stale index, say 12 after the list shrank to 10 pages, is taken as 9 before the move.
    index = std::clamp(index, 0, last);
    const int lastRow = last / columns;
    switch (move) {
    case GridMove::Left: return std::max(0, index - 1);
    case GridMove::Right: return std::min(last, index + 1);
    case GridMove::Up: return index >= columns ? index - columns : index;
    // With 10 pages in 4 columns, Down from 7 aims at 11 and lands on 9; from 8, already on the
    // last row, it stays.
    case GridMove::Down: return index / columns < lastRow ? std::min(last, index + columns) : index;
    // Less than a full jump from the top, the remainder keeps the column on the first row.
    case GridMove::PageUp: return index >= jump ? index - jump : index % columns;
    case GridMove::PageDown:
        if (index + jump <= last) return index + jump;
        // The same column on the last row, or the last page when that row
        // is too short.
        return std::min(last, lastRow * columns + index % columns);
    case GridMove::Home: return 0;
    case GridMove::End: return last;
    }
    return index;
}

namespace {

struct PageChoiceTexts {
    Q_DECLARE_TR_FUNCTIONS(PageChoice)
};

} // namespace

PageNumberAnswer ParsePageNumber(const QString& text, int count) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return {-1, PageChoiceTexts::tr("Type the number of a page.")};
    bool number = false;
    // The reader's own digits, or plain ones.
    qlonglong page = QLocale().toLongLong(typed, &number);
    // The second parse overwrites the flag, so text is refused when both fail, as for a number too
    // big for qlonglong.
    if (!number) page = typed.toLongLong(&number);
    if (!number) return {-1, PageChoiceTexts::tr("\"%1\" is not a page number.").arg(typed)};
    // Checked while still 64 bits wide, so the narrowing to int below cannot wrap.
    if (page < 1 || page > count)
        return {-1, count == 1 ? PageChoiceTexts::tr("There is no page %1: this folder has one page.").arg(page)
                               : PageChoiceTexts::tr("There is no page %1: the pages are 1 to %2.").arg(page).arg(count)};
    return {int(page - 1), {}};
}
