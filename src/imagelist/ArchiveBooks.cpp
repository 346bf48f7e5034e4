#include "imagelist/ArchiveBooks.h"

#include "common/ImageNames.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "imagelist/NaturalOrder.h"

#include <archive.h>
#include <archive_entry.h>
#include <libdeflate.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The folder part of an entry path with its trailing "/", or "" at the top.
QString FolderPart(const QString& entry) {
    return entry.left(entry.lastIndexOf(QLatin1Char('/')) + 1);
}

// What identifies the contents of a file: a listing made for other contents
// is not used.
struct FileStamp {
    qint64 size = -1;
    qint64 modified = 0;
    quint64 file = 0; // the inode, where there is one
    bool operator==(const FileStamp& o) const {
        return size == o.size && modified == o.modified && file == o.file;
    }
};

bool StampOf(const QString& path, FileStamp& stamp) {
#ifdef _WIN32
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    stamp = {info.size(), info.lastModified().toMSecsSinceEpoch(), 0};
    return true;
#else
    struct stat st {};
    if (::stat(NativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp = {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
             quint64(st.st_ino)};
    return true;
#endif
}

bool IsFile(const QString& path) {
    FileStamp stamp;
    return StampOf(path, stamp);
}

constexpr const char16_t* kArchiveExtensions[] = {u".cbz", u".zip", u".cbr", u".rar",
                                                  u".cb7", u".7z",  u".cbt", u".tar"};

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// A reader for every format and filter, from the start of the stream; a
// zip by its central directory when it has one, else by its local headers.
ArchiveHandle OpenReader(const QString& path) {
    ArchiveHandle a(archive_read_new());
    if (!a) return a;
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), NativePath(path).constData(), 1 << 16) != ARCHIVE_OK)
        a.reset();
    return a;
}

// Names written without a stated encoding: UTF-8 when they are, else the
// code page of the archive's other such names. Older Japanese archives
// carry Shift-JIS; older Western ones the DOS code page. One choice for the
// whole archive, so that its names sort and read consistently.
class NameGuess {
public:
    void Add(const QByteArray& raw) {
        if (IsUtf8(raw)) return;
        if (!shiftJis_) return;
        QStringDecoder decoder("Shift_JIS");
        const QString text = decoder.decode(raw); // converts only when it becomes a string
        if (!decoder.isValid() || decoder.hasError()) shiftJis_ = false;
    }
    QString Decode(const QByteArray& raw) const {
        if (IsUtf8(raw)) return DecodeKeepingBytes(raw);
        QStringDecoder decoder(shiftJis_ ? "Shift_JIS" : "IBM437");
        QString text = decoder.decode(raw);
        // Without the code page, the bytes are kept as they are.
        if (!decoder.isValid() || decoder.hasError()) return DecodeKeepingBytes(raw);
        return text;
    }

private:
    // Qt's UTF-8 decoder replaces bad bytes without an error: a round trip tells.
    static bool IsUtf8(const QByteArray& raw) { return QString::fromUtf8(raw).toUtf8() == raw; }
    bool shiftJis_ = true;
};

// The path as stored, made a relative "/"-separated path: without leading
// "/" or "./".
QString CleanEntryPath(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("./")))
        path.remove(0, path.startsWith(QLatin1Char('/')) ? 1 : 2);
    return path;
}

// Where a page is and how it is read.
struct BookEntry {
    int order = 0;          // its place in the stored order
    qint64 localHeader = -1; // zip read directly: where its local header is
    qint64 packed = 0;      // zip read directly: its compressed size
    qint64 size = -1;       // its declared size, -1 when not declared
    int method = -1;        // zip read directly: 0 stored, 8 deflated
};

struct BookIndex {
    FileStamp stamp;
    ArchiveListing listing;
    std::unordered_map<QString, BookEntry> entries; // the pages, by entry path
    bool direct = false; // the zip's pages are read from its central directory
};

