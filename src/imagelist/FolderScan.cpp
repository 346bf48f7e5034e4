#include "imagelist/FolderScan.h"

#include "app/ViewHost.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef _WIN32
#include <QDirIterator>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

bool TooLong(const QString& folder, ViewHost* host) {
    if (folder.size() <= kMaxFolderPathLength) return false;
    if (host) host->ShowMessage(QString::fromLatin1(kPathTooLongMessage));
    return true;
}

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

constexpr const char16_t* kImageExtensions[] = {u"jpg", u"bmp", u"png", u"gif", u"tif", u"ico"};

bool WildcardAll(const QString& pattern) {
    return pattern == QLatin1String("*.*") || pattern == QLatin1String("*");
}

// Identity of a directory, to keep a walk on one file system and out of loops.
struct FolderId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const FolderId&) const = default;
};

bool IdentifyFolder(const QString& folder, FolderId& id) {
#ifdef _WIN32
    Q_UNUSED(folder);
    id = {};
    return true; // no directory links that loop without reparse points; not tracked
#else
    struct stat st {};
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder);
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
#endif
}

class ImageFolderSearch {
public:
    ImageFolderSearch(ViewHost* host, FolderId root) : host_(host), device_(root.device) {
        onPath_.push_back(root);
    }

    std::optional<QString> Find(const QString& folder, int direction) {
        if (TooLong(folder, host_)) return std::nullopt;
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder, entries)) return std::nullopt;

        std::vector<FolderEntry> dirs, files;
        for (FolderEntry& e : entries) (e.IsDirectory() ? dirs : files).push_back(std::move(e));
        SortEntriesByName(dirs);
        SortEntriesByName(files);
        std::vector<FolderEntry> ordered = std::move(dirs);
        ordered.insert(ordered.end(), std::make_move_iterator(files.begin()),
                       std::make_move_iterator(files.end()));
        if (direction < 0) std::reverse(ordered.begin(), ordered.end());

        for (const FolderEntry& e : ordered) {
            if (!e.IsDirectory()) {
                if (HasImageExtension(e.name)) return folder;
                continue;
            }
            const QString sub = JoinPath(folder, e.name);
            FolderId id;
            if (!IdentifyFolder(sub, id)) continue;
            // Never into another file system, never back up the current path.
            if (id.device != device_) continue;
            if (std::find(onPath_.begin(), onPath_.end(), id) != onPath_.end()) continue;
            onPath_.push_back(id);
            std::optional<QString> found = Find(sub, direction);
            onPath_.pop_back();
            if (found) return found;
        }
        return std::nullopt;
    }

private:
    ViewHost* host_;
    unsigned long long device_;
    std::vector<FolderId> onPath_;
};

} // namespace

QString FolderOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(PathSeparator());
    return at < 0 ? QString() : path.left(at);
}

QString JoinPath(const QString& folder, const QString& name) {
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    path += PathSeparator();
    path += name;
    return path;
}

bool HasSeparator(const QString& path) { return path.contains(PathSeparator()); }

bool IsImageName(const QString& text) {
    QString lower = text;
    for (QChar& c : lower) c = QChar(FoldAscii(c.unicode()));
    for (const char16_t* ext : {u".jpg", u".bmp", u".png", u".gif", u".tif", u".ico"}) {
        if (lower.indexOf(QStringView(ext)) >= 1) return true;
    }
    return false;
}

bool HasImageExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fileName.size() - dot - 1 < 3) return false;
    const QChar* ext = fileName.constData() + dot + 1;
    for (const char16_t* candidate : kImageExtensions) {
        if (FoldAscii(ext[0].unicode()) == candidate[0] &&
            FoldAscii(ext[1].unicode()) == candidate[1] &&
            FoldAscii(ext[2].unicode()) == candidate[2])
            return true;
    }
    return false;
}

bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries) {
#ifdef _WIN32
    const QString root = folder.isEmpty() ? QStringLiteral("\\") : folder + QLatin1Char('\\');
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!QFileInfo(root).isDir()) return false;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.push_back({info.isDir() ? FolderEntry::kDirectoryBit : 0u, info.fileName()});
    }
#else
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir) return false;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link counts as what it points to, as a folder search reports it.
            struct stat st {};
            isDir = ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({isDir ? FolderEntry::kDirectoryBit : 0u, QFile::decodeName(name)});
    }
    ::closedir(dir);
#endif
    // Plain code-unit order first, so that names the natural order ties keep
    // one repeatable order whatever the file system returns.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

void ScanImageFiles(QStringList& list, const QString& folder, const QString& pattern,
                    ViewHost* host) {
    if (TooLong(folder, host)) return;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return;
    const bool all = WildcardAll(pattern);
    for (const FolderEntry& e : entries) {
        if (e.IsDirectory() || !HasImageExtension(e.name)) continue;
        if (!all && !QDir::match(pattern, e.name)) continue;
        list.append(JoinPath(folder, e.name));
    }
}

void ScanSubfolders(const QString& folder, QStringList& list, ViewHost* host) {
    if (TooLong(folder, host)) return;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return;
    for (const FolderEntry& e : entries) {
        if (e.IsDirectory()) list.append(JoinPath(folder, e.name));
    }
    SortPathList(list);
}

std::optional<QString> FindImageFolder(const QString& folder, int direction, ViewHost* host) {
    if (TooLong(folder, host)) return std::nullopt;
    FolderId root;
    if (!IdentifyFolder(folder, root)) return std::nullopt;
    return ImageFolderSearch(host, root).Find(folder, direction);
}
