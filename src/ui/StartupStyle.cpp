#include "ui/StartupStyle.h"

#include <QIconEngine>
#include <QPainter>

#include <functional>
#include <utility>

namespace {

// An icon made the first time it is drawn: the extension arrow is drawn
// only when the toolbar overflows, and reading its SVG loads a plugin the
// first frame need not wait for.
class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    // Drawn from SVG: any size it is asked for.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new LazyIconEngine(make_); }

private:
    const QIcon& Icon() {
        if (icon_.isNull()) icon_ = make_();
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
};

QIcon ExtensionArrow() {
    return QIcon(QStringLiteral(":/icons/toolbar-extension.svg"));
}

} // namespace

QIcon StartupStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton: return QIcon(new LazyIconEngine(ExtensionArrow));
    case SP_ToolBarVerticalExtensionButton:
        // The same arrows, pointing down.
        return QIcon(new LazyIconEngine([] {
            return QIcon(ExtensionArrow().pixmap(16, 16).transformed(QTransform().rotate(90)));
        }));
    default: return QProxyStyle::standardIcon(icon, option, widget);
    }
}