// A listing entry before it is kept: its stored name, type and place.
struct RawEntry {
    QByteArray name;
    bool utf8 = false;
    bool regular = true;
    bool encrypted = false;
    BookEntry where;
};

// Keeps the image entries of raw in the index, in reading order: inner
// folders as chapters, depth first, sub-folders before their parent's own
// pages, natural order among siblings; duplicate names: the first stands.
void KeepPages(const std::vector<RawEntry>& raw, BookIndex& index) {
    NameGuess guess;
    for (const RawEntry& e : raw)
        if (!e.utf8) guess.Add(e.name);
    // Depth-first post-order as one byte key per page, compared whole: each
    // folder part (marked 1, ended by 0, below any continuation of a longer
    // name), then the name (marked 2): a deeper page sorts before its
    // parent's own pages.
    struct Page {
        QString path;
        std::size_t offset = 0, length = 0;
    };
    std::vector<Page> pages;
    std::string keys;
    for (const RawEntry& e : raw) {
        if (!e.regular) continue;
        const QString path = CleanEntryPath(e.utf8 ? DecodeKeepingBytes(e.name) : guess.Decode(e.name));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString last = path.mid(slash + 1);
        if (last.isEmpty() || !HasImageExtension(last.utf16(), std::size_t(last.size()))) continue;
        if (e.encrypted) {
            ++index.listing.encrypted;
            continue;
        }
        if (!index.entries.emplace(path, e.where).second) continue;
        Page page{path, keys.size(), 0};
        for (qsizetype from = 0; from < slash;) {
            qsizetype to = path.indexOf(QLatin1Char('/'), from);
            if (to < 0 || to > slash) to = slash;
            if (to > from) {
                keys.append({'\0', '\1'});
                AppendNaturalKey(keys, path.mid(from, to - from));
                keys.append({'\0', '\0'});
            }
            from = to + 1;
        }
        keys.append({'\0', '\2'});
        AppendNaturalKey(keys, last);
        page.length = keys.size() - page.offset;
        pages.push_back(std::move(page));
    }
    const auto before = [&keys](const Page& a, const Page& b) {
        return std::string_view(keys).substr(a.offset, a.length) <
               std::string_view(keys).substr(b.offset, b.length);
    };
    std::stable_sort(pages.begin(), pages.end(), before);
    index.listing.pages.reserve(qsizetype(pages.size()));
    for (const Page& p : pages) index.listing.pages << p.path;
}

// Lists the archive through libarchive, entry by entry in stored order.
void ListStream(const QString& path, BookIndex& index) {
    ArchiveHandle a = OpenReader(path);
    if (!a) {
        index.listing.error = QStringLiteral("not an archive that can be read");
        return;
    }
    std::vector<RawEntry> raw;
    archive_entry* entry = nullptr;
    for (int order = 0;; ++order) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            index.listing.damaged = true;
            index.listing.error = QString::fromLocal8Bit(archive_error_string(a.get()));
            break;
        }
        RawEntry e;
        if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
            e.name = utf8;
            e.utf8 = true;
        } else if (const char* name = archive_entry_pathname(entry)) {
            e.name = name;
        }
        // Only plain files: no folders, links or devices.
        e.regular = archive_entry_filetype(entry) == AE_IFREG;
        e.encrypted = archive_entry_is_encrypted(entry);
        e.where.order = order;
        e.where.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        raw.push_back(std::move(e));
    }
    KeepPages(raw, index);
}

// Little-endian fields of a zip structure.
quint32 U16(const uchar* p) {
    return quint32(p[0]) | quint32(p[1]) << 8;
}
quint32 U32(const uchar* p) {
    return U16(p) | U16(p + 2) << 16;
}
quint64 U64(const uchar* p) {
    return quint64(U32(p)) | quint64(U32(p + 4)) << 32;
}

// A central directory larger than this is taken for damage.
constexpr qint64 kMaxCentralDirectory = qint64(256) << 20;

