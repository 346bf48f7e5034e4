#include "book/Book.h"
#include "book/StreamCache.h"
#include "book/StreamReader.h"

#include "common/ImageNames.h"
#include "common/NativeNames.h"

#include <QImageReader>

#include <archive.h>

#include "support/ArchiveMaker.h"
#include "support/PdfMaker.h"
#include "support/TempTree.h"
#include "support/TiffMaker.h"


namespace {

QByteArray Png(QColor colour = Qt::red) {
    return EncodedImage(8, 8, colour);
}

TEST(IsBookName, TheEightExtensionsInAnyCase) {
    for (const char* name : {"v01.cbz", "V01.CBZ", "a.zip", "a.cbr", "a.RAR", "a.cb7", "a.7z",
                             "a.cbt", "a.tar"})
        EXPECT_TRUE(IsBookName(name)) << name;
    for (const char* name : {"a.cbz.png", "cbz", ".zip", "a.tgz", "a.jpg", "a.zipx"})
        EXPECT_FALSE(IsBookName(name)) << name;
}

// Stored order is not reading order: the book's own pages (a cover) first,
// then chapters depth first, sub-folders before their parent's own pages,
// natural order among siblings; only plain files named like images, none
// from the folders other systems leave ("__MACOSX", "."-named).
TEST(ListArchive, PagesInReadingOrderInEveryFormat) {
    const std::vector<ArchiveItem> items = {
        {"p10.jpg", Png()},           {"ch2/p1.png", Png()},  {"p9.jpg", Png()},
        {"ch10/p1.png", Png()},       {"ch2/sub/x.png", Png()}, {"notes.txt", "text"},
        {"ch1/", {}, ArchiveItem::Folder}, {"ch1/p2.png", Png()}, {"ch1/p1.png", Png()},
        {"inner.cbz", "PK"},          {"link.png", "p9.jpg", ArchiveItem::Link},
        {"p9.jpg", Png(Qt::blue)}, // a duplicate: the first stands
        {"__MACOSX/ch1/._p1.png", "AppleDouble"}, {"__MACOSX/._p9.jpg", "AppleDouble"},
        {".thumbs/p1.png", Png()}, {"ch1/.cache/t.png", Png()},
    };
    const QStringList expected = {"p9.jpg", "p10.jpg", "ch1/p1.png", "ch1/p2.png",
                                  "ch2/sub/x.png", "ch2/p1.png", "ch10/p1.png"};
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
    ClearArchiveCache({.memory = 3 * pageBytes});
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

// Past the page read, a solid book goes on being unpacked ahead of the
// reader, in stored order, up to a few pages and within the budgets;
// no entry is unpacked twice, whether the reader comes while it is unpacked
// or after.
TEST(StreamCache, ASolidBookIsUnpackedAheadOfTheReaderOnce) {
    TempTree tree;
    std::vector<ArchiveItem> pages;
    for (int i = 1; i <= 14; ++i)
        pages.push_back({QString("p%1.png").arg(i).toUtf8(), EncodedImage(64, 64, QColor(i * 15, 90, 0))});
    const QString path = tree.Path("solid.cb7");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::SevenZip, pages));
    const QStringList listed = ListArchive(path).pages;
    ASSERT_EQ(listed.size(), 14);
    ClearArchiveCache({.ahead = 4});
    EXPECT_EQ(ReadArchiveEntry(path, listed[0], 1 << 20), pages[0].bytes);
    SettleArchiveReadAhead();
    EXPECT_EQ(ArchiveCacheInUse().unpacked, 5); // the page and four ahead
    // Read straight on, the reader meeting the read-ahead at work.
    for (int i = 1; i < 14; ++i)
        EXPECT_EQ(ReadArchiveEntry(path, listed[i], 1 << 20), pages[std::size_t(i)].bytes) << i;
    SettleArchiveReadAhead();
    EXPECT_EQ(ArchiveCacheInUse().unpacked, 14);
    EXPECT_EQ(ArchiveCacheInUse().passes, 1);

