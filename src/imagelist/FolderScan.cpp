#include "imagelist/FolderScan.h"

#include "imagelist/AsciiFold.h"

#include "app/ViewHost.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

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

        // Sub-folders come before the folder's own files, and the other way
        // round backwards; which image file is met first does not matter.
        std::vector<FolderEntry> dirs;
        bool holdsImage = false;
        for (FolderEntry& e : entries) {
            if (e.IsDirectory())
                dirs.push_back(std::move(e));
            else
                holdsImage = holdsImage || HasImageExtension(e.name);
        }
        if (direction < 0 && holdsImage) return folder;
        SortEntriesByName(dirs);
        if (direction < 0) std::reverse(dirs.begin(), dirs.end());

        for (const FolderEntry& e : dirs) {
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
        if (holdsImage) return folder;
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

bool HasSeparator(const QString& path) {
    return path.contains(PathSeparator());
}

bool IsImageName(const QString& text) {
    QString lower = text;
    for (QChar& c : lower) c = QChar(FoldAscii(c.unicode()));
    for (const char16_t* ext : {u".jpg", u".bmp", u".png", u".gif", u".tif", u".ico"}) {
        if (lower.indexOf(QStringView(ext)) >= 1) return true;
    }
    return false;
}

namespace {

template <typename Char> bool HasImageExtension(const Char* name, std::size_t length) {
    std::size_t dot = length;
    while (dot > 0 && name[dot - 1] != Char('.')) --dot;
    if (dot == 0 || length - dot < 3) return false;
    const Char* ext = name + dot;
    for (const char16_t* candidate : kImageExtensions) {
        if (FoldAscii(char16_t(ext[0])) == candidate[0] &&
            FoldAscii(char16_t(ext[1])) == candidate[1] &&
            FoldAscii(char16_t(ext[2])) == candidate[2])
            return true;
    }
    return false;
}

bool Keep(ListFilter filter, bool isDir, bool imageName) {
    switch (filter) {
    case ListFilter::All: return true;
    case ListFilter::ImageFiles: return !isDir && imageName;
    case ListFilter::Directories: return isDir;
    }
    return true;
}

} // namespace

bool HasImageExtension(const QString& fileName) {
    return HasImageExtension(reinterpret_cast<const char16_t*>(fileName.utf16()),
                             std::size_t(fileName.size()));
}

namespace {

#ifdef _WIN32
using NameRef = QStringView;
void AppendName(QString& out, NameRef name) {
    out += name;
}
#else
using NameRef = std::string_view;
// Names are bytes in the file-name encoding; ASCII needs no decoder.
void AppendName(QString& out, NameRef name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
            return;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + qsizetype(name.size()));
    QChar* dst = out.data() + at;
    for (const char c : name) *dst++ = QLatin1Char(c);
}
#endif

QString NameText(NameRef name) {
    QString text;
    AppendName(text, name);
    return text;
}

// Calls reserve(count) once, then visit(isDirectory, name) for the kept
// entries of folder in name order.
template <typename Reserve, typename Visit>
bool VisitFolder(const QString& folder, ListFilter filter, Reserve reserve, Visit visit) {
#ifdef _WIN32
    const QString root = folder.isEmpty() ? QStringLiteral("\\") : folder + QLatin1Char('\\');
    if (!QFileInfo(root).isDir()) return false;
    std::vector<FolderEntry> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (!Keep(filter, info.isDir(), HasImageExtension(name))) continue;
        entries.push_back({info.isDir() ? FolderEntry::kDirectoryBit : 0u, name});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    reserve(entries.size());
    for (const FolderEntry& e : entries) visit(e.IsDirectory(), QStringView(e.name));
#else
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir) return false;
    // Names stay bytes until they are kept and sorted: a stat or a string per
    // entry would cost several times the listing itself.
    struct Raw {
        std::size_t offset, length;
        bool isDir;
    };
    // Kept between calls: fresh large buffers cost more in page faults than
    // the listing itself.
    thread_local std::string arena;
    thread_local std::vector<Raw> raws;
    arena.clear();
    raws.clear();
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        const std::size_t length = std::strlen(name);
        const bool imageName = HasImageExtension(name, length);
        if (filter == ListFilter::ImageFiles && !imageName) continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link counts as what it points to, as a folder search reports it.
            struct stat st {};
            isDir = ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!Keep(filter, isDir, imageName)) continue;
        raws.push_back({arena.size(), length, isDir});
        arena.append(name, length);
    }
    ::closedir(dir);
    // UTF-8 byte order is code-point order: the UTF-16 code-unit order but for
    // supplementary characters against U+E000..U+FFFF.
    const char* base = arena.data();
    auto view = [base](const Raw& r) { return std::string_view(base + r.offset, r.length); };
    std::sort(raws.begin(), raws.end(),
              [&view](const Raw& a, const Raw& b) { return view(a) < view(b); });
    reserve(raws.size());
    for (const Raw& r : raws) visit(r.isDir, view(r));
#endif
    return true;
}

} // namespace

bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries, ListFilter filter) {
    return VisitFolder(
        folder, filter, [&entries](std::size_t n) { entries.reserve(entries.size() + n); },
        [&entries](bool isDir, NameRef name) {
            entries.push_back({isDir ? FolderEntry::kDirectoryBit : 0u, NameText(name)});
        });
}

void ScanImageFiles(QStringList& list, const QString& folder, const QString& pattern,
                    ViewHost* host) {
    if (TooLong(folder, host)) return;
    const bool all = WildcardAll(pattern);
    auto reserve = [&list](std::size_t n) { list.reserve(list.size() + qsizetype(n)); };
    VisitFolder(folder, ListFilter::ImageFiles, reserve, [&](bool, NameRef name) {
        if (!all && !QDir::match(pattern, NameText(name))) return;
        QString path;
        path.reserve(folder.size() + 1 + qsizetype(name.size()));
        path += folder;
        path += PathSeparator();
        AppendName(path, name);
        list.append(std::move(path));
    });
}

void ScanSubfolders(const QString& folder, QStringList& list, ViewHost* host) {
    if (TooLong(folder, host)) return;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries, ListFilter::Directories)) return;
    for (const FolderEntry& e : entries) list.append(JoinPath(folder, e.name));
    SortPathList(list);
}

std::optional<QString> FindImageFolder(const QString& folder, int direction, ViewHost* host) {
    if (TooLong(folder, host)) return std::nullopt;
    FolderId root;
    if (!IdentifyFolder(folder, root)) return std::nullopt;
    return ImageFolderSearch(host, root).Find(folder, direction);
}
