#include "imagelist/FolderScan.h"

#include "book/Book.h"

#include "common/NativeNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include <QDirIterator>
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

bool TooLong(const QString& folder, ScanNotes* notes) {
    if (folder.size() <= kMaxFolderPathLength) return false;
    if (notes) ++notes->tooLong;
    return true;
}

} // namespace

bool BookTooLong(const BookPlace& place, ScanNotes* notes) {
    return TooLong(FolderOf(place.book->Path()), notes);
}

namespace {

bool WildcardAll(const QString& pattern) {
    return pattern == QLatin1String("*.*") || pattern == QLatin1String("*");
}

} // namespace

bool IdentifyFolder(const QString& folder, FolderId& id) {
#ifdef _WIN32
    // The volume and the file index name a folder whatever path reaches it.
    const QString native = folder.isEmpty() ? QStringLiteral("\\") : folder + QLatin1Char('\\');
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), 0,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(handle, &info) &&
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ::CloseHandle(handle);
    if (!ok) return false;
    id = {info.dwVolumeSerialNumber,
          (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
#else
    struct stat st {};
    const QByteArray native = NativePath(folder);
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
#endif
}

namespace {

class ImageFolderSearch {
public:
    ImageFolderSearch(ScanNotes* notes, FolderId root, const SearchProgress* progress)
        : notes_(notes), device_(root.device), progress_(progress) {
        onPath_.push_back(root);
        if (progress_ && progress_->report) {
            clock_.start();
            nextReportMs_ = progress_->firstAfterMs;
        }
    }

    std::optional<QString> Find(const QString& folder, int direction) {
        if (TooLong(folder, notes_)) return std::nullopt;
        Report(folder);
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder, entries)) return std::nullopt;

        // Sub-folders come before the folder's own files, and the other way
        // round backwards; which image file is met first does not matter.
        // Books stand among the sub-folders.
        std::vector<FolderEntry> dirs;
        bool holdsImage = false;
        for (FolderEntry& e : entries) {
            if (e.IsDirectory() || (e.IsRegular() && IsBookEntry(folder, e.name)))
                dirs.push_back(std::move(e));
            else
                holdsImage = holdsImage || (e.IsRegular() && HasImageExtension(e.name));
        }
        if (direction < 0 && holdsImage) return folder;
        SortEntriesByName(dirs);
        if (direction < 0) std::reverse(dirs.begin(), dirs.end());

        for (const FolderEntry& e : dirs) {
            const QString sub = JoinPath(folder, e.name);
            if (!e.IsDirectory()) {
                if (const std::shared_ptr<const Book> book = Book::Open(sub))
                    if (std::optional<QString> chapter = book->FirstChapterWithPages({}, direction))
                        return chapter;
                continue;
            }
            FolderId id;
            if (!IdentifyFolder(sub, id)) continue;
            // Never into another file system, never back up the current path.
            if (id.device != device_) continue;
            if (std::find(onPath_.begin(), onPath_.end(), id) != onPath_.end()) continue;
            // A folder reached twice (links making a diamond) is searched once:
            // what it held the first time is all it holds.
            if (!visited_.insert({id.device, id.inode}).second) continue;
            onPath_.push_back(id);
            std::optional<QString> found = Find(sub, direction);
            onPath_.pop_back();
            if (found) return found;
        }
        if (holdsImage) return folder;
        return std::nullopt;
    }

private:
    void Report(const QString& folder) {
        if (!clock_.isValid() || clock_.elapsed() < nextReportMs_) return;
        progress_->report(folder);
        nextReportMs_ = clock_.elapsed() + progress_->everyMs;
    }

    ScanNotes* notes_;
    unsigned long long device_;
    const SearchProgress* progress_;
    QElapsedTimer clock_;
    qint64 nextReportMs_ = 0;
    std::vector<FolderId> onPath_;
    std::set<std::pair<unsigned long long, unsigned long long>> visited_;
};

} // namespace

namespace {

bool Keep(ListFilter filter, bool isDir, bool imageName) {
    switch (filter) {
    case ListFilter::All: return true;
    case ListFilter::ImageFiles: return !isDir && imageName;
    case ListFilter::Directories: return isDir;
    }
    return true;
}

} // namespace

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
            out += DecodeKeepingBytes(name.data(), qsizetype(name.size()));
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

// folder's entry name as a full path, built in one allocation. The root given
// as "/" takes no second separator.
QString EntryPath(const QString& folder, NameRef name) {
    QString path;
    path.reserve(folder.size() + 1 + qsizetype(name.size()));
    path += folder;
    if (!folder.endsWith(PathSeparator())) path += PathSeparator();
    AppendName(path, name);
    return path;
}

