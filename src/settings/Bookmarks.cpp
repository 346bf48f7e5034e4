#include "settings/Bookmarks.h"

#include "settings/IniFile.h"

#include "common/NumberText.h"
#include "common/Paths.h"
#include "common/SettingsPath.h"

#include <QFile>
#include <QFileInfo>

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

// The number of a "bookmarkN" section, or 0.
int SectionNumber(const QString& name) {
    const qsizetype prefix = kSection.size();
    if (name.size() <= prefix || name.size() > prefix + 9 ||
        CompareIniNames(name.left(prefix), kSection) != 0)
        return 0;
    int number = 0;
    for (qsizetype i = prefix; i < name.size(); ++i) {
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9')) return 0;
        number = number * 10 + (name[i].unicode() - '0');
    }
    return number;
}

// The stored count, but no higher than the last numbered section there is:
// a count of millions over one section is one bookmark.
int Count(const IniFile& ini) {
    int highest = 0;
    for (const auto& section : ini.Sections()) highest = qMax(highest, SectionNumber(section->Name()));
    const int most = qMin(highest, kMaxBookmarks);
    // Sections written without their count (by hand, by another program)
    // are listed all the same, and never written over by the next add.
    const IniSection* head = ini.FindSection(kSection);
    if (!head || !head->FindEntry(kCount)) return most;
    return qBound(0, LeadingInteger(ini.GetValue(kSection, kCount)), most);
}

bool HoldsBookmarks(const IniFile& ini) {
    for (const auto& section : ini.Sections()) {
        if (CompareIniNames(section->Name(), kSection) == 0 || SectionNumber(section->Name()) > 0)
            return true;
    }
    return false;
}

bool HoldsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

int LeadingInteger(const QString& text) {
    return int(qint32(ParseKeyCode(text)));
}

QList<Bookmark> ReadBookmarks() {
    IniFile ini;
    if (!ini.Load(BookmarkPath())) return {};
    return BookmarksIn(ini);
}

QList<Bookmark> BookmarksIn(const IniFile& ini) {
    QList<Bookmark> list;
    const int count = Count(ini);
    for (int i = 1; i <= count; ++i) {
        const QString section = Section(i);
        list.append({ini.GetValue(section, kName), ini.GetValue(section, kPath),
                     ini.GetValue(section, kOffset)});
    }
    return list;
}

BookmarkOutcome AddBookmark(const QString& name, const QString& path, int offset) {
    if (HoldsLineBreak(name) || HoldsLineBreak(path)) return BookmarkOutcome::LineBreak;
    IniFile ini;
    bool exists = false;
    if (!LoadExisting(ini, exists)) return BookmarkOutcome::FileUnreadable;
    // A file of something else (another program's, or not text at all) is
    // never written over.
    if (exists && QFileInfo(BookmarkPath()).size() > 0 && !HoldsBookmarks(ini))
        return BookmarkOutcome::NotBookmarks;
    // A row past those read would be written where it is never listed.
    const int n = Count(ini) + 1;
    if (n > kMaxBookmarks) return BookmarkOutcome::Full;
    IniSection& section = ini.GetOrAddSection(Section(n));
    section.GetOrAddEntry(kName).value = name;
    section.GetOrAddEntry(kPath).value = path;
    section.GetOrAddEntry(kOffset).value = QString::number(offset);
    ini.SetValue(kSection, kCount, QString::number(n));
    return ini.Save(BookmarkPath()) ? BookmarkOutcome::Done : BookmarkOutcome::NotStored;
}

BookmarkOutcome DeleteBookmark(int row, const Bookmark& shown) {
    IniFile ini;
    if (!ini.Load(BookmarkPath())) return BookmarkOutcome::FileUnreadable;
    const int count = Count(ini);
    if (row < 0 || row >= count || ini.GetValue(Section(row + 1), kName) != shown.name ||
        ini.GetValue(Section(row + 1), kPath) != shown.path ||
        ini.GetValue(Section(row + 1), kOffset) != shown.offsetText)
        return BookmarkOutcome::Changed;
    // The numbered sections move up by one past the deleted row; every other
    // section and key of the file stays.
    for (int i = row + 1; i < count; ++i) {
        for (const QString& key : {kName, kPath, kOffset})
            ini.SetValue(Section(i), key, ini.GetValue(Section(i + 1), key));
    }
    ini.RemoveSection(Section(count));
    ini.SetValue(kSection, kCount, QString::number(count - 1));
    return ini.Save(BookmarkPath()) ? BookmarkOutcome::Done : BookmarkOutcome::NotStored;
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
