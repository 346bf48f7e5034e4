#include "ui/StartupStyle.h"

QIcon StartupStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        return QIcon(QStringLiteral(":/icons/toolbar-extension.svg"));
    case SP_ToolBarVerticalExtensionButton: {
        // The same arrows, pointing down.
        const QPixmap right = QIcon(QStringLiteral(":/icons/toolbar-extension.svg")).pixmap(16, 16);
        return QIcon(right.transformed(QTransform().rotate(90)));
    }
    default: return QProxyStyle::standardIcon(icon, option, widget);
    }
}