    // Past the memory budget the read-ahead goes on into the spill, and no
    // further than the disk budget reaches: nothing is unpacked ahead to be
    // thrown away. The reader unpacks the rest itself, each entry once.
    const qint64 pageBytes = pages[0].bytes.size();
    const struct {
        const char* name;
        qint64 disk;
        int ahead; // entries unpacked ahead of the first page
    } rows[] = {
        {"spilled up to the pages ahead", qint64(1) << 30, 8},
        {"spilled up to the disk budget", 2 * pageBytes + pageBytes / 2, 2},
        {"no spill", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearArchiveCache({.memory = pageBytes + pageBytes / 2, .disk = row.disk, .ahead = 8});
        EXPECT_EQ(ReadArchiveEntry(path, listed[0], 1 << 20), pages[0].bytes);
        SettleArchiveReadAhead();
        EXPECT_EQ(ArchiveCacheInUse().unpacked, 1 + row.ahead);
        EXPECT_LE(ArchiveCacheInUse().memory, pageBytes + pageBytes / 2);
        EXPECT_LE(ArchiveCacheInUse().disk, row.disk);
        for (int i = 1; i < 14; ++i)
            EXPECT_EQ(ReadArchiveEntry(path, listed[i], 1 << 20), pages[std::size_t(i)].bytes) << i;
        SettleArchiveReadAhead();
        EXPECT_EQ(ArchiveCacheInUse().unpacked, 14);
        EXPECT_EQ(ArchiveCacheInUse().passes, 1);
    }
    ClearArchiveCache();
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
        {"ch\x83\x65/\x83\x58.png", QString::fromUtf8("chテ/ス.png"), false}, // a chapter, after the book's own pages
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

TEST(FindBook, FindsTheArchiveAmongTheFolders) {
    TempTree tree;
    const QString book = tree.Path("Series/v01.cbz");
    ASSERT_TRUE(MakeArchive((tree.MakeDir("Series"), book), ArchiveKind::ZipStored, {{"ch1/p2.jpg", "x"}}));
    std::optional<BookPlace> place = FindBook(book + "/ch1/p2.jpg");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->book->Path(), book);
    EXPECT_EQ(place->entry, "ch1/p2.jpg");
    place = FindBook(book); // the archive itself
    ASSERT_TRUE(place);
    EXPECT_EQ(place->entry, "");
    EXPECT_FALSE(FindBook(book + "/"));
    EXPECT_FALSE(FindBook(tree.Path("Series/p1.jpg")));
    tree.MakeDir("Folder.cbz");
    EXPECT_FALSE(FindBook(tree.Path("Folder.cbz/p1.jpg"))); // a folder
    // Folders inside the book are found only where pages lie below them.
    EXPECT_TRUE(FindBookFolder(book + "/ch1"));
    EXPECT_FALSE(FindBookFolder(book + "/ch2"));
    EXPECT_FALSE(FindBookFolder(book + "/ch1/p2.jpg/x"));
}

// A zip written field by field, for the structures the archive tools do
// not write on request: stored entries, each with its own extras.
struct ZipEntry {
    QByteArray name;
    QByteArray bytes;
    bool zip64 = false;       // sizes and offset in a Zip64 extra field
    quint16 commentLength = 0; // declared, with no comment behind it
    quint32 crcFlip = 0;       // bits of the stored CRC-32 turned over
    int sharesWith = -1;       // no data of its own: the local header of that entry
    qint64 sizeDeclared = -1;  // the size the directory claims, when not the real one
};

quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put(QByteArray& out, quint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xff));
}

