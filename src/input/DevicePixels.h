#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>

// Window units (what the settings, the resume position and the window's
// geometry are given in) in the screen's own pixels, ratio of them to a unit.
inline QSize DeviceSize(QSize units, double ratio) {
    return (QSizeF(units) * ratio).toSize();
}
inline QPoint DevicePoint(QPointF units, double ratio) {
    return (units * ratio).toPoint();
}
