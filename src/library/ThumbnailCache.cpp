#include "library/ThumbnailCache.h"

#include "common/NativeNames.h"
#include "common/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <string_view>
#include <vector>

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
    // The root's parent may be missing (a fresh account); the root and its
    // folders are the user's alone.
    if (!QDir().mkpath(FolderOf(root_)) || !MakePrivateFolder(root_) || !MakePrivateFolder(folder))
        return false;
    QImage image = thumb;
    image.setText(QString::fromLatin1(kUriKey), source.uri);
    image.setText(QString::fromLatin1(kMTimeKey), QString::number(source.mtime));
    image.setText(QStringLiteral("Thumb::Image::Width"), QString::number(original.width()));
    image.setText(QStringLiteral("Thumb::Image::Height"), QString::number(original.height()));
    image.setText(QStringLiteral("Software"), QStringLiteral("folvane"));
    QSaveFile file(folder + QLatin1Char('/') + FileName(source.uri));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.commit()) return false; // the temporary file goes
    if (maxBytes_ > 0) {
        std::lock_guard lock(mutex_);
        if (held_ < 0) {
            held_ = 0;
            for (QDirIterator it(root_, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                it.next();
                held_ += it.fileInfo().size();
            }
        } else {
            held_ += QFileInfo(file.fileName()).size();
        }
        if (held_ > maxBytes_) Trim();
    }
    return true;
}

void ThumbnailCache::Trim() {
    struct Held {
        QString path;
        qint64 modified, size;
    };
    std::vector<Held> files;
    qint64 total = 0;
    for (QDirIterator it(root_, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files.push_back({info.filePath(), info.lastModified().toMSecsSinceEpoch(), info.size()});
        total += info.size();
    }
    std::sort(files.begin(), files.end(),
              [](const Held& a, const Held& b) { return a.modified < b.modified; });
    // Down to three quarters, so that the next stores do not trim again.
    for (const Held& file : files) {
        if (total <= maxBytes_ / 4 * 3) break;
        if (QFile::remove(file.path)) total -= file.size;
    }
    held_ = total;
}