// Calls reserve(count) once, then visit(isDirectory, isFile, name) for the kept
// entries of folder in name order. hidden, when given, learns the format of
// a page More Formats would read, while it is off.
template <typename Reserve, typename Visit>
bool VisitFolder(const QString& folder, ListFilter filter, Reserve reserve, Visit visit,
                 QString* hidden = nullptr) {
    const auto noteHidden = [hidden](const auto* name, std::size_t length, bool imageName) {
        if (imageName || !hidden || !hidden->isEmpty() || MoreFormats() ||
            !HasMoreImageExtension(name, length))
            return;
        *hidden = MoreFormatName(NameText(NameRef(name, length)));
    };
#ifdef _WIN32
    const QString root = folder.isEmpty() ? QStringLiteral("\\") : folder + QLatin1Char('\\');
    if (!QFileInfo(root).isDir()) return false;
    std::vector<FolderEntry> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (info.isDir() && info.isHidden()) continue; // hidden folders are passed over
        noteHidden(reinterpret_cast<const char16_t*>(name.utf16()), std::size_t(name.size()),
                   HasImageExtension(name));
        if (!Keep(filter, info.isDir(), info.isFile() && HasImageExtension(name))) continue;
        entries.push_back({info.isDir() ? FolderEntry::kDirectoryBit
                                        : (info.isFile() ? FolderEntry::kRegularBit : 0u),
                           name});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    reserve(entries.size());
    for (const FolderEntry& e : entries) visit(e.IsDirectory(), e.IsRegular(), QStringView(e.name));
#else
    const QByteArray native = NativePath(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir) return false;
    // Names stay bytes until they are kept and sorted: a stat or a string per
    // entry would cost several times the listing itself.
    struct Raw {
        std::size_t offset, length;
        bool isDir, isFile;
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
        noteHidden(name, length, imageName);
        if (filter == ListFilter::ImageFiles && !imageName) continue;
        bool isDir = e->d_type == DT_DIR;
        bool isFile = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link counts as what it points to, as a folder search reports it.
            struct stat st {};
            const bool known = ::fstatat(fd, name, &st, 0) == 0;
            isDir = known && S_ISDIR(st.st_mode);
            isFile = known && S_ISREG(st.st_mode);
        }
        // Hidden folders (caches, settings) are no books.
        if (isDir && name[0] == '.') continue;
        // Only regular files are images: a FIFO or a device named like one
        // would block the decoder forever.
        if (!Keep(filter, isDir, isFile && imageName)) continue;
        raws.push_back({arena.size(), length, isDir, isFile});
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
    for (const Raw& r : raws) visit(r.isDir, r.isFile, view(r));
#endif
    return true;
}

} // namespace

bool ListFolder(const QString& folder, std::vector<FolderEntry>& entries, ListFilter filter) {
    return VisitFolder(
        folder, filter, [&entries](std::size_t n) { entries.reserve(entries.size() + n); },
        [&entries](bool isDir, bool isFile, NameRef name) {
            entries.push_back({isDir    ? FolderEntry::kDirectoryBit
                               : isFile ? FolderEntry::kRegularBit
                                        : 0u,
                               NameText(name)});
        });
}

void ScanImageFiles(QStringList& list, const QString& folder, const QString& pattern,
                    ScanNotes* notes) {
    if (TooLong(folder, notes)) return;
    const bool all = WildcardAll(pattern);
    auto reserve = [&list](std::size_t n) { list.reserve(list.size() + qsizetype(n)); };
    VisitFolder(
        folder, ListFilter::ImageFiles, reserve,
        [&](bool, bool, NameRef name) {
            if (!all && !QDir::match(pattern, NameText(name))) return;
            QString path = EntryPath(folder, name);
            if (!IsBookByContent(path)) list.append(std::move(path));
        },
        notes ? &notes->hiddenFormat : nullptr);
}

bool ScanFolder(const QString& folder, QStringList& imageFiles, QStringList& subfolders,
                ScanNotes* notes) {
    if (TooLong(folder, notes)) return false;
    auto reserve = [](std::size_t) {};
    return VisitFolder(folder, ListFilter::All, reserve,
                       [&](bool isDir, bool isFile, NameRef name) {
                           if (isDir) {
                               subfolders.append(EntryPath(folder, name));
                           } else if (isFile) {
                               const QString path = EntryPath(folder, name);
                               // A book, as a sub-folder; a TIFF of pages is
                               // named as an image.
                               if (HasImageExtension(name.data(), name.size()))
                                   (IsBookByContent(path) ? subfolders : imageFiles).append(path);
                               else if (IsBookName(path))
                                   subfolders.append(path);
                           }
                       },
                       notes ? &notes->hiddenFormat : nullptr);
}

void ScanSubfolders(const QString& folder, QStringList& list, ScanNotes* notes) {
    // A book's chapters stand as its sub-folders, at any depth the archive
    // holds: the length limit is the file system's, the book file's folder.
    if (const std::optional<BookPlace> book = FindBookFolder(folder)) {
        if (!BookTooLong(*book, notes)) list += book->book->Chapters(book->entry);
        return;
    }
    if (TooLong(folder, notes)) return;
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return;
    for (const FolderEntry& e : entries) {
        if (e.IsDirectory() || (e.IsRegular() && IsBookEntry(folder, e.name)))
            list.append(JoinPath(folder, e.name));
    }
    SortPathList(list);
}

std::optional<QString> FindImageFolder(const QString& folder, int direction, ScanNotes* notes,
                                       const SearchProgress* progress) {
    if (const std::optional<BookPlace> book = FindBookFolder(folder)) {
        if (BookTooLong(*book, notes)) return std::nullopt;
        return book->book->FirstChapterWithPages(book->entry, direction);
    }
    if (TooLong(folder, notes)) return std::nullopt;
    FolderId root;
    if (!IdentifyFolder(folder, root)) return std::nullopt;
    return ImageFolderSearch(notes, root, progress).Find(folder, direction);
}
