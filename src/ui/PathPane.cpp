/*
 * Shortens the text only while painting, so a wider pane shows more again without the text being
 * set anew.
 */
#include "ui/PathPane.h"

#include <QFontMetrics>
#include <QPainter>

QString FitPathText(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const qsizetype notesAt = text.indexOf(QLatin1String("  ["));
    const QString path = notesAt < 0 ? text : text.left(notesAt);
    const int pathWidth = metrics.horizontalAdvance(path);
    // With a path of 200 px and a width of 300, the notes get the remaining 100. At a path of
    // exactly 300 nothing is left for them, and the last return gives the path whole.
    if (notesAt >= 0 && pathWidth < width)
        return path + metrics.elidedText(text.mid(notesAt), Qt::ElideRight, width - pathWidth);
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

void PathPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     FitPathText(text(), fontMetrics(), area.width()));
}
