#pragma once

#include <QColor>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <vector>

// One page of a test PDF: its size in points, its colour, and a line of
// vector text drawn across it when text is set.
struct PdfPageSpec {
    QSizeF points{595, 842}; // A4
    QColor colour = Qt::white;
    QString text;
};

// Writes a PDF of those pages through Qt's own writer.
inline bool MakePdf(const QString& path, const std::vector<PdfPageSpec>& pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PdfPageSpec& page = pages[i];
        writer.setPageSize(QPageSize(page.points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (i == 0 && !painter.begin(&writer)) return false;
        if (i > 0 && !writer.newPage()) return false;
        painter.fillRect(QRectF(QPointF(0, 0), page.points), page.colour);
        if (!page.text.isEmpty()) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(12);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(20, 20, page.points.width() - 40, page.points.height() - 40),
                             Qt::TextWordWrap, page.text);
        }
    }
    return painter.end();
}
