/*
 * Sets the application-wide icon unless one is already set.
 */
#include "ui/AppIcon.h"

#include <QApplication>
#include <QIcon>

void SetApplicationIcon() {
    if (!QApplication::windowIcon().isNull()) return;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/folvane.svg")));
}
