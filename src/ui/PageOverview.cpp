/*
 * Lays the pages out as fixed-size cells in a scrolling viewport and wraps that grid in a dialog.
 * The viewport's width gives the column count and the scroll bar holds the vertical offset;
 * painting, hit testing and thumbnail requests all work out their positions from these two.
 * Showing or resizing the grid sets the scroll range first and then asks for thumbnails, and
 * scrolling repaints and asks again. An arriving thumbnail calls back for a repaint. A chosen page
 * travels as an index through the Chosen signal to the dialog, which keeps it and closes.
 */
#include "ui/PageOverview.h"

#include "app/PageChoice.h"
#include "app/Thumbnailer.h"
#include "common/NativeNames.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A cell: the thumbnail's box above a line with the page's number and name,
// in window units.
constexpr int kCellWidth = 160;
constexpr int kCellHeight = 176;
constexpr int kBox = 128;
// Below the box, 176 - 8 - 128 = 40 units of the cell remain for the label.
constexpr int kBoxTop = 8;

struct KeyMove {
    int key;
    GridMove move;
};
constexpr KeyMove kKeyMoves[] = {
    {Qt::Key_Left, GridMove::Left},         {Qt::Key_Right, GridMove::Right},
    {Qt::Key_Up, GridMove::Up},             {Qt::Key_Down, GridMove::Down},
    {Qt::Key_PageUp, GridMove::PageUp},     {Qt::Key_PageDown, GridMove::PageDown},
    {Qt::Key_Home, GridMove::Home},         {Qt::Key_End, GridMove::End},
};

} // namespace

// The selection is clamped into the list, or is -1 when there are no pages. Its initializer reads
// pages_, so pages_ must stay declared before selected_.
ThumbGrid::ThumbGrid(QStringList pages, int current, Thumbnailer& thumbnails, QWidget* parent)
    : QAbstractScrollArea(parent), pages_(std::move(pages)),
      selected_(pages_.isEmpty() ? -1 : std::clamp(current, 0, int(pages_.size()) - 1)),
      thumbnails_(thumbnails) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt does not clear the viewport before a paint, so paintEvent must fill the whole exposed
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    thumbnails_.SetArrived([this] { viewport()->update(); });
}

ThumbGrid::~ThumbGrid() {
    // The callback captures this, and the Thumbnailer is only held by reference, so the callback
    // must go before the grid does.
    thumbnails_.SetArrived({});
    thumbnails_.Want({}); // the pages no longer shown are not made
}

// At least 1 even in a very narrow viewport, because the other methods divide by it.
int ThumbGrid::Columns() const {
    return std::max(1, viewport()->width() / kCellWidth);
}

int ThumbGrid::RowsShown() const {
    return std::max(1, viewport()->height() / kCellHeight);
}

// The columns are centred as a block. In a viewport 500 wide there are 3 columns and left is (500
// - 480) / 2 = 10, so index 4 falls in column 1 of row 1: x is 170, y is 176 less the scroll
// offset.
QRect ThumbGrid::CellRect(int index) const {
    const int columns = Columns();
    const int left = (viewport()->width() - columns * kCellWidth) / 2;
    return {left + index % columns * kCellWidth,
            index / columns * kCellHeight - verticalScrollBar()->value(), kCellWidth, kCellHeight};
}

// The inverse of CellRect; -1 for a point in the side margins or past the last page.
int ThumbGrid::IndexAt(QPoint point) const {
    const int columns = Columns();
    const int left = (viewport()->width() - columns * kCellWidth) / 2;
    const int column = (point.x() - left) / kCellWidth;
    const int row = (point.y() + verticalScrollBar()->value()) / kCellHeight;
    // The left margin needs its own test, as integer division rounds towards zero: with left 10, x
    // = 5 gives column 0, not -1.
    if (point.x() < left || column >= columns) return -1;
    const int index = row * columns + column;
    return index < pages_.size() ? index : -1;
}

