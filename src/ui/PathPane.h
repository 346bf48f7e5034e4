#pragma once

#include <QLabel>

class QFontMetrics;

// The status bar's path text fitted to width: the path elided in its middle
// so that the page name at its end stays readable; the notes that follow
// it ("  [...]") are shortened first, and dropped when the path alone
// needs all the room.
QString FitPathText(const QString& text, const QFontMetrics& metrics, int width);

// The status bar's first pane: text() keeps the whole text; what is drawn
// is fitted to the pane's width.
class PathPane : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
