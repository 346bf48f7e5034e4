#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <functional>
#include <vector>

// One page of a test PDF: its size in points, its colour, a line of vector
// text drawn across it when text is set, and a picture over the whole of it
// (under the text) when one is set, as a scanned page is.
struct PdfPageSpec {
    QSizeF points{595, 842}; // A4
    QColor colour = Qt::white;
    QString text;
    QImage picture = {};
};

// Writes a PDF of count pages through Qt's own writer, each made by pageAt
// as it is written (a book of scans is never held whole).
inline bool MakePdf(const QString& path, int count,
                    const std::function<PdfPageSpec(int)>& pageAt) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (int i = 0; i < count; ++i) {
        const PdfPageSpec page = pageAt(i);
        writer.setPageSize(QPageSize(page.points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (i == 0 && !painter.begin(&writer)) return false;
        if (i > 0 && !writer.newPage()) return false;
        painter.fillRect(QRectF(QPointF(0, 0), page.points), page.colour);
        if (!page.picture.isNull()) painter.drawImage(QRectF(QPointF(0, 0), page.points), page.picture);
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

// Writes a PDF of those pages.
inline bool MakePdf(const QString& path, const std::vector<PdfPageSpec>& pages) {
    return MakePdf(path, int(pages.size()), [&pages](int i) { return pages[std::size_t(i)]; });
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