void ThumbGrid::LayOut() {
    // Rounded up so that a part-filled last row counts: 10 pages in 3 columns make (10 + 2) / 3 =
    // 4 rows. They are 704 units high, which in a viewport of 500 gives a scroll range of 0 to
    // 204.
    const int rows = (int(pages_.size()) + Columns() - 1) / Columns();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, rows * kCellHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(kCellHeight / 4);
    // Sharp on any screen: made at the box's size in device pixels.
    thumbnails_.SetEdge(int(std::lround(kBox * devicePixelRatioF())));
}

// An index outside the list leaves the selection as it was, so callers may pass on a computed
// index unchecked.
void ThumbGrid::Select(int index) {
    if (index < 0 || index >= pages_.size()) return;
    selected_ = index;
    // Brought into view, scrolled no more than it takes.
    const QRect cell = CellRect(index);
    // QRect::bottom() is the last row inside the cell, hence the + 1 below. A cell from 400 to 575
    // in a viewport of 500 scrolls by 575 + 1 - 500 = 76.
    QScrollBar* bar = verticalScrollBar();
    if (cell.top() < 0)
        bar->setValue(bar->value() + cell.top());
    else if (cell.bottom() >= viewport()->height())
        bar->setValue(bar->value() + cell.bottom() + 1 - viewport()->height());
    // Needed when nothing scrolled: the highlight has still moved.
    viewport()->update();
}

void ThumbGrid::WantVisible() {
    if (pages_.isEmpty()) return;
    const int columns = Columns();
    const int top = verticalScrollBar()->value();
    const int screen = std::max(1, viewport()->height());
    const int rows = (int(pages_.size()) + columns - 1) / columns;
    // Appends the pages of the rows that touch [from, to), cut to the rows that exist. With top
    // 200 and a screen of 500, the first call covers 200 / 176 = 1 to 699 / 176 = 3, the second
    // rows 3 to 6.
    auto rowsOf = [&](int from, int to, QStringList& into) {
        for (int row = std::max(0, from / kCellHeight);
             row <= std::min(rows - 1, (to - 1) / kCellHeight); ++row) {
            for (int i = row * columns; i < std::min(int(pages_.size()), (row + 1) * columns); ++i)
                into << pages_.at(i);
        }
    };
    QStringList wanted;
    rowsOf(top, top + screen, wanted);           // in view, top to bottom
    rowsOf(top + screen, top + 2 * screen, wanted); // the screen below
    if (top > 0) rowsOf(std::max(0, top - screen), top, wanted); // and above
    // A row cut by a screen edge is listed twice. The first mention is kept, so pages in view stay
    // ahead of their neighbours.
    wanted.removeDuplicates();
    thumbnails_.Want(wanted);
}

void ThumbGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first: shrinking it can move the scroll offset, which WantVisible reads.
    LayOut();
    WantVisible();
}

void ThumbGrid::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    LayOut();
    // The current page in the middle of the view.
    const QRect cell = CellRect(selected_);
    // The scroll bar clamps the value to the range LayOut has just set, so pages near either end
    // sit off centre, and an empty list stays at 0.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.center().y() -
                                  viewport()->height() / 2);
    WantVisible();
}

// The cells are drawn from the scroll bar's value, so the whole viewport is repainted instead of
// its pixels being shifted.
void ThumbGrid::scrollContentsBy(int, int) {
    viewport()->update();
    WantVisible();
}

void ThumbGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (selected_ >= 0) Q_EMIT Chosen(selected_);
        return;
    }
    for (const KeyMove& row : kKeyMoves) {
        if (row.key != key) continue;
        Select(MoveInGrid(row.move, selected_, int(pages_.size()), Columns(), RowsShown()));
        return;
    }
    // Keys not in the table, Escape among them, go on to the base class, which leaves those it
    // does not use to the dialog.
    QAbstractScrollArea::keyPressEvent(event);
}

void ThumbGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = IndexAt(event->position().toPoint());
    if (index < 0) return;
    // Selected first, so that Selected() already agrees with the index when the signal's receivers
    // run.
    Select(index);
    Q_EMIT Chosen(index);
}

void ThumbGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().base());
    if (pages_.isEmpty()) return;
    const int columns = Columns();
    const int top = verticalScrollBar()->value();
    // Only rows touching the exposed area are drawn. With 3 columns, top 200 and an exposed area
    // of 0 to 499, first is 1 * 3 = 3 and last is (3 + 1) * 3 - 1 = 11, or the last page if that
    // comes sooner.
    const int first = std::max(0, (top + event->rect().top()) / kCellHeight) * columns;
    const int last = std::min(int(pages_.size()) - 1,
                              ((top + event->rect().bottom()) / kCellHeight + 1) * columns - 1);
    for (int i = first; i <= last; ++i) PaintCell(painter, i);
}

void ThumbGrid::PaintCell(QPainter& painter, int index) {
    const QRect cell = CellRect(index);
    const bool selected = index == selected_;
    if (selected) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(cell.adjusted(3, 2, -3, -2), 6, 6);
        painter.fillPath(path, palette().highlight());
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect box(cell.left() + (kCellWidth - kBox) / 2, cell.top() + kBoxTop, kBox, kBox);
    const QString& page = pages_.at(index);
    const double ratio = devicePixelRatioF();
    const QColor frame = palette().color(selected ? QPalette::HighlightedText : QPalette::Mid);
    switch (thumbnails_.StateOf(page)) {
    case Thumbnailer::State::Ready: {
        const QImage thumb = thumbnails_.Thumbnail(page);
        // Its device pixels 1:1 when it fits the box, else shrunk into it.
        QSizeF size = QSizeF(thumb.size()) / ratio;
        if (size.width() > kBox || size.height() > kBox) size.scale(kBox, kBox, Qt::KeepAspectRatio);
        // Centred across the box and standing on its bottom edge, so thumbnails in a row share a
        // base line. At a ratio of 1.5 an image of 192 x 96 pixels takes 128 x 64 units and starts
        // 64 below the box's top.
        const QRectF target(box.left() + (kBox - size.width()) / 2, box.bottom() + 1 - size.height(),
                            size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, thumb);
        break;
    }
    case Thumbnailer::State::Waiting:
    case Thumbnailer::State::Broken: {
        // A page's frame, upright as most pages are.
        const QRect page(box.left() + kBox / 2 - 45, box.top(), 90, kBox);
        painter.setPen(frame);
        // The pen draws one unit beyond a rectangle's width and height, hence the reduction by 1.
        painter.drawRect(page.adjusted(0, 0, -1, -1));
        // In this block page is the rectangle, so the path is read from pages_ again.
        if (thumbnails_.StateOf(pages_.at(index)) == Thumbnailer::State::Broken) {
            painter.drawLine(page.topLeft(), page.bottomRight());
            painter.drawLine(page.topRight(), page.bottomLeft());
        }
        break;
    }
    }
    // Without a slash lastIndexOf gives -1, and mid(0) keeps the whole string.
    const QString name = DisplayName(page.mid(page.lastIndexOf(QLatin1Char('/')) + 1));
    const QRect text(cell.left() + 6, box.bottom() + 4, kCellWidth - 12, cell.bottom() - box.bottom() - 4);
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The name goes in last, so a "%1" inside it stays plain text.
    const QString label = QStringLiteral("%1  %2").arg(index + 1).arg(name);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(label, Qt::ElideMiddle, text.width()));
}

PageOverviewDlg::PageOverviewDlg(const QStringList& pages, int current, Thumbnailer& thumbnails,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(tr("Page Overview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new ThumbGrid(pages, current, thumbnails, this);
    layout->addWidget(grid_);
    connect(grid_, &ThumbGrid::Chosen, this, [this](int index) {
        // Set before accept(), which ends exec(); the caller reads Chosen() right after that. Any
        // other way of closing leaves it empty.
        chosen_ = index;
        accept();
    });
    // The grid handles the keys, so it has the focus from the start.
    grid_->setFocus();
}
