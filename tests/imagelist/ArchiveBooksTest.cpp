#include "imagelist/ArchiveBooks.h"

#include "common/NativeNames.h"

#include "support/ArchiveMaker.h"
#include "support/TempTree.h"


namespace {

QByteArray Png(QColor colour = Qt::red) {
    return EncodedImage(8, 8, colour);
}

TEST(IsArchiveName, TheEightExtensionsInAnyCase) {
    for (const char* name : {"v01.cbz", "V01.CBZ", "a.zip", "a.cbr", "a.RAR", "a.cb7", "a.7z",
                             "a.cbt", "a.tar"})
        EXPECT_TRUE(IsArchiveName(name)) << name;
    for (const char* name : {"a.cbz.png", "cbz", ".zip", "a.tgz", "a.jpg", "a.zipx"})
        EXPECT_FALSE(IsArchiveName(name)) << name;
}

// Stored order is not reading order: chapters depth first, sub-folders
// before their parent's own pages, natural order among siblings; only plain
// files named like images.
TEST(ListArchive, PagesInReadingOrderInEveryFormat) {
    const std::vector<ArchiveItem> items = {
        {"p10.jpg", Png()},           {"ch2/p1.png", Png()},  {"p9.jpg", Png()},
        {"ch10/p1.png", Png()},       {"ch2/sub/x.png", Png()}, {"notes.txt", "text"},
        {"ch1/", {}, ArchiveItem::Folder}, {"ch1/p2.png", Png()}, {"ch1/p1.png", Png()},
        {"inner.cbz", "PK"},          {"link.png", "p9.jpg", ArchiveItem::Link},
        {"p9.jpg", Png(Qt::blue)}, // a duplicate: the first stands
    };
    const QStringList expected = {"ch1/p1.png", "ch1/p2.png", "ch2/sub/x.png", "ch2/p1.png",
                                  "ch10/p1.png", "p9.jpg", "p10.jpg"};
    TempTree tree;
    const struct {
        const char* file;
        ArchiveKind kind;
    } formats[] = {{"b.cbz", ArchiveKind::ZipDeflate},
                   {"b.zip", ArchiveKind::ZipStored},
                   {"b.cb7", ArchiveKind::SevenZip},
                   {"b.cbt", ArchiveKind::Tar}};
    for (const auto& format : formats) {
        const QString path = tree.Path(format.file);
        ASSERT_TRUE(MakeArchive(path, format.kind, items)) << format.file;
        const ArchiveListing listing = ListArchive(path);
        EXPECT_EQ(listing.pages, expected) << format.file;
        EXPECT_FALSE(listing.damaged) << format.file;
        const std::optional<QByteArray> page = ReadArchiveEntry(path, "ch2/sub/x.png", 1 << 20);
        ASSERT_TRUE(page.has_value()) << format.file;
        EXPECT_EQ(*page, Png()) << format.file;
        EXPECT_EQ(ReadArchiveEntry(path, "p9.jpg", 1 << 20), Png()) << format.file; // the first
        EXPECT_FALSE(ReadArchiveEntry(path, "missing.png", 1 << 20).has_value()) << format.file;
    }
}

TEST(ListArchive, BadArchivesNeverCrashAndKeepWhatTheyCan) {
    TempTree tree;
    // A bomb: a megabyte of zeros deflates to a few hundred bytes.
    const QString bomb = tree.Path("bomb.cbz");
    ASSERT_TRUE(MakeArchive(bomb, ArchiveKind::ZipDeflate, {{"p1.png", QByteArray(1 << 20, 0)}}));
    EXPECT_LT(QFileInfo(bomb).size(), 20000);
    EXPECT_FALSE(ReadArchiveEntry(bomb, "p1.png", 100000).has_value()); // over the cap
    EXPECT_TRUE(ReadArchiveEntry(bomb, "p1.png", 2 << 20).has_value());

    // Names that climb out or start at the root are listed by name only.
    const QString climbing = tree.Path("climb.cbz");
    ASSERT_TRUE(MakeArchive(climbing, ArchiveKind::ZipDeflate,
                            {{"../../evil.png", Png()}, {"/abs/p.png", Png()}}));
    EXPECT_EQ(ListArchive(climbing).pages, QStringList({"../../evil.png", "abs/p.png"}));
    EXPECT_FALSE(QFile::exists(tree.Path("../evil.png")));

    // Encrypted pages are passed over and counted.
    const QString locked = tree.Path("locked.cbz");
    ASSERT_TRUE(MakeArchive(locked, ArchiveKind::ZipEncrypted, {{"p1.png", Png()}, {"p2.png", Png()}}));
    const ArchiveListing lockedListing = ListArchive(locked);
    EXPECT_TRUE(lockedListing.pages.isEmpty());
    EXPECT_EQ(lockedListing.encrypted, 2);
    EXPECT_FALSE(ReadArchiveEntry(locked, "p1.png", 1 << 20).has_value());

    // Not an archive at all, and an archive cut short.
    EXPECT_FALSE(ListArchive(tree.MakeFile("text.cbz", "not an archive")).error.isEmpty());
    std::vector<ArchiveItem> many;
    for (int i = 1; i <= 40; ++i) many.push_back({QString("p%1.png").arg(i).toUtf8(), Png()});
    const QString whole = tree.Path("whole.cbt");
    ASSERT_TRUE(MakeArchive(whole, ArchiveKind::Tar, many));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString cut = tree.MakeFile("cut.cbt", file.readAll().left(file.size() / 2));
    const ArchiveListing listing = ListArchive(cut);
    EXPECT_TRUE(listing.damaged);
    EXPECT_GT(listing.pages.size(), 5);
    EXPECT_LT(listing.pages.size(), 40);
    EXPECT_TRUE(ReadArchiveEntry(cut, listing.pages.first(), 1 << 20).has_value());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a 32-bit little-endian field at every place the signature sits,
// offset bytes after it.
void Patch(QByteArray& bytes, quint32 signature, int offset, quint32 value) {
    const QByteArray sig(reinterpret_cast<const char*>(&signature), 4);
    for (qsizetype at = bytes.indexOf(sig); at >= 0; at = bytes.indexOf(sig, at + 4))
        for (int i = 0; i < 4; ++i) bytes[at + offset + i] = char((value >> (8 * i)) & 0xff);
}

// Zips whose headers lie or whose directory is damaged or gone: what can be
// read is, the rest drops out, nothing inflates past what was declared.
TEST(ListArchive, DamagedZipsKeepThePagesBeforeTheDamage) {
    TempTree tree;
    std::vector<ArchiveItem> pages;
    for (int i = 1; i <= 20; ++i) pages.push_back({QString("p%1.png").arg(i).toUtf8(), Png()});
    const QString whole = tree.Path("whole.cbz");
    ASSERT_TRUE(MakeArchive(whole, ArchiveKind::ZipDeflate, pages));
    const QByteArray bytes = ReadAll(whole);

    // A bomb that declares 100 bytes and inflates to a megabyte.
    ASSERT_TRUE(MakeArchive(tree.Path("b.cbz"), ArchiveKind::ZipDeflate, {{"p1.png", QByteArray(1 << 20, 0)}}));
    QByteArray bomb = ReadAll(tree.Path("b.cbz"));
    Patch(bomb, 0x02014b50, 24, 100); // the central directory's size
    Patch(bomb, 0x04034b50, 22, 100); // the local header's
    const QString lying = tree.MakeFile("lying.cbz", bomb);
    ASSERT_EQ(ListArchive(lying).pages, QStringList({"p1.png"}));
    EXPECT_FALSE(ReadArchiveEntry(lying, "p1.png", 2 << 20).has_value());

    // The central directory's tenth entry made unreadable.
    QByteArray damaged = bytes;
    const QByteArray entrySig("PK\x01\x02", 4);
    qsizetype at = damaged.indexOf(entrySig);
    for (int i = 0; i < 9; ++i) at = damaged.indexOf(entrySig, at + 4);
    damaged[at + 2] = 'X';
    const QString broken = tree.MakeFile("broken.cbz", damaged);
    ArchiveListing listing = ListArchive(broken);
    EXPECT_TRUE(listing.damaged);
    EXPECT_EQ(listing.pages.size(), 9);
    EXPECT_EQ(ReadArchiveEntry(broken, "p9.png", 1 << 20), Png());

    // Cut in the middle: no directory at all; the entries before the cut read.
    const QString cut = tree.MakeFile("cut.cbz", bytes.left(bytes.size() / 2));
    listing = ListArchive(cut);
    EXPECT_TRUE(listing.damaged);
    EXPECT_GT(listing.pages.size(), 3);
    EXPECT_LT(listing.pages.size(), 20);
    EXPECT_EQ(ReadArchiveEntry(cut, listing.pages.first(), 1 << 20), Png());
    EXPECT_FALSE(ReadArchiveEntry(cut, "p20.png", 1 << 20).has_value());

    // Empty, and only the end of a zip.
    EXPECT_TRUE(ListArchive(tree.MakeFile("empty.cbz", "")).pages.isEmpty());
    EXPECT_TRUE(ListArchive(tree.MakeFile("tail.cbz", bytes.right(200))).pages.isEmpty());
}

// A solid 7z is one compressed stream: read through in order it is
// decompressed once, each page passed on the way kept for later; read in
// any order every page is still right.
TEST(ListArchive, ASolidBookIsDecompressedOnceReadInOrder) {
    TempTree tree;
    std::vector<ArchiveItem> pages;
    for (int i = 1; i <= 12; ++i)
        pages.push_back({QString("p%1.png").arg(i).toUtf8(), EncodedImage(16, 16, QColor(i * 20, 0, 0))});
    const QString path = tree.Path("solid.cb7");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::SevenZip, pages));
    ClearArchiveCache();
    const QStringList listed = ListArchive(path).pages;
    ASSERT_EQ(listed.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ReadArchiveEntry(path, listed[i], 1 << 20), pages[std::size_t(i)].bytes) << i;
    EXPECT_EQ(ArchiveCacheInUse().passes, 1);
    EXPECT_GT(ArchiveCacheInUse().memory, 0);
    // Back and forth: from the cache.
    for (int i : {11, 3, 7, 0})
        EXPECT_EQ(ReadArchiveEntry(path, listed[i], 1 << 20), pages[std::size_t(i)].bytes) << i;
    EXPECT_EQ(ArchiveCacheInUse().passes, 1);
    // Jumping ahead keeps what it passes.
    ClearArchiveCache();
    EXPECT_EQ(ReadArchiveEntry(path, listed[9], 1 << 20), pages[9].bytes);
    EXPECT_EQ(ReadArchiveEntry(path, listed[4], 1 << 20), pages[4].bytes);
    EXPECT_EQ(ArchiveCacheInUse().passes, 1);

