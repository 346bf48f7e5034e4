#include "app/RecentFileList.h"

#include <QSettings>

namespace {
const char* const kKey = "Recent File List/paths";
}

RecentFileList::RecentFileList() {
    paths_ = QSettings().value(QLatin1String(kKey)).toStringList().mid(0, kMaxEntries);
}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) return;
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > kMaxEntries) paths_.removeLast();
    Save();
}

void RecentFileList::Clear() {
    paths_.clear();
    Save();
}

void RecentFileList::Save() const {
    QSettings().setValue(QLatin1String(kKey), paths_);
}
