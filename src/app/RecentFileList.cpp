#include "app/RecentFileList.h"

#include "common/BackgroundJobs.h"

#include <QSettings>

namespace {

const char* const kKey = "Recent File List/paths";

// One queue for every list of the process, so that the saves reach the
// profile in the order they were made.
BackgroundJobs& ProfileSaves() {
    static BackgroundJobs saves;
    return saves;
}

} // namespace

RecentFileList::RecentFileList() {
    ProfileSaves().Drain();
    paths_ = QSettings().value(QLatin1String(kKey)).toStringList().mid(0, kMaxEntries);
}

RecentFileList::~RecentFileList() {
    SavePending();
    ProfileSaves().Drain();
}

void RecentFileList::Add(const QString& path, bool saveNow) {
    if (path.isEmpty()) return;
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > kMaxEntries) paths_.removeLast();
    if (saveNow)
        Save();
    else
        pending_ = true;
}

void RecentFileList::SavePending() {
    if (pending_) Save();
}

void RecentFileList::Clear() {
    paths_.clear();
    Save();
}

void RecentFileList::Save() {
    pending_ = false;
    // QSettings writes the whole profile to a new file and renames it over
    // the old one (never half-written), at the end of the job.
    // The job gets strings of its own: a string shared with the window's
    // thread is counted inside Qt on both, a count the thread checker does
    // not see.
    QStringList paths;
    paths.reserve(paths_.size());
    for (const QString& path : paths_) paths.append(QString(path.constData(), path.size()));
    ProfileSaves().Post([paths = std::move(paths)] { QSettings().setValue(QLatin1String(kKey), paths); });
}
