#include "library/ThumbnailCache.h"

#include "common/NativeNames.h"
#include "support/TempTree.h"

#include <QDirIterator>
#include <QImageReader>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

QImage Thumb(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every name under root, links included, each with its bytes (a link's
// target name for a link).
QMap<QString, QByteArray> Snapshot(const QString& root) {
    QMap<QString, QByteArray> all;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        QFile file(info.filePath());
        all[info.filePath().mid(root.size())] =
            info.isSymLink() ? "-> " + QFile::encodeName(info.symLinkTarget())
            : info.isDir()   ? QByteArray("<folder>")
                             : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return all;
}

// The user's cache folder pointed at a folder of the test's, for one test.
class CacheHome {
public:
    explicit CacheHome(const QString& folder) : kept_(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
    }
    ~CacheHome() {
        if (kept_.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", kept_);
    }

private:
    QByteArray kept_;
};

QStringList FilesUnder(const QString& root) {
    QStringList files;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next().mid(root.size() + 1);
    files.sort();
    return files;
}

TEST(ThumbnailCache, NamesAreTheMd5OfTheFileUri) {
    // The example the desktop's thumbnail rules give.
    EXPECT_EQ(ThumbnailCache::FileName("file:///home/jens/photos/me.png"),
              "c6ee772d9e49320e97ec29a7eb5b1697.png");
    const struct {
        QString path;
        const char* uri;
    } cases[] = {
        {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
        {"/books/Vol 1/p#1 100%.png", "file:///books/Vol%201/p%231%20100%25.png"},
        {"/b/caf\u00e9/line\nbreak.jpg", "file:///b/caf%C3%A9/line%0Abreak.jpg"},
        {"/b/it's (1)+[x];a=b@c.png", "file:///b/it's%20(1)+%5Bx%5D%3Ba=b@c.png"},
        // A name that is not UTF-8 keeps its byte.
        {"/b/" + DecodeKeepingBytes(QByteArray("p\xe9.png")), "file:///b/p%E9.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(ThumbnailCache::FileUri(c.path), c.uri);
    EXPECT_EQ(ThumbnailCache::FolderEdge(100), kThumbNormal);
    EXPECT_EQ(ThumbnailCache::FolderEdge(128), kThumbNormal);
    EXPECT_EQ(ThumbnailCache::FolderEdge(200), kThumbLarge);
}

TEST(ThumbnailCache, KeepsUriAndMTimeAndTellsStaleOnesApart) {
    TempTree tree;
    ThumbnailCache cache(tree.Path("thumbnails"));
    const ThumbSource source{"file:///books/p1.png", 1700000000};
    ASSERT_TRUE(cache.Store(source, 128, Thumb(90, 128, Qt::green), QSize(900, 1280)));
    const QString file = cache.PathFor(source.uri, 128);
    EXPECT_EQ(file, tree.Path("thumbnails/normal/" + ThumbnailCache::FileName(source.uri)));
    // What another program reads: the keys and a PNG.
    EXPECT_EQ(QImageReader(file).format(), "png");
    const QImage reader(file);
    EXPECT_EQ(reader.text("Thumb::URI"), source.uri);
    EXPECT_EQ(reader.text("Thumb::MTime"), "1700000000");
    EXPECT_EQ(reader.text("Thumb::Image::Width"), "900");
    EXPECT_EQ(FilesUnder(tree.Path("thumbnails")), QStringList{"normal/" + ThumbnailCache::FileName(source.uri)});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(tree.Path("thumbnails/normal")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::optional<QImage> found = cache.Find(source, 128);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(90, 128));
    EXPECT_FALSE(cache.Find({source.uri, source.mtime + 1}, 128)); // the file changed
    EXPECT_FALSE(cache.Find({"file:///books/p2.png", source.mtime}, 128));
    EXPECT_FALSE(cache.Find(source, 256)); // a large one was never made
    // Made again, it replaces the stale one.
    ASSERT_TRUE(cache.Store({source.uri, source.mtime + 1}, 128, Thumb(90, 128, Qt::blue), {}));
    EXPECT_EQ(cache.Find({source.uri, source.mtime + 1}, 128)->pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(FilesUnder(tree.Path("thumbnails")).size(), 1);
}

TEST(ThumbnailCache, AFileClaimingMoreThanAThumbnailIsNotRead) {
    TempTree tree;
    ThumbnailCache cache(tree.Path("thumbnails"));
    const ThumbSource source{"file:///p.png", 5};
    QImage big = Thumb(4000, 10, Qt::red);
    big.setText("Thumb::URI", source.uri);
    big.setText("Thumb::MTime", "5");
    tree.MakeDir("thumbnails/normal");
    ASSERT_TRUE(big.save(cache.PathFor(source.uri, 128), "PNG"));
    EXPECT_FALSE(cache.Find(source, 128));
}

TEST(ThumbnailCache, ACacheThatCannotBeWrittenIsNoErrorAndLeavesNothing) {
    TempTree tree;
    // The root's place taken by a file, and a root whose folder is read-only.
    tree.MakeFile("file-root", "x");
    ThumbnailCache blocked(tree.Path("file-root"));
    EXPECT_FALSE(blocked.Store({"file:///p.png", 1}, 128, Thumb(8, 8, Qt::red), {}));
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders: only a blocked root is tried";
    const QString locked = tree.MakeDir("locked/normal");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ThumbnailCache readOnly(tree.Path("locked"));
    EXPECT_FALSE(readOnly.Store({"file:///p.png", 1}, 128, Thumb(8, 8, Qt::red), {}));
    EXPECT_FALSE(readOnly.Find({"file:///p.png", 1}, 128));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(FilesUnder(tree.Path("locked")).isEmpty()); // no temporary file left
}

// A thumbnail of noise, which does not compress: about 48 KiB.
QImage Noise(int seed) {
    QImage image(128, 128, QImage::Format_RGB32);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < 128; ++y)
        for (int i = 0; i < 128; ++i) image.setPixel(i, y, (x = x * 1664525u + 1013904223u) >> 8);
    return image;
}

// Eight noise thumbnails of a book's pages, older by a second each,
// whatever the file system's clock grain: past a 200 KiB cap.
void StoreEightOlderEach(ThumbnailCache& cache) {
    for (int i = 0; i < 8; ++i) {
        const ThumbSource source{QString("file:///b.cbz#p%1.png").arg(i), 1};
        ASSERT_TRUE(cache.Store(source, 128, Noise(i), {}));
        QFile file(cache.PathFor(source.uri, 128));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i), QFileDevice::FileModificationTime);
    }
}

TEST(ThumbnailCache, ABoundedCacheDropsTheOldestFirst) {
    TempTree tree;
    ThumbnailCache cache(tree.Path("own"), 200 * 1024);
    ASSERT_NO_FATAL_FAILURE(StoreEightOlderEach(cache));
    qint64 total = 0;
    for (const QString& name : FilesUnder(tree.Path("own")))
        total += QFileInfo(tree.Path("own/" + name)).size();
    EXPECT_LE(total, 200 * 1024);
    EXPECT_TRUE(cache.Find({"file:///b.cbz#p7.png", 1}, 128)); // the newest stays
    EXPECT_FALSE(cache.Find({"file:///b.cbz#p0.png", 1}, 128)); // the oldest went
}

// A link planted where a thumbnail or one of the cache's folders goes (the
// program's own cache folder included) is never followed: nothing is
// stored, the file or folder it points to stays byte for byte, and a link
// to nothing makes nothing where it points.
TEST(ThumbnailCache, ALinkInPlaceOfAThumbnailOrAFolderIsLeftAlone) {
    const ThumbSource source{"file:///books/p1.png", 7};
    const QString name = ThumbnailCache::FileName(source.uri);
    const struct {
        const char* planted;  // under the cache home
        bool toFolder, dangling;
        bool own; // the program's own cache, bounded, else the desktop's
    } cases[] = {
        // A name ending in "/" is the thumbnail's own.
        {"thumbnails/normal/", false, false, false},
        {"thumbnails/normal/", false, true, false},
        {"folvane/thumbnails/normal/", false, false, true},
        {"folvane", true, false, true},
        {"folvane", true, true, true},
        {"folvane/thumbnails", true, false, true},
        {"thumbnails", true, false, false},
        {"thumbnails/normal", true, false, false},
    };
    for (const auto& c : cases) {
        QString planted = c.planted;
        if (planted.endsWith('/')) planted += name;
        SCOPED_TRACE(planted.toStdString() + (c.dangling ? " (to nothing)" : ""));
        TempTree tree;
        const CacheHome home(tree.Path("cache"));
        const QString target = tree.Path(c.toFolder ? "elsewhere/docs" : "elsewhere/notes.txt");
        if (!c.dangling) {
            if (c.toFolder) {
                tree.MakeFile("elsewhere/docs/old.txt", "someone's old file");
                tree.MakeFile("elsewhere/docs/thumbnails/normal/" + name, "not a thumbnail");
                tree.MakeFile("elsewhere/docs/normal/" + name, "not a thumbnail either");
            } else {
                tree.MakeFile("elsewhere/notes.txt", "someone's notes\n");
            }
        }
        tree.MakeDir("cache/" + QFileInfo(planted).path());
        ASSERT_TRUE(QFile::link(target, tree.Path("cache/" + planted)));
        const QMap<QString, QByteArray> before = Snapshot(tree.Path("elsewhere"));
        ThumbnailCache cache(c.own ? ThumbnailCache::OwnRoot() : ThumbnailCache::DesktopRoot(), c.own ? 1 : 0);
        ASSERT_TRUE(cache.PathFor(source.uri, 128).startsWith(tree.Path("cache/")));
        EXPECT_FALSE(cache.Store(source, 128, Thumb(8, 8, Qt::red), {}));
        EXPECT_EQ(Snapshot(tree.Path("elsewhere")), before);
        EXPECT_EQ(QFile::symLinkTarget(tree.Path("cache/" + planted)), target);
        if (c.dangling) {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
}

// The bounded cache's trim drops only the thumbnails it wrote: another's
// file in its folder, a file named as a thumbnail that is a link or lies in
// a sub-folder, and what lies beside its size folders all stay, however
// old; its own oldest thumbnails go.
TEST(ThumbnailCache, TheTrimLeavesWhatItDidNotWrite) {
    TempTree tree;
    const QString own = tree.Path("own");
    const QString lookalike = QString(32, 'a') + ".png";
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
    const QStringList foreign = {"normal/notes.txt", "normal/sub/" + lookalike, "large/" + lookalike.toUpper(),
                                 "readme.txt", "normal/" + lookalike + ".bak"};
    for (const QString& f : foreign) {
        tree.MakeFile("own/" + f, QByteArray(60 * 1024, 'n'));
        QFile file(tree.Path("own/" + f));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    tree.MakeFile("elsewhere/kept.png", QByteArray(60 * 1024, 'k'));
    ASSERT_TRUE(QFile::link(tree.Path("elsewhere/kept.png"), tree.Path("own/normal/" + lookalike)));
    const QMap<QString, QByteArray> outside = Snapshot(tree.Path("elsewhere"));
    QMap<QString, QByteArray> others;
    for (const auto& [path, bytes] : Snapshot(own).asKeyValueRange())
        if (!path.endsWith("/sub")) others[path] = bytes;

    ThumbnailCache cache(own, 200 * 1024);
    ASSERT_NO_FATAL_FAILURE(StoreEightOlderEach(cache));
    const QMap<QString, QByteArray> after = Snapshot(own);
    for (const auto& [path, bytes] : others.asKeyValueRange()) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(after.value(path), bytes);
    }
    EXPECT_EQ(Snapshot(tree.Path("elsewhere")), outside);
    EXPECT_TRUE(cache.Find({"file:///b.cbz#p7.png", 1}, 128));
    EXPECT_FALSE(cache.Find({"file:///b.cbz#p0.png", 1}, 128)); // its own oldest went
}

} // namespace
