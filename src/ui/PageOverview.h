#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QStringList>

#include <optional>

class Thumbnailer;

// The pages of a folder as a grid of thumbnails, one selected. The arrow
// keys, Page Up and Down, Home and End move the selection; Return, Enter or
// a click choose a page. Thumbnails are asked for as the grid scrolls, the
// ones in view first, and drawn as they come in; until then a page is a
// frame, and a page that does not decode a crossed frame.
class ThumbGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    ThumbGrid(QStringList pages, int current, Thumbnailer& thumbnails, QWidget* parent = nullptr);
    ~ThumbGrid() override;

    int Selected() const { return selected_; }
    int Columns() const;
    // Rows wholly in view.
    int RowsShown() const;
    // The cell of a page, in the viewport's coordinates.
    QRect CellRect(int index) const;

Q_SIGNALS:
    void Chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;

private:
    void Select(int index);
    void LayOut();
    // Asks for the thumbnails in view, then those a screen below and above.
    void WantVisible();
    int IndexAt(QPoint point) const;
    void PaintCell(QPainter& painter, int index);

    QStringList pages_;
    int selected_;
    Thumbnailer& thumbnails_;
};

// "Page Overview": the grid over the whole view; the page chosen, or none
// when it closed by Escape.
class PageOverviewDlg : public QDialog {
    Q_OBJECT
public:
    PageOverviewDlg(const QStringList& pages, int current, Thumbnailer& thumbnails,
                    QWidget* parent = nullptr);
    std::optional<int> Chosen() const { return chosen_; }
    ThumbGrid& Grid() { return *grid_; }

private:
    ThumbGrid* grid_;
    std::optional<int> chosen_;
};
