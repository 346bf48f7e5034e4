#include "settings/Bookmarks.h"

#include "settings/IniFile.h"

#include "common/NumberText.h"
#include "common/Paths.h"
#include "common/SettingsPath.h"

#include <QFile>

namespace {

QString BookmarkPath() {
    return SettingsFilePath(QString::fromLatin1(kBookmarkFileName));
}

QString Section(int number) {
    return QString::fromLatin1(kBookmarkSection) + QString::number(number);
}

const QString kSection = QString::fromLatin1(kBookmarkSection);
const QString kCount = QStringLiteral("count");
const QString kName = QStringLiteral("name");
const QString kPath = QStringLiteral("path");
const QString kOffset = QStringLiteral("soffset");

// Loads the file; false when it exists but cannot be read. A missing file
// is an empty document.
bool LoadExisting(IniFile& ini, bool& exists) {
    exists = QFile::exists(BookmarkPath());
    return ini.Load(BookmarkPath()) || !exists;
}

} // namespace

int LeadingInteger(const QString& text) {
    return int(qint32(ParseKeyCode(text)));
}

QList<Bookmark> ReadBookmarks() {
    QList<Bookmark> list;
    IniFile ini;
    if (!ini.Load(BookmarkPath())) return list;
    const int count = LeadingInteger(ini.GetValue(kSection, kCount));
    for (int i = 1; i <= count; ++i) {
        const QString section = Section(i);
        list.append({ini.GetValue(section, kName), ini.GetValue(section, kPath),
                     ini.GetValue(section, kOffset)});
    }
    return list;
}

AddOutcome AddBookmark(const QString& name, const QString& path, int offset) {
    IniFile ini;
    bool exists = false;
    if (!LoadExisting(ini, exists)) return AddOutcome::FileUnreadable;
    const int n = LeadingInteger(ini.GetValue(kSection, kCount)) + 1;
    IniSection& section = ini.GetOrAddSection(Section(n));
    section.GetOrAddEntry(kName).value = name;
    section.GetOrAddEntry(kPath).value = path;
    section.GetOrAddEntry(kOffset).value = QString::number(offset);
    ini.SetValue(kSection, kCount, QString::number(n));
    ini.Save(BookmarkPath());
    return AddOutcome::Added;
}

void DeleteBookmark(int row) {
    IniFile ini;
    if (row < 0 || !ini.Load(BookmarkPath())) return;
    const int count = LeadingInteger(ini.GetValue(kSection, kCount));
    // The numbered sections move up by one past the deleted row; every other
    // section and key of the file stays.
    for (int i = row + 1; i < count; ++i) {
        for (const QString& key : {kName, kPath, kOffset})
            ini.SetValue(Section(i), key, ini.GetValue(Section(i + 1), key));
    }
    if (count >= 1) ini.RemoveSection(Section(count));
    ini.SetValue(kSection, kCount, QString::number(count - 1));
    ini.Save(BookmarkPath());
}

QString DefaultBookmarkName(const QString& path, int index) {
    const QString folder = FolderOf(path);
    const QString above = FolderOf(folder);
    auto part = [](const QString& f) {
        return HasSeparator(f) ? f.mid(f.lastIndexOf(PathSeparator()) + 1) + QLatin1Char(' ')
                               : QString();
    };
    return part(above) + part(folder) + QString::asprintf(" %d", index + 1);
}
