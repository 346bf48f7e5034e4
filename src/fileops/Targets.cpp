/*
 * Cuts "/a/b" to "/b"; a path without a separator stays whole.
 */
#include "fileops/Targets.h"

#include "common/Paths.h"

QString LastComponent(const QString& path) {
    const qsizetype at = path.lastIndexOf(PathSeparator());
    return at < 0 ? path : path.mid(at);
}