QByteArray HandZip(const std::vector<ZipEntry>& entries, const QByteArray& before = {}) {
    QByteArray out = before, directory;
    std::vector<qint64> locals;
    for (const ZipEntry& e : entries) {
        qint64 local = out.size() - before.size();
        const quint32 crc = Crc32(e.bytes) ^ e.crcFlip;
        if (e.sharesWith >= 0) {
            local = locals.at(std::size_t(e.sharesWith));
        } else {
            Put(out, 0x04034b50, 4);
            Put(out, 20, 2);
            Put(out, 0, 2);
            Put(out, 0, 2); // stored
            Put(out, 0, 4);
            Put(out, crc, 4);
            Put(out, quint64(e.bytes.size()), 4);
            Put(out, quint64(e.bytes.size()), 4);
            Put(out, quint64(e.name.size()), 2);
            Put(out, 0, 2);
            out += e.name + e.bytes;
        }
        locals.push_back(local);
        const quint64 declared = e.sizeDeclared >= 0 ? quint64(e.sizeDeclared) : quint64(e.bytes.size());
        QByteArray extra;
        if (e.zip64) {
            Put(extra, 1, 2);
            Put(extra, 24, 2);
            Put(extra, quint64(e.bytes.size()), 8);
            Put(extra, quint64(e.bytes.size()), 8);
            Put(extra, quint64(local), 8);
        }
        const quint64 full = 0xffffffffu;
        Put(directory, 0x02014b50, 4);
        Put(directory, 20, 2);
        Put(directory, 20, 2);
        Put(directory, 0, 2);
        Put(directory, 0, 2);
        Put(directory, 0, 4);
        Put(directory, crc, 4);
        Put(directory, e.zip64 ? full : quint64(e.bytes.size()), 4);
        Put(directory, e.zip64 ? full : declared, 4);
        Put(directory, quint64(e.name.size()), 2);
        Put(directory, quint64(extra.size()), 2);
        Put(directory, e.commentLength, 2);
        Put(directory, 0, 2);
        Put(directory, 0, 2);
        Put(directory, 0, 4);
        Put(directory, e.zip64 ? full : quint64(local), 4);
        directory += e.name + extra;
    }
    const qint64 at = out.size() - before.size();
    out += directory;
    Put(out, 0x06054b50, 4);
    Put(out, 0, 4);
    Put(out, entries.size(), 2);
    Put(out, entries.size(), 2);
    Put(out, quint64(directory.size()), 4);
    Put(out, quint64(at), 4);
    Put(out, 0, 2);
    return out;
}

// Zips read from their central directory: every page is read in place,
// never through a stream from the start (passes stay 0), whatever stands
// before the archive or however its fields are written; what lies in the
// directory makes the listing stop there, not read past it.
TEST(ZipDirectory, ReadsPagesInPlaceAndStopsAtWhatLies) {
    const QByteArray p1 = Png(Qt::red), p2 = Png(Qt::blue);
    const struct {
        const char* name;
        QByteArray zip;
        QStringList pages;
        bool damaged;
    } cases[] = {
        {"plain", HandZip({{"p1.png", p1}, {"p2.png", p2}}), {"p1.png", "p2.png"}, false},
        {"after a self-extractor", HandZip({{"p1.png", p1}, {"p2.png", p2}}, QByteArray(4000, 'M')),
         {"p1.png", "p2.png"}, false},
        {"Zip64 fields", HandZip({{"p1.png", p1, true}, {"p2.png", p2, true}}), {"p1.png", "p2.png"}, false},
        {"a comment past the directory", HandZip({{"p1.png", p1}, {"p2.png", p2, false, 0xffff}}),
         {"p1.png"}, true},
    };
    TempTree tree;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearArchiveCache();
        const QString path = tree.MakeFile(QString("z%1.cbz").arg(++n), c.zip);
        const ArchiveListing listing = ListArchive(path);
        EXPECT_EQ(listing.pages, c.pages);
        EXPECT_EQ(listing.damaged, c.damaged);
        EXPECT_EQ(ReadArchiveEntry(path, "p1.png", 1 << 20), p1);
        if (c.pages.size() > 1) {
            EXPECT_EQ(ReadArchiveEntry(path, "p2.png", 1 << 20), p2);
        }
        EXPECT_EQ(ArchiveCacheInUse().passes, 0) << "read through a stream";
    }
}

// Entries that cannot be what they claim are passed over and counted: a
// stored page whose bytes fail their CRC-32, entries sharing one local
// header (each read would inflate the same bytes again), a stored size
// that is not the stored bytes' size.
TEST(ZipDirectory, EntriesThatLieArePassedOverAndCounted) {
    const QByteArray p1 = Png(Qt::red), p2 = Png(Qt::blue);
    std::vector<ZipEntry> shared = {{"p1.png", p1}};
    for (int i = 2; i <= 300; ++i) shared.push_back({QString("p%1.png").arg(i).toUtf8(), p1, false, 0, 0, 0});
    const struct {
        const char* name;
        QByteArray zip;
        QStringList pages;
        int unreadable;
        bool p2Read;
    } cases[] = {
        {"a flipped CRC", HandZip({{"p1.png", p1}, {"p2.png", p2, false, 0, 0x10}}), {"p1.png", "p2.png"}, 0, false},
        {"300 entries on one header", HandZip(shared), {"p1.png"}, 299, false},
        {"a stored size that lies", HandZip({{"p1.png", p1}, {"p2.png", p2, false, 0, 0, -1, 250 << 20}}),
         {"p1.png"}, 1, false},
        {"all well", HandZip({{"p1.png", p1}, {"p2.png", p2}}), {"p1.png", "p2.png"}, 0, true},
    };
    TempTree tree;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearArchiveCache();
        const QString path = tree.MakeFile(QString("l%1.cbz").arg(++n), c.zip);
        const ArchiveListing listing = ListArchive(path);
        EXPECT_EQ(listing.pages, c.pages);
        EXPECT_EQ(listing.unreadable, c.unreadable);
        EXPECT_EQ(ReadArchiveEntry(path, "p1.png", 1 << 20), p1);
        EXPECT_EQ(ReadArchiveEntry(path, "p2.png", 1 << 20).has_value(), c.p2Read);
    }
}