// Lists a zip from its central directory alone: one read, however many
// entries. False when it has none that can be found (the archive is cut,
// say), so that the entries are read from the start instead.
bool ListZipDirectory(QFile& file, BookIndex& index) {
    const qint64 fileSize = file.size();
    // The end record is in the last 64 KiB and 22 bytes (its comment).
    const qint64 tail = qMin<qint64>(fileSize, 65535 + 22);
    if (tail < 22 || !file.seek(fileSize - tail)) return false;
    const QByteArray end = file.read(tail);
    if (end.size() != tail) return false;
    const auto* e = reinterpret_cast<const uchar*>(end.constData());
    qsizetype at = end.size() - 22;
    while (at >= 0 && U32(e + at) != 0x06054b50) --at;
    if (at < 0) return false;
    const qint64 endAt = fileSize - tail + at;
    quint64 count = U16(e + at + 10);
    quint64 cdSize = U32(e + at + 12);
    quint64 cdOffset = U32(e + at + 16);
    if (cdOffset == 0xffffffffu || cdSize == 0xffffffffu || count == 0xffff) {
        // Zip64: the locator just before the end record names the real one.
        if (endAt < 20 || !file.seek(endAt - 20)) return false;
        const QByteArray locator = file.read(20);
        const auto* l = reinterpret_cast<const uchar*>(locator.constData());
        if (locator.size() != 20 || U32(l) != 0x07064b50) return false;
        if (!file.seek(qint64(U64(l + 8)))) return false;
        const QByteArray record = file.read(56);
        const auto* r = reinterpret_cast<const uchar*>(record.constData());
        if (record.size() != 56 || U32(r) != 0x06064b50) return false;
        count = U64(r + 32);
        cdSize = U64(r + 40);
        cdOffset = U64(r + 48);
    }
    if (cdSize > quint64(kMaxCentralDirectory) || cdOffset + cdSize > quint64(endAt)) return false;
    // Bytes before the archive proper (a self-extractor) move every offset.
    const qint64 shift = endAt - qint64(cdOffset + cdSize);
    if (shift < 0 || !file.seek(qint64(cdOffset) + shift)) return false;
    const QByteArray cd = file.read(qint64(cdSize));
    if (cd.size() != qsizetype(cdSize)) return false;
    const auto* c = reinterpret_cast<const uchar*>(cd.constData());
    std::vector<RawEntry> raw;
    raw.reserve(std::min<quint64>(count, cdSize / 46));
    qsizetype p = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (p + 46 > cd.size() || U32(c + p) != 0x02014b50) {
            index.listing.damaged = true; // what came before stands
            break;
        }
        const quint32 madeBy = U16(c + p + 4) >> 8;
        const quint32 flags = U16(c + p + 8);
        const quint32 nameLength = U16(c + p + 28), extraLength = U16(c + p + 30),
                      commentLength = U16(c + p + 32);
        const quint32 mode = U32(c + p + 38) >> 16;
        if (p + 46 + qsizetype(nameLength + extraLength + commentLength) > cd.size()) {
            index.listing.damaged = true;
            break;
        }
        RawEntry entry;
        entry.name = QByteArray(cd.constData() + p + 46, nameLength);
        entry.utf8 = flags & 0x800;
        entry.encrypted = flags & 1;
        // Unix-made entries say what they are; a link or a folder is no page.
        const bool unixMade = madeBy == 3 || madeBy == 19;
        entry.regular = !entry.name.endsWith('/') && !entry.name.endsWith('\\') &&
                        !(unixMade && (mode & 0170000) != 0 && (mode & 0170000) != 0100000);
        entry.where.order = int(i);
        entry.where.method = int(U16(c + p + 10));
        quint64 packed = U32(c + p + 20), size = U32(c + p + 24), local = U32(c + p + 42);
        // Zip64 sizes and offset, each present only where its field is full.
        const uchar* x = c + p + 46 + nameLength;
        for (const uchar* xe = x + extraLength; x + 4 <= xe;) {
            const quint32 id = U16(x), length = U16(x + 2);
            if (x + 4 + length > xe) break;
            if (id == 1) {
                const uchar* v = x + 4;
                const uchar* ve = v + length;
                for (quint64* field : {&size, &packed, &local}) {
                    if (*field != 0xffffffffu) continue;
                    if (v + 8 > ve) break;
                    *field = U64(v);
                    v += 8;
                }
            }
            x += 4 + length;
        }
        entry.where.packed = qint64(qMin<quint64>(packed, quint64(fileSize)));
        entry.where.size = qint64(qMin<quint64>(size, quint64(1) << 62));
        entry.where.localHeader = local < quint64(fileSize) ? qint64(local) + shift : -1;
        if (entry.where.localHeader < 0) entry.regular = false;
        raw.push_back(std::move(entry));
        p += 46 + qsizetype(nameLength + extraLength + commentLength);
    }
    if (raw.empty() && index.listing.damaged) return false;
    KeepPages(raw, index);
    return true;
}

