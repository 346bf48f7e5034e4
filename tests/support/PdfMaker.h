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

// A PDF of the objects given (object 1 the catalogue), with a sound
// cross-reference table, so that the library reads it as it stands.
inline QByteArray RawPdf(const QList<QByteArray>& objects) {
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<</Size " + QByteArray::number(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    return out;
}
