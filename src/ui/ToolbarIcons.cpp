/*
 * Builds icons that hold just a name and a colour until they are painted. Pixmap requests run
 * through scaledPixmap into paint, whose first call makes Renderer load and recolour the SVG; the
 * parsed drawing then serves later sizes and modes.
 */
#include "ui/ToolbarIcons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

class InkedSvgEngine : public QIconEngine {
public:
    InkedSvgEngine(QString name, QColor ink) : name_(std::move(name)), ink_(std::move(ink)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer& svg = Renderer();
        if (!svg.isValid()) return;
        painter->save();
        // Greyed as the style greys a disabled button's text.
        if (mode == QIcon::Disabled) painter->setOpacity(0.4);
        svg.render(painter, rect);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Size 24 x 24 at scale 2 gives 48 x 48 pixels; the ratio is set after painting, so the
        // rectangle below counts real pixels.
        QPixmap drawn(size * scale);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            paint(&painter, QRect(QPoint(0, 0), drawn.size()), mode, state);
        }
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy starts without a renderer and parses the SVG again at its own first paint.
    QIconEngine* clone() const override { return new InkedSvgEngine(name_, ink_); }

private:
    QSvgRenderer& Renderer() {
        if (!renderer_) {
            QFile file(QStringLiteral(":/icons/%1.svg").arg(name_));
            // An unreadable file gives empty data: the renderer is invalid but kept, so paint
            // draws nothing and the file is not retried.
            QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            svg.replace(kIconInk, ink_.name(QColor::HexRgb).toLatin1());
            renderer_ = std::make_unique<QSvgRenderer>(svg);
        }
        return *renderer_;
    }

    QString name_;
    QColor ink_;
    std::unique_ptr<QSvgRenderer> renderer_;
};

} // namespace

QIcon ToolbarIcon(const QString& name, const QPalette& palette) {
    // QIcon owns the engine. The colour is fixed here, so a changed palette needs a new icon.
    return QIcon(new InkedSvgEngine(name, palette.color(QPalette::Active, QPalette::WindowText)));
}
