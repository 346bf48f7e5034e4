#pragma once

#include <QStringList>

// The most recently opened paths, newest first, kept in the user's profile
// (QSettings of the application). The profile is written on a thread of its
// own: writing it syncs it to disk, which the window's thread never waits
// for. A list made later (in this viewer) reads what the saves before wrote.
class RecentFileList {
public:
    static constexpr int kMaxEntries = 10;

    RecentFileList();
    // A save put off is done at the latest here, and every save is on disk
    // once this returns.
    ~RecentFileList();
    RecentFileList(const RecentFileList&) = delete;
    RecentFileList& operator=(const RecentFileList&) = delete;

    const QStringList& Paths() const { return paths_; }
    // Moves path to the front, dropping the oldest beyond the limit, and
    // stores the list; with saveNow off the store waits for SavePending (at
    // start-up: writing the profile costs more than opening a folder).
    void Add(const QString& path, bool saveNow = true);
    void Clear();
    void SavePending();

private:
    void Save();
    QStringList paths_;
    bool pending_ = false;
};
