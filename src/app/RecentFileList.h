#pragma once

#include <QStringList>

// The most recently opened paths, newest first, kept in the user's profile
// (QSettings of the application).
class RecentFileList {
public:
    static constexpr int kMaxEntries = 10;

    RecentFileList();
    const QStringList& Paths() const { return paths_; }
    // Moves path to the front, dropping the oldest beyond the limit.
    void Add(const QString& path);
    void Clear();

private:
    void Save() const;
    QStringList paths_;
};