    // Past its memory budget the cache keeps pages in files, within its
    // own folder, which goes when the cache is emptied.
    const qint64 pageBytes = pages[0].bytes.size();
    ClearArchiveCache(3 * pageBytes);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ReadArchiveEntry(path, listed[i], 1 << 20), pages[std::size_t(i)].bytes) << i;
    const ArchiveCacheUse use = ArchiveCacheInUse();
    EXPECT_LE(use.memory, 3 * pageBytes);
    EXPECT_GT(use.disk, 0);
    ASSERT_FALSE(use.folder.isEmpty());
    EXPECT_TRUE(QFileInfo(use.folder).isDir());
    for (int i : {0, 11, 5})
        EXPECT_EQ(ReadArchiveEntry(path, listed[i], 1 << 20), pages[std::size_t(i)].bytes) << i;
    EXPECT_EQ(ArchiveCacheInUse().passes, 1);
    ClearArchiveCache();
    EXPECT_EQ(ArchiveCacheInUse().memory, 0);
    EXPECT_FALSE(QFileInfo::exists(use.folder));
}

TEST(ListArchive, TenThousandEntries) {
    TempTree tree;
    std::vector<ArchiveItem> items;
    for (int i = 10000; i >= 1; --i) items.push_back({QString("p%1.png").arg(i).toUtf8(), "x"});
    const QString path = tree.Path("many.cbz");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::ZipStored, items));
    const ArchiveListing listing = ListArchive(path);
    ASSERT_EQ(listing.pages.size(), 10000);
    EXPECT_EQ(listing.pages.first(), "p1.png");
    EXPECT_EQ(listing.pages.last(), "p10000.png");
    EXPECT_EQ(ReadArchiveEntry(path, "p5000.png", 1 << 20), QByteArray("x"));
}

