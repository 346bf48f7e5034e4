#pragma once

#include <QString>

// File operations that never replace what is already there and never leave
// a partial file behind: on any failure the source is as it was and the
// target folder holds nothing new.

// Moves a file; across file systems by a flushed copy under a temporary name
// in the target folder, renamed into place, and only then the source removed.
bool MoveFileNoReplace(const QString& source, const QString& destination);
// Copies a file (contents and permission bits) by the same temporary route.
bool CopyFileNoReplace(const QString& source, const QString& destination);
// Renames a folder on one file system; fails across file systems and into
// the folder itself.
bool MoveFolderNoReplace(const QString& source, const QString& destination);