// A deflated page that inflates to less than its directory declares is
// damaged: refused, not shown with the rest of its buffer.
TEST(ZipDirectory, AShortInflateIsRefused) {
    TempTree tree;
    const QByteArray page = Png();
    ASSERT_TRUE(MakeArchive(tree.Path("b.cbz"), ArchiveKind::ZipDeflate, {{"p1.png", page}}));
    QByteArray zip = ReadAll(tree.Path("b.cbz"));
    ASSERT_EQ(ReadArchiveEntry(tree.Path("b.cbz"), "p1.png", 1 << 20), page);
    Patch(zip, 0x02014b50, 24, quint32(page.size() + 100)); // declares more than it holds
    const QString longer = tree.MakeFile("longer.cbz", zip);
    ASSERT_EQ(ListArchive(longer).pages, QStringList({"p1.png"}));
    EXPECT_FALSE(ReadArchiveEntry(longer, "p1.png", 1 << 20).has_value());
}

// A stream reader's entry whose size is not declared is cut off at the cap
// as it grows: nothing past it is kept.
TEST(StreamReader, AnUndeclaredSizeStopsAtTheCap) {
    TempTree tree;
    const QString path = tree.Path("b.cbt");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::Tar, {{"p1.png", QByteArray(300000, 'x')}}));
    for (const qint64 cap : {qint64(299999), qint64(300000)}) {
        ArchiveHandle reader = OpenReader(path);
        ASSERT_TRUE(reader);
        archive_entry* entry = nullptr;
        ASSERT_EQ(archive_read_next_header(reader.get(), &entry), ARCHIVE_OK);
        const std::optional<QByteArray> bytes = ReadData(reader.get(), -1, cap);
        EXPECT_EQ(bytes.has_value(), cap >= 300000) << cap;
        if (bytes) {
            EXPECT_EQ(bytes->size(), 300000);
        }
    }
}

// The cache of a solid book keeps what its limits allow: pages past the
// memory budget on disk up to the disk budget, no page larger than the
// page limit (read again by a new pass when it is wanted).
TEST(StreamCache, KeepsWithinItsLimits) {
    TempTree tree;
    std::vector<ArchiveItem> pages;
    for (int i = 1; i <= 8; ++i)
        pages.push_back({QString("p%1.png").arg(i).toUtf8(), QByteArray(10000, char('a' + i))});
    const QString path = tree.Path("solid.cb7");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::SevenZip, pages));
    const struct {
        const char* name;
        ArchiveCacheLimits limits;
        qint64 memory, disk; // held after reading the last page, itself kept too
        int passes;          // after reading the first page again
    } cases[] = {
        {"all in memory", {.memory = 1 << 20, .disk = 0, .page = 1 << 20}, 80000, 0, 1},
        {"two pages on disk", {.memory = 0, .disk = 20000, .page = 1 << 20}, 0, 20000, 1},
        {"pages past the page limit", {.memory = 1 << 20, .disk = 1 << 20, .page = 9999}, 10000, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearArchiveCache(c.limits);
        EXPECT_EQ(ReadArchiveEntry(path, "p8.png", 1 << 20), pages[7].bytes);
        const ArchiveCacheUse use = ArchiveCacheInUse();
        EXPECT_EQ(use.memory, c.memory);
        EXPECT_EQ(use.disk, c.disk);
        EXPECT_EQ(ReadArchiveEntry(path, "p1.png", 1 << 20), pages[0].bytes);
        EXPECT_EQ(ArchiveCacheInUse().passes, c.passes);
    }
    ClearArchiveCache();
}

