/*
 * Stamps a file with its size, modification time and, off Windows, its inode, so that comparing
 * two stamps tells a changed file, and opens files by their native name.
 */
#include "book/FileStamp.h"

#include "common/NativeNames.h"

#include <QDateTime>
#include <QFileInfo>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool StampOf(const QString& path, FileStamp& stamp) {
#ifdef _WIN32
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    stamp = {info.size(), info.lastModified().toMSecsSinceEpoch(), 0};
    return true;
#else
    struct stat st {};
    if (::stat(NativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // In nanoseconds, 5 s and 20 ns giving 5000000020; ModifiedSeconds divides by the same factor,
    // so the two must change together.
    stamp = {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
             quint64(st.st_ino)};
    return true;
#endif
}

qint64 FileStamp::ModifiedSeconds() const {
#ifdef _WIN32
    return modified / 1000; // milliseconds here
#else
    return modified / 1000000000;
#endif
}

bool OpenByBytes(const QString& path, QFile& file) {
#ifdef _WIN32
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#else
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // From here the QFile closes fd; had it failed to open, fd would still be ours to close.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
#endif
}