// Opens path for reading by its bytes: a name that is not UTF-8 opens as
// it was listed.
bool OpenByBytes(const QString& path, QFile& file) {
#ifdef _WIN32
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#else
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
#endif
}

bool LooksLikeZip(const QString& path, QFile& file) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("cbz") && suffix != QLatin1String("zip")) {
        // A zip under another name is still read as one.
        return file.peek(4) == QByteArray("PK\x03\x04", 4);
    }
    return true;
}

std::shared_ptr<const BookIndex> MakeIndex(const QString& path, const FileStamp& stamp) {
    auto index = std::make_shared<BookIndex>();
    index->stamp = stamp;
    QFile file;
    if (OpenByBytes(path, file) && LooksLikeZip(path, file) && ListZipDirectory(file, *index)) {
        index->direct = true;
    } else {
        index->listing = {};
        index->entries.clear();
        ListStream(path, *index);
    }
    if (!index->listing.pages.isEmpty()) index->listing.error.clear();
    return index;
}

// The listings of the books read lately, each made once for the contents it
// was made of: walks, searches and page reads all ask again.
class IndexCache {
public:
    std::shared_ptr<const BookIndex> Get(const QString& path) {
        FileStamp stamp;
        if (!StampOf(path, stamp)) return nullptr;
        {
            std::lock_guard lock(mutex_);
            for (auto it = books_.begin(); it != books_.end(); ++it) {
                if (it->first != path) continue;
                if (it->second->stamp == stamp) {
                    books_.splice(books_.begin(), books_, it);
                    return books_.front().second;
                }
                books_.erase(it);
                break;
            }
        }
        // Listed outside the lock: a long listing holds up no other book.
        std::shared_ptr<const BookIndex> index = MakeIndex(path, stamp);
        std::lock_guard lock(mutex_);
        books_.emplace_front(path, index);
        while (books_.size() > kBooks) books_.pop_back();
        return index;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        books_.clear();
    }

private:
    static constexpr std::size_t kBooks = 16;
    std::mutex mutex_;
    std::list<std::pair<QString, std::shared_ptr<const BookIndex>>> books_;
};

IndexCache& Indexes() {
    static IndexCache cache;
    return cache;
}