// A pass started again from the top for a page not kept (too large for
// the page limit) goes past the pages kept without reading them again.
TEST(StreamCache, APassFromTheTopPassesOverWhatIsKept) {
    TempTree tree;
    std::vector<ArchiveItem> pages;
    for (int i = 1; i <= 6; ++i)
        pages.push_back({QString("p%1.png").arg(i).toUtf8(), QByteArray(i == 3 ? 5000 : 1000, char('a' + i))});
    const QString path = tree.Path("solid.cb7");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::SevenZip, pages));
    ClearArchiveCache({.memory = 1 << 20, .disk = 0, .page = 2000});
    EXPECT_EQ(ReadArchiveEntry(path, "p6.png", 1 << 20), pages[5].bytes);
    EXPECT_EQ(ArchiveCacheInUse().memory, 5000); // p1, p2, p4, p5 on the way, p6 itself
    EXPECT_EQ(ReadArchiveEntry(path, "p3.png", 1 << 20), pages[2].bytes);
    const ArchiveCacheUse use = ArchiveCacheInUse();
    EXPECT_EQ(use.passes, 2);
    EXPECT_EQ(use.memory, 10000); // p3 added, p1 and p2 not kept twice
    EXPECT_EQ(ReadArchiveEntry(path, "p1.png", 1 << 20), pages[0].bytes);
    EXPECT_EQ(ArchiveCacheInUse().passes, 2);
    ClearArchiveCache();
}

// Spilled pages stay the reader's: files only they can read, in a folder
// of their own cache that is never a planted link; folders a killed viewer
// left are swept at the next start, never one a running viewer holds.
TEST(StreamCache, SpillFoldersArePrivateAndSweptWhenLeft) {
    TempTree tree;
    const QByteArray kept = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tree.Path("cache")));
    std::vector<ArchiveItem> pages;
    for (int i = 1; i <= 3; ++i) pages.push_back({QString("p%1.png").arg(i).toUtf8(), QByteArray(5000, char('a' + i))});
    const QString path = tree.Path("solid.cb7");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::SevenZip, pages));
    ClearArchiveCache({.memory = 0, .disk = 1 << 20, .page = 1 << 20});
    EXPECT_EQ(ReadArchiveEntry(path, "p3.png", 1 << 20), pages[2].bytes);
    const QString running = ArchiveCacheInUse().folder;
    ASSERT_FALSE(running.isEmpty());
    EXPECT_TRUE(running.startsWith(tree.Path("cache/folvane/books-")));
    for (const QFileInfo& spilled : QDir(running).entryInfoList(QDir::Files))
        EXPECT_EQ(spilled.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << spilled.fileName().toStdString();
    // A folder left by a killed viewer (its lock names a process long gone),
    // and an older one without a lock.
    for (const char* left : {"cache/folvane/books-dead01", "cache/folvane/books-old002"}) {
        tree.MakeFile(QString(left) + "/1", "page");
        if (QString(left).endsWith("dead01"))
            tree.MakeFile(QString(left) + "/.lock", "2147483600\nfolvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_EQ(SweepLeftSpills(), 2);
    EXPECT_TRUE(QFileInfo::exists(running + "/.lock"));
    EXPECT_FALSE(QFileInfo::exists(tree.Path("cache/folvane/books-dead01")));
    EXPECT_FALSE(QFileInfo::exists(tree.Path("cache/folvane/books-old002")));
    EXPECT_EQ(ReadArchiveEntry(path, "p1.png", 1 << 20), pages[0].bytes); // the running one still serves

    // A link planted where the cache folder goes is never followed.
    ClearArchiveCache({.memory = 0, .disk = 1 << 20, .page = 1 << 20});
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tree.Path("planted")));
    tree.MakeDir("elsewhere");
    tree.MakeDir("planted");
    ASSERT_TRUE(QFile::link(tree.Path("elsewhere"), tree.Path("planted/folvane")));
    EXPECT_EQ(ReadArchiveEntry(path, "p3.png", 1 << 20), pages[2].bytes); // read all the same
    EXPECT_TRUE(ArchiveCacheInUse().folder.isEmpty());
    EXPECT_TRUE(QDir(tree.Path("elsewhere")).isEmpty());
    ClearArchiveCache();
    qputenv("XDG_CACHE_HOME", kept);
    if (kept.isEmpty()) qunsetenv("XDG_CACHE_HOME");
}

