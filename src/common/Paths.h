#pragma once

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
