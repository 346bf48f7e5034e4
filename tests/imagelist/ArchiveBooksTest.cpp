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

TEST(ListArchive, TenThousandEntriesAndNamesThatAreNotUtf8) {
    TempTree tree;
    std::vector<ArchiveItem> items;
    for (int i = 10000; i >= 1; --i) items.push_back({QString("p%1.png").arg(i).toUtf8(), "x"});
    items.push_back({QByteArray("\x83\x65\x83\x58\x83\x67.png"), Png()}); // Shift-JIS
    const QString path = tree.Path("many.cbz");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::ZipStored, items));
    const ArchiveListing listing = ListArchive(path);
    ASSERT_EQ(listing.pages.size(), 10001);
    EXPECT_EQ(listing.pages.first(), "p1.png");
    EXPECT_EQ(listing.pages.at(9999), "p10000.png");
    // Kept by its bytes: read back under the same name.
    const QString odd = listing.pages.last();
    EXPECT_EQ(EncodeKeepingBytes(odd), QByteArray("\x83\x65\x83\x58\x83\x67.png"));
    EXPECT_EQ(ReadArchiveEntry(path, odd, 1 << 20), Png());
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