// The sweep removes only what a spill writes: a spill folder that holds a
// file of another's keeps it (and stays), a link named as a spill folder
// and a link at a spill's lock are never followed, and a spill folder
// whose name the program never gives is not entered.
TEST(StreamCache, TheSweepRemovesOnlyWhatASpillWrote) {
    TempTree tree;
    const QByteArray kept = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tree.Path("cache")));
    const QByteArray deadLock = "2147483600\nfolvane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    tree.MakeFile("cache/folvane/books-mixed1/1", "page");
    tree.MakeFile("cache/folvane/books-mixed1/.lock", deadLock);
    tree.MakeFile("cache/folvane/books-mixed1/notes.txt", "someone's notes");
    tree.MakeFile("cache/folvane/books-longer-name/1", "not a spill's");
    tree.MakeFile("cache/folvane/books-lockln/2", "page");
    tree.MakeFile("elsewhere/1", "someone's file named 1");
    tree.MakeFile("elsewhere/.lock", deadLock);
    tree.MakeFile("elsewhere/lock", deadLock);
    ASSERT_TRUE(QFile::link(tree.Path("elsewhere"), tree.Path("cache/folvane/books-linked")));
    ASSERT_TRUE(QFile::link(tree.Path("elsewhere/lock"), tree.Path("cache/folvane/books-lockln/.lock")));
    EXPECT_EQ(SweepLeftSpills(), 0);
    for (const char* stays : {"cache/folvane/books-mixed1/notes.txt", "cache/folvane/books-longer-name/1",
                              "cache/folvane/books-lockln/2", "elsewhere/1", "elsewhere/.lock", "elsewhere/lock"})
        EXPECT_TRUE(QFileInfo::exists(tree.Path(stays))) << stays;
    EXPECT_FALSE(QFileInfo::exists(tree.Path("cache/folvane/books-mixed1/1"))) << "its own page goes";
    EXPECT_EQ(QFile::symLinkTarget(tree.Path("cache/folvane/books-linked")), tree.Path("elsewhere"));
    qputenv("XDG_CACHE_HOME", kept);
    if (kept.isEmpty()) qunsetenv("XDG_CACHE_HOME");
}

// What a page's pixels are made from, as a book hands them over.
struct Handed final : PageSink {
    std::optional<QByteArray> bytes;
    QSize full;
    QImage drawn;
    bool Bytes(QByteArray& page) override {
        bytes = page;
        return true;
    }
    bool Frame(QIODevice& file, int image) override {
        QImageReader reader(&file);
        if (!reader.jumpToImage(image) || !reader.read(&framed)) return false;
        frame = image;
        return true;
    }
    bool Drawn(QSize size, const Draw& draw) override {
        full = size;
        drawn = draw(size / 2);
        return !drawn.isNull();
    }
    int frame = -1;
    QImage framed;
};

