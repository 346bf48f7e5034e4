#pragma once

#include <QString>

// The part of path from its last separator on, the separator included: the
// name a move or copy gives its target.
QString LastComponent(const QString& path);
