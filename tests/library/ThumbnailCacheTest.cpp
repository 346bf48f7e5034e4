#include "library/ThumbnailCache.h"

#include "common/NativeNames.h"
#include "support/TempTree.h"

#include <QDirIterator>
#include <QImageReader>

#include <sys/stat.h>

namespace {

QImage Thumb(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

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

TEST(ThumbnailCache, ABoundedCacheDropsTheOldestFirst) {
    TempTree tree;
    // Noise does not compress: each thumbnail is about 48 KiB.
    auto noise = [](int seed) {
        QImage image(128, 128, QImage::Format_RGB32);
        quint32 x = quint32(seed) * 2654435761u + 1;
        for (int y = 0; y < 128; ++y)
            for (int i = 0; i < 128; ++i) image.setPixel(i, y, (x = x * 1664525u + 1013904223u) >> 8);
        return image;
    };
    ThumbnailCache cache(tree.Path("own"), 200 * 1024);
    for (int i = 0; i < 8; ++i) {
        const ThumbSource source{QString("file:///b.cbz#p%1.png").arg(i), 1};
        ASSERT_TRUE(cache.Store(source, 128, noise(i), {}));
        // Older by a second each, whatever the file system's clock grain.
        QFile file(cache.PathFor(source.uri, 128));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i), QFileDevice::FileModificationTime);
    }
    qint64 total = 0;
    for (const QString& name : FilesUnder(tree.Path("own")))
        total += QFileInfo(tree.Path("own/" + name)).size();
    EXPECT_LE(total, 200 * 1024);
    EXPECT_TRUE(cache.Find({"file:///b.cbz#p7.png", 1}, 128)); // the newest stays
    EXPECT_FALSE(cache.Find({"file:///b.cbz#p0.png", 1}, 128)); // the oldest went
}

} // namespace