// Names stored without the UTF-8 flag read in the code page of their time:
// Shift-JIS from older Japanese archives, the DOS code page otherwise; the
// readable name sorts and reads the entry back.
TEST(ListArchive, NamesThatAreNotUtf8ReadInTheirCodePage) {
    const struct {
        QByteArray stored;
        QString shown;
        bool first; // sorts before "p1.png"
    } cases[] = {
        {"\x83\x65\x83\x58\x83\x67.png", QString::fromUtf8("テスト.png"), false},
        {"caf\x82 \x8e.png", QString::fromUtf8("café Ä.png"), true},
        {"ch\x83\x65/\x83\x58.png", QString::fromUtf8("chテ/ス.png"), true}, // a chapter
    };
    TempTree tree;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = tree.Path(QString("names%1.zip").arg(++n));
        ASSERT_TRUE(MakeArchive(path, ArchiveKind::ZipDeflate,
                                {{"p1.png", Png()}, {c.stored, Png(Qt::blue)}}));
        const QStringList expected =
            c.first ? QStringList({c.shown, "p1.png"}) : QStringList({"p1.png", c.shown});
        EXPECT_EQ(ListArchive(path).pages, expected)
            << c.stored.toHex().constData();
        EXPECT_EQ(ReadArchiveEntry(path, c.shown, 1 << 20), Png(Qt::blue)) << c.stored.toHex().constData();
    }
}

TEST(SplitArchivePath, FindsTheArchiveAmongTheFolders) {
    TempTree tree;
    const QString book = tree.Path("Series/v01.cbz");
    ASSERT_TRUE(MakeArchive((tree.MakeDir("Series"), book), ArchiveKind::ZipStored, {{"ch1/p2.jpg", "x"}}));
    QString archive, entry;
    ASSERT_TRUE(SplitArchivePath(book + "/ch1/p2.jpg", archive, entry));
    EXPECT_EQ(archive, book);
    EXPECT_EQ(entry, "ch1/p2.jpg");
    EXPECT_FALSE(SplitArchivePath(book, archive, entry)); // the archive itself
    EXPECT_FALSE(SplitArchivePath(tree.Path("Series/p1.jpg"), archive, entry));
    tree.MakeDir("Folder.cbz");
    EXPECT_FALSE(SplitArchivePath(tree.Path("Folder.cbz/p1.jpg"), archive, entry)); // a folder
}

} // namespace
