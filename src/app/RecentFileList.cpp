/*
 * Holds the recent paths in memory and mirrors them to QSettings: read once at construction, then
 * written whole by Save, at once or when SavePending or the destructor finds a change put off.
 */
#include "app/RecentFileList.h"

#include <QSettings>

namespace {
const char* const kKey = "Recent File List/paths";
}

RecentFileList::RecentFileList() {
    paths_ = QSettings().value(QLatin1String(kKey)).toStringList().mid(0, kMaxEntries);
}

RecentFileList::~RecentFileList() {
    SavePending();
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
    // Each write stores the whole list, so nothing put off earlier remains.
    pending_ = false;
    QSettings().setValue(QLatin1String(kKey), paths_);
}