// What differs by kind of book is the book's to answer: each file is read
// as the kind its content (else its name) says, and each kind answers where
// the reader once asked which kind it held. A PDF's pages are drawn at the
// size asked, none copied or moved out; an archive's are bytes, copied out
// but never moved, however it is read; a TIFF's are images of its file,
// decoded where they lie, neither copied nor moved out.
TEST(Book, EachKindAnswersForItsPages) {
    ClearArchiveCache({.ahead = 0});
    TempTree tree;
    const QByteArray png = Png(Qt::green);
    ASSERT_TRUE(MakeArchive(tree.Path("zip.cbz"), ArchiveKind::ZipDeflate, {{"p1.png", png}}));
    ASSERT_TRUE(MakeArchive(tree.Path("tar.cbt"), ArchiveKind::Tar, {{"p1.png", png}}));
    ASSERT_TRUE(MakeArchive(tree.Path("zip.pdf"), ArchiveKind::ZipStored, {{"p1.png", png}}));
    ASSERT_TRUE(MakePdf(tree.Path("doc.pdf"), {{{300, 400}, Qt::blue, {}}}));
    ASSERT_TRUE(MakePdf(tree.Path("doc.cbz"), {{{300, 400}, Qt::blue, {}}}));
    ASSERT_TRUE(MakeTiff({{{30, 40}, Qt::red}, {{300, 400}, Qt::blue}}).Save(tree.Path("scan.tif")));
    const char* const archiveLocked = "needs a password: even the names of its pages are locked";
    const char* const archiveMove = "A page inside an archive is never moved out of it: the archive is never "
                                    "changed. Copy the page out, or move the whole book.";
    const char* const pdfLocked = "needs a password: open it again to type it";
    const char* const pdfRefusal = "A page of a PDF is not a file: it cannot be moved or copied on its own. "
                                   "Move the whole book instead.";
    const char* const tiffRefusal = "A page of a TIFF of several pages is not a file: it cannot be moved or "
                                    "copied on its own. Move the whole book instead.";
    // How a page's pixels are handed over.
    enum class Handing { Bytes, Frame, Drawn };
    const struct {
        const char* file;
        const char* entry;
        Handing handing;
        bool numbered;
        const char* locked;
        const char* copy; // null: copied out
        const char* move;
    } rows[] = {
        {"zip.cbz", "p1.png", Handing::Bytes, false, archiveLocked, nullptr, archiveMove},
        {"tar.cbt", "p1.png", Handing::Bytes, false, archiveLocked, nullptr, archiveMove},
        {"zip.pdf", "p1.png", Handing::Bytes, false, archiveLocked, nullptr, archiveMove},
        {"doc.pdf", "p001", Handing::Drawn, true, pdfLocked, pdfRefusal, pdfRefusal},
        {"doc.cbz", "p001", Handing::Drawn, true, pdfLocked, pdfRefusal, pdfRefusal},
        {"scan.tif", "p002", Handing::Frame, true, archiveLocked, tiffRefusal, tiffRefusal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const bool drawn = row.handing == Handing::Drawn;
        const std::shared_ptr<const Book> book = Book::Open(tree.Path(row.file));
        ASSERT_TRUE(book);
        EXPECT_EQ(book->PagesDrawn(), drawn);
        EXPECT_EQ(book->IsNumberedPage(row.entry), row.numbered);
        EXPECT_FALSE(book->WantsPassword()); // none is locked
        EXPECT_STREQ(book->LockedNote(), row.locked);
        EXPECT_STREQ(book->CopyRefusal(), row.copy);
        EXPECT_STREQ(book->MoveRefusal(), row.move);
        EXPECT_FALSE(book->BrokeItsReader());
        EXPECT_EQ(book->Read(row.entry, 1 << 20),
                  row.handing == Handing::Bytes ? std::optional(png) : std::nullopt);
        Handed handed;
        ASSERT_TRUE(book->Fetch(row.entry, 1 << 20, handed));
        // Once read, the page is at hand however the book is read.
        SettleArchiveReadAhead();
        Handed atHand;
        ASSERT_TRUE(book->FetchAtHand(row.entry, 1 << 20, atHand));
        for (const Handed* h : {&handed, &atHand}) {
            EXPECT_EQ(h->bytes, row.handing == Handing::Bytes ? std::optional(png) : std::nullopt);
            EXPECT_EQ(h->full, drawn ? QSize(300, 400) : QSize()); // a PDF's: its points
            if (row.handing == Handing::Frame) {
                EXPECT_EQ(h->frame, 1);
                EXPECT_EQ(h->framed.size(), QSize(300, 400));
                EXPECT_EQ(QColor(h->framed.pixel(150, 200)), QColor(Qt::blue));
            } else {
                EXPECT_EQ(h->frame, -1);
            }
        }
        if (drawn) {
            EXPECT_EQ(handed.drawn.size(), QSize(150, 200));
            EXPECT_EQ(QColor(handed.drawn.pixel(75, 100)), QColor(Qt::blue));
        }
        EXPECT_FALSE(book->Fetch("p9.png", 1 << 20, handed)); // no page of it
    }
    ClearArchiveCache();
}

// A listing is made for the page-name rule in force: turning More Formats
// on or off lists the book again.
TEST(Book, TheListingFollowsThePageNameRule) {
    TempTree tree;
    const QString path = tree.Path("b.cbz");
    ASSERT_TRUE(MakeArchive(path, ArchiveKind::ZipStored, {{"p1.png", Png()}, {"p2.webp", "RIFF"}}));
    ClearArchiveCache();
    EXPECT_EQ(ListArchive(path).pages, QStringList({"p1.png"}));
    SetMoreFormats(true);
    EXPECT_EQ(ListArchive(path).pages, QStringList({"p1.png", "p2.webp"}));
    SetMoreFormats(false);
    EXPECT_EQ(ListArchive(path).pages, QStringList({"p1.png"}));
    EXPECT_EQ(BookLookupCount().listed, 3);
    // The same rule and contents: the listing kept.
    ListArchive(path);
    EXPECT_EQ(BookLookupCount().listed, 3);
}

} // namespace