// Reads a deflated or stored zip entry straight from its place.
std::optional<QByteArray> ReadZipEntry(const QString& path, const BookEntry& where, qint64 maxBytes) {
    if (where.size > maxBytes) return std::nullopt; // declared too large: not inflated at all
    QFile file;
    if (!OpenByBytes(path, file)) return std::nullopt;
    if (!file.seek(where.localHeader)) return std::nullopt;
    const QByteArray header = file.read(30);
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    if (header.size() != 30 || U32(h) != 0x04034b50) return std::nullopt;
    const qint64 dataAt = where.localHeader + 30 + U16(h + 26) + U16(h + 28);
    if (where.packed > file.size() - dataAt || !file.seek(dataAt)) return std::nullopt;
    if (where.method == 0) {
        if (where.packed > maxBytes) return std::nullopt;
        QByteArray bytes = file.read(where.packed);
        if (bytes.size() != where.packed) return std::nullopt;
        return bytes;
    }
    // Deflated: read whole, then inflated in one call into exactly the
    // declared size; a stream that would give more (a header that
    // understates a bomb) fails, and nothing past the cap is ever allocated.
    if (where.packed > maxBytes) return std::nullopt;
    const QByteArray packed = file.read(where.packed);
    if (packed.size() != where.packed) return std::nullopt;
    struct Free {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, Free> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return std::nullopt;
    QByteArray out(qsizetype(where.size), Qt::Uninitialized);
    std::size_t produced = 0;
    if (libdeflate_deflate_decompress(inflater.get(), packed.constData(), std::size_t(packed.size()),
                                      out.data(), std::size_t(out.size()), &produced) != LIBDEFLATE_SUCCESS ||
        qint64(produced) != where.size)
        return std::nullopt;
    return out;
}

// Reads the data of the entry the reader stands on, checking its actual
// size as it grows: a bomb stops at the cap.
std::optional<QByteArray> ReadData(archive* a, qint64 declared, qint64 maxBytes) {
    if (declared > maxBytes) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(declared >= 0 ? qsizetype(declared) : 0);
    char buffer[1 << 16];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (bytes.size() + n > maxBytes) return std::nullopt;
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}

// Pages of archives read as one stream (7z, RAR, tar and the zip methods
// read through libarchive). A solid archive must be decompressed from its
// start for any page, so one pass in stored order keeps every page it
// passes: in memory up to a budget, then in files in a folder under the
// user's cache folder that goes when the program ends. A reader left where
// the last page was read goes on from there, so reading a book through in
// order decompresses it once.
class StreamCache {
public:
    std::optional<QByteArray> Read(const QString& path, const BookIndex& index, const BookEntry& wanted,
                                   qint64 maxBytes) {
        std::lock_guard lock(mutex_);
        Book& book = BookFor(path, index.stamp);
        if (auto kept = book.pages.find(wanted.order); kept != book.pages.end())
            return Take(kept->second, maxBytes);
        if (!book.reader || book.next > wanted.order) {
            book.reader = OpenReader(path);
            book.next = 0;
            ++passes_;
            if (!book.reader) return std::nullopt;
        }
        std::vector<bool> isPage;
        for (const auto& [name, where] : index.entries) {
            if (std::size_t(where.order) >= isPage.size()) isPage.resize(std::size_t(where.order) + 1);
            isPage[std::size_t(where.order)] = true;
        }
        archive_entry* entry = nullptr;
        while (book.next <= wanted.order) {
            if (archive_read_next_header(book.reader.get(), &entry) < ARCHIVE_WARN) {
                book.reader.reset();
                return std::nullopt;
            }
            const int order = book.next++;
            const qint64 declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
            if (order == wanted.order) {
                std::optional<QByteArray> bytes = ReadData(book.reader.get(), declared, maxBytes);
                if (!bytes) book.reader.reset(); // a failed read leaves the stream nowhere
                else Keep(book, order, *bytes);
                return bytes;
            }
            // A page passed on the way is kept; what is too large for the
            // cache is left to be read again.
            if (std::size_t(order) < isPage.size() && isPage[std::size_t(order)] &&
                !book.pages.count(order) && declared >= 0 && declared <= kMaxCachedPage) {
                if (std::optional<QByteArray> bytes = ReadData(book.reader.get(), declared, kMaxCachedPage))
                    Keep(book, order, *bytes);
                else
                    book.reader.reset();
                if (!book.reader) return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // What the cache holds now, for the tests and the bench.
    ArchiveCacheUse Use() {
        std::lock_guard lock(mutex_);
        return {memoryUsed_, diskUsed_, passes_, spill_ ? spill_->path() : QString()};
    }

    void Clear(qint64 memoryBudget) {
        std::lock_guard lock(mutex_);
        memoryBudget_ = memoryBudget;
        books_.clear();
        memoryUsed_ = diskUsed_ = 0;
        passes_ = 0;
        spill_.reset();
    }

private:
    struct Stored {
        QByteArray bytes; // in memory, or
        QString file;     // spilled to this file
        qint64 size = 0;
    };
    struct Book {
        QString path;
        FileStamp stamp;
        ArchiveHandle reader; // where the last read left the stream, or none
        int next = 0;         // the stored order of the entry it reads next
        std::map<int, Stored> pages;
    };

    static constexpr qint64 kDiskBudget = qint64(4) << 30;
    static constexpr qint64 kMaxCachedPage = qint64(64) << 20;
    static constexpr std::size_t kBooks = 2; // the book read and the one the walk reads ahead

    Book& BookFor(const QString& path, const FileStamp& stamp) {
        for (auto it = books_.begin(); it != books_.end(); ++it) {
            if (it->path != path) continue;
            if (it->stamp == stamp) {
                books_.splice(books_.begin(), books_, it);
                return books_.front();
            }
            Drop(*it);
            books_.erase(it);
            break;
        }
        while (books_.size() >= kBooks) {
            Drop(books_.back());
            books_.pop_back();
        }
        books_.emplace_front();
        books_.front().path = path;
        books_.front().stamp = stamp;
        return books_.front();
    }

    void Drop(Book& book) {
        for (auto& [order, stored] : book.pages) {
            if (stored.file.isEmpty()) {
                memoryUsed_ -= stored.size;
            } else {
                QFile::remove(stored.file);
                diskUsed_ -= stored.size;
            }
        }
        book.pages.clear();
    }

    void Keep(Book& book, int order, const QByteArray& bytes) {
        Stored stored;
        stored.size = bytes.size();
        if (memoryUsed_ + stored.size <= memoryBudget_) {
            stored.bytes = bytes;
            memoryUsed_ += stored.size;
        } else {
            if (diskUsed_ + stored.size > kDiskBudget || !SpillFolder()) return;
            stored.file = spill_->filePath(QString::number(++spilled_));
            QFile file(stored.file);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
                file.remove();
                return;
            }
            diskUsed_ += stored.size;
        }
        book.pages.emplace(order, std::move(stored));
    }

    static std::optional<QByteArray> Take(const Stored& stored, qint64 maxBytes) {
        if (stored.size > maxBytes) return std::nullopt;
        if (stored.file.isEmpty()) return stored.bytes;
        QFile file(stored.file);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray bytes = file.readAll();
        if (bytes.size() != stored.size) return std::nullopt;
        return bytes;
    }

    bool SpillFolder() {
        if (spill_) return spill_->isValid();
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QDir().mkpath(base + QStringLiteral("/folvane"));
        spill_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/folvane/books-XXXXXX"));
        return spill_->isValid();
    }

    std::mutex mutex_;
    std::list<Book> books_;
    qint64 memoryBudget_ = kArchiveCacheMemory;
    qint64 memoryUsed_ = 0, diskUsed_ = 0;
    int spilled_ = 0;
    int passes_ = 0; // streams started from the top
    std::unique_ptr<QTemporaryDir> spill_; // removed with everything in it at exit
};

StreamCache& Streams() {
    static StreamCache cache;
    return cache;
}

} // namespace

bool IsArchiveName(const QString& name) {
    for (const char16_t* extension : kArchiveExtensions) {
        const QString ext = QString::fromUtf16(extension);
        if (name.size() > ext.size() && name.endsWith(ext, Qt::CaseInsensitive)) return true;
    }
    return false;
}

ArchiveListing ListArchive(const QString& path) {
    const std::shared_ptr<const BookIndex> index = Indexes().Get(path);
    if (!index) {
        ArchiveListing listing;
        listing.error = QStringLiteral("not a file that can be read");
        return listing;
    }
    return index->listing;
}

std::optional<QByteArray> ReadArchiveEntry(const QString& path, const QString& wanted,
                                           qint64 maxBytes) {
    const std::shared_ptr<const BookIndex> index = Indexes().Get(path);
    if (!index) return std::nullopt;
    const auto found = index->entries.find(wanted);
    if (found == index->entries.end()) return std::nullopt;
    const BookEntry& where = found->second;
    if (where.size > maxBytes) return std::nullopt; // declared size first, before anything is read
    if (index->direct && (where.method == 0 || where.method == 8))
        return ReadZipEntry(path, where, maxBytes);
    return Streams().Read(path, *index, where, maxBytes);
}

ArchiveCacheUse ArchiveCacheInUse() {
    return Streams().Use();
}

void ClearArchiveCache(qint64 memoryBudget) {
    Indexes().Clear();
    Streams().Clear(memoryBudget);
}

namespace {

QString PagePath(const QString& archive, QString entry) {
    entry.replace(QLatin1Char('/'), PathSeparator());
    return archive + PathSeparator() + entry;
}

// The pages below inner ("" or "ch1/"), as a range of the reading order:
// a chapter and everything in it are one run of pages.
std::pair<qsizetype, qsizetype> RangeUnder(const QStringList& pages, const QString& inner) {
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (!pages[i].startsWith(inner)) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

QString InnerPrefix(QString inner) {
    inner.replace(PathSeparator(), QLatin1Char('/'));
    if (!inner.isEmpty() && !inner.endsWith(QLatin1Char('/'))) inner += QLatin1Char('/');
    return inner;
}

} // namespace

QStringList BookPagesIn(const QString& archive, const QString& inner) {
    const QString prefix = InnerPrefix(inner);
    QStringList paths;
    for (const QString& page : ListArchive(archive).pages)
        if (FolderPart(page) == prefix) paths << PagePath(archive, page);
    return paths;
}

QStringList BookChapters(const QString& archive, const QString& inner) {
    const QString prefix = InnerPrefix(inner);
    QStringList chapters;
    QString last;
    for (const QString& page : ListArchive(archive).pages) {
        if (!page.startsWith(prefix)) continue;
        const qsizetype slash = page.indexOf(QLatin1Char('/'), prefix.size());
        if (slash < 0) continue;
        const QString chapter = page.left(slash);
        // A chapter's pages are one run, so each is met once in a row.
        if (chapter == last) continue;
        last = chapter;
        chapters << PagePath(archive, chapter);
    }
    return chapters;
}

std::optional<QString> FirstChapterWithPages(const QString& archive, const QString& inner,
                                             int direction) {
    const QStringList pages = ListArchive(archive).pages;
    const auto [first, last] = RangeUnder(pages, InnerPrefix(inner));
    if (first < 0) return std::nullopt;
    QString folder = FolderPart(pages[direction > 0 ? first : last]);
    folder.chop(1);
    return folder.isEmpty() ? archive : PagePath(archive, folder);
}

bool IsArchiveFile(const QString& path) {
    return IsArchiveName(path) && IsFile(path);
}

bool SplitArchivePath(const QString& path, QString& archive, QString& entry) {
    const QChar separator = PathSeparator();
    qsizetype at = path.indexOf(separator, 1);
    while (at > 0) {
        const QString head = path.left(at);
        if (IsArchiveName(head) && IsFile(head)) {
            archive = head;
            entry = path.mid(at + 1);
            entry.replace(separator, QLatin1Char('/'));
            return !entry.isEmpty();
        }
        at = path.indexOf(separator, at + 1);
    }
    return false;
}

bool SplitBookFolder(const QString& path, QString& archive, QString& inner) {
    if (IsArchiveFile(path)) {
        archive = path;
        inner.clear();
        return true;
    }
    QString entry;
    if (!SplitArchivePath(path, archive, entry)) return false;
    // A folder inside the book: some page lies below it.
    const QString prefix = InnerPrefix(entry);
    const QStringList pages = ListArchive(archive).pages;
    if (std::none_of(pages.begin(), pages.end(),
                     [&](const QString& page) { return page.startsWith(prefix); }))
        return false;
    inner = entry;
    return true;
}
