#pragma once

#include <QFile>
#include <QString>

// What identifies the contents of a file: a listing or a cached page made
// for other contents is not used.
struct FileStamp {
    qint64 size = -1;
    qint64 modified = 0;
    quint64 file = 0; // the inode, where there is one
    // The modification time in whole seconds since the epoch.
    qint64 ModifiedSeconds() const;
    bool operator==(const FileStamp& o) const {
        return size == o.size && modified == o.modified && file == o.file;
    }
};

// False when path is not a regular file.
bool StampOf(const QString& path, FileStamp& stamp);

// Opens path for reading by its bytes: a name that is not UTF-8 opens as
// it was listed.
bool OpenByBytes(const QString& path, QFile& file);
