#pragma once

#include <QByteArray>
#include <QString>

inline QChar PathSeparator() {
#ifdef _WIN32
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

// The text before the last separator; empty when there is none. An empty
// folder text stands for the root.
QString FolderOf(const QString& path);
QString JoinPath(const QString& folder, const QString& name);
bool HasSeparator(const QString& path);
// Whether path is folder or lies below it.
bool IsWithin(const QString& path, const QString& folder);
// Makes folder (its parent exists) private to the user: true when it is
// then a folder of the user's own, never a link planted in its place.
bool MakePrivateFolder(const QString& folder);
// Whether folder is a folder of the user's own, not a link to one.
bool IsOwnFolder(const QString& folder);
// Whether path is a regular file of the user's own, not a link to one.
bool IsOwnFile(const QString& path);

// How a file written whole gets its mode.
enum class FileAccess {
    Private,  // 0600: the user's alone
    AsBefore, // the mode the file had; a new one as a new file is made (0666 less the umask)
};

enum class WriteOutcome {
    Written,
    Link,   // a link stands at the name: it is left alone, nothing is written
    Failed, // the old file, if any, is as it was
};

// Writes bytes as the file path, whole or not at all, never through a link:
// into a new private temporary file beside it (made where no name was),
// flushed to disk, then renamed over path, only when path is missing or a
// regular file. Whatever fails half-way, no temporary file is left. The
// folder must be a folder of the user's; where it must also not be a link
// (the viewer's own folders), the caller makes it with MakePrivateFolder.
WriteOutcome WriteFileWhole(const QString& path, const QByteArray& bytes, FileAccess access);
