#include "library/ThumbnailCache.h"

#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>

#include <algorithm>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const kUriKey = "Thumb::URI";
const char* const kMTimeKey = "Thumb::MTime";

QString SizeFolder(int edge) {
    return ThumbnailCache::FolderEdge(edge) == kThumbNormal ? QStringLiteral("normal")
                                                            : QStringLiteral("large");
}

bool KeptInUri(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,=:@/").find(c) != std::string_view::npos;
}

QString CacheParent() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

// The folder a cache takes as it finds it: the user's cache folder (which
// may be a link of the user's making) when the cache lies below it, its
// root's parent otherwise. Every folder below it is the cache's own.
QString TrustedBase(const QString& root) {
    const QString parent = CacheParent();
    if (!parent.isEmpty() && root.startsWith(parent + QLatin1Char('/'))) return parent;
    return root.left(std::max<qsizetype>(root.lastIndexOf(QLatin1Char('/')), 0));
}

// Makes every folder from below base down to folder private, each a real
// folder of the user's: a link planted at any of them (the program's own
// cache folder included) is never followed.
bool MakeOwnFolders(const QString& base, const QString& folder) {
    if (base.isEmpty() || !QDir().mkpath(base)) return false;
    for (qsizetype at = base.size(); at >= 0 && at < folder.size();) {
        at = folder.indexOf(QLatin1Char('/'), at + 1);
        if (!MakePrivateFolder(at < 0 ? folder : folder.left(at))) return false;
    }
    return true;
}

// A name this cache gives: 32 lower-case hex digits, ".png".
bool IsThumbnailName(const QString& name) {
    if (name.size() != 36 || !name.endsWith(QLatin1String(".png"))) return false;
    for (qsizetype i = 0; i < 32; ++i) {
        const QChar c = name[i];
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

struct Held {
    QString path;
    qint64 modified, size;
};

// The thumbnails this cache wrote: files named as it names them, regular
// files of the user's (never a link), directly in its size folders, which
// are real folders. Anything else there is another's, neither counted nor
// removed; sub-folders are never entered.
std::vector<Held> OwnFiles(const QString& root) {
    std::vector<Held> files;
    if (!IsOwnFolder(root)) return files;
    for (const QString& size : {QStringLiteral("normal"), QStringLiteral("large")}) {
        const QString folder = root + QLatin1Char('/') + size;
        if (!IsOwnFolder(folder)) continue;
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            if (!IsThumbnailName(name)) continue;
            const QString path = folder + QLatin1Char('/') + name;
#ifdef _WIN32
            const QFileInfo info(path);
            if (!info.isFile() || info.isSymLink()) continue;
            files.push_back({path, info.lastModified().toMSecsSinceEpoch(), info.size()});
#else
            struct stat st {};
            if (::lstat(NativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
                continue;
            files.push_back({path, qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, qint64(st.st_size)});
#endif
        }
    }
    return files;
}

} // namespace

ThumbnailCache::ThumbnailCache(QString root, qint64 maxBytes)
    : root_(std::move(root)), maxBytes_(maxBytes) {}

QString ThumbnailCache::DesktopRoot() {
    return CacheParent() + QStringLiteral("/thumbnails");
}

QString ThumbnailCache::OwnRoot() {
    return CacheParent() + QStringLiteral("/folvane/thumbnails");
}

QString ThumbnailCache::FileUri(const QString& path) {
    QByteArray uri = "file://";
    QByteArray native = NativePath(QDir::fromNativeSeparators(path));
#ifdef _WIN32
    if (!native.startsWith('/')) native.prepend('/'); // file:///C:/...
#endif
    for (const char c : native) {
        if (KeptInUri(c)) {
            uri += c;
        } else {
            uri += '%';
            uri += QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
        }
    }
    return QString::fromLatin1(uri);
}

QString ThumbnailCache::FileName(const QString& uri) {
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

int ThumbnailCache::FolderEdge(int edge) {
    return edge <= kThumbNormal ? kThumbNormal : kThumbLarge;
}

QString ThumbnailCache::PathFor(const QString& uri, int edge) const {
    return root_ + QLatin1Char('/') + SizeFolder(edge) + QLatin1Char('/') + FileName(uri);
}

std::optional<QImage> ThumbnailCache::Find(const ThumbSource& source, int edge) const {
    QImageReader reader(PathFor(source.uri, edge), "png");
    // Written by anyone: a file claiming more than a thumbnail is not read.
    const QSize size = reader.size();
    const int most = FolderEdge(edge);
    if (size.isEmpty() || size.width() > most || size.height() > most) return std::nullopt;
    // The keys are read from the image: the reader's own list of texts
    // splits keys at their "::".
    QImage image;
    if (!reader.read(&image)) return std::nullopt;
    if (image.text(QString::fromLatin1(kUriKey)) != source.uri ||
        image.text(QString::fromLatin1(kMTimeKey)) != QString::number(source.mtime))
        return std::nullopt;
    return image;
}

bool ThumbnailCache::Store(const ThumbSource& source, int edge, const QImage& thumb,
                           QSize original) {
    if (thumb.isNull() || root_.isEmpty()) return false;
    const QString folder = root_ + QLatin1Char('/') + SizeFolder(edge);
    // The folders may be missing (a fresh account); the cache's own are the
    // user's alone, and never a link.
    if (!MakeOwnFolders(TrustedBase(root_), folder)) return false;
    QImage image = thumb;
    image.setText(QString::fromLatin1(kUriKey), source.uri);
    image.setText(QString::fromLatin1(kMTimeKey), QString::number(source.mtime));
    image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(original.width()));
    image.setText(QStringLiteral("Thumb::Image::Height"), QString::number(original.height()));
    image.setText(QStringLiteral("Software"), QStringLiteral("folvane"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image)) return false;
    // A link at the thumbnail's name is left alone: the thumbnail is not kept.
    if (WriteFileWhole(folder + QLatin1Char('/') + FileName(source.uri), bytes, FileAccess::Private) !=
        WriteOutcome::Written)
        return false;
    if (maxBytes_ > 0) {
        std::lock_guard lock(mutex_);
        if (held_ < 0) {
            held_ = 0;
            for (const Held& file : OwnFiles(root_)) held_ += file.size;
        } else {
            held_ += bytes.size();
        }
        if (held_ > maxBytes_) Trim();
    }
    return true;
}

void ThumbnailCache::Trim() {
    std::vector<Held> files = OwnFiles(root_);
    qint64 total = 0;
    for (const Held& file : files) total += file.size;
    std::sort(files.begin(), files.end(),
              [](const Held& a, const Held& b) { return a.modified < b.modified; });
    // Down to three quarters, so that the next stores do not trim again.
    for (const Held& file : files) {
        if (total <= maxBytes_ / 4 * 3) break;
        if (QFile::remove(file.path)) total -= file.size;
    }
    held_ = total;
}
