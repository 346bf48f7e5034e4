#pragma once

#include <QProxyStyle>

// The application's style with the toolbar's extension arrow drawn from the
// program's own SVG. The style's bitmap for it is read through Qt's image
// plugins, whose first use loads every one of them (some 25 libraries) while
// the window is being built; the first page does not wait for that, nor for
// the SVG plugin: the arrow is read when it is first drawn.
class StartupStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
