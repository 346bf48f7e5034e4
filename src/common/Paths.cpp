#include "common/Paths.h"

#include "common/NativeNames.h"

#include <QDir>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

QString FolderOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(PathSeparator());
    return at < 0 ? QString() : path.left(at);
}

QString JoinPath(const QString& folder, const QString& name) {
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    // The root given as "/" takes no second separator.
    if (!folder.endsWith(PathSeparator())) path += PathSeparator();
    path += name;
    return path;
}

bool HasSeparator(const QString& path) {
    return path.contains(PathSeparator());
}

bool IsWithin(const QString& path, const QString& folder) {
    return path == folder || (path.startsWith(folder) && path.size() > folder.size() &&
                              path.at(folder.size()) == PathSeparator());
}

bool MakePrivateFolder(const QString& folder) {
#ifdef _WIN32
    QDir().mkdir(folder);
    return QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink();
#else
    const QByteArray native = NativePath(folder);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
#endif
}
