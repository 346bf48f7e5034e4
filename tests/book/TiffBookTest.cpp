#include "book/TiffBook.h"
#include "book/Book.h"
#include "book/TiffDirectory.h"

#include "support/TempTree.h"
#include "support/TiffMaker.h"

#include <QBuffer>
#include <QImageReader>

#include <functional>

namespace {

// What a book hands over for a page: which image of its file, decoded here.
struct Taken final : PageSink {
    bool Bytes(QByteArray&) override { return false; }
    bool Frame(QIODevice& file, int index) override {
        QImageReader reader(&file);
        image = index;
        size = reader.jumpToImage(index) ? reader.size() : QSize();
        return reader.read(&picture);
    }
    bool Drawn(QSize, const Draw&) override { return false; }
    int image = -1;
    QSize size;
    QImage picture;
};

// A page of a book, by its page name, as the reader fetches it.
Taken Fetch(const Book& book, const QString& entry) {
    Taken taken;
    EXPECT_TRUE(book.Fetch(entry, 1 << 20, taken)) << entry.toStdString();
    return taken;
}

// Pages in order, each its own picture, in either byte order; a reduced
// copy of a page (a thumbnail directory) is no page of its own.
TEST(TiffBook, PagesAreListedInOrderAndEachIsItsOwnPicture) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        ClearArchiveCache();
        TempTree tree;
        const QString path = tree.Path("scan.tif");
        ASSERT_TRUE(MakeTiff({{{30, 20}, Qt::red},
                              {{4, 3}, Qt::gray, {}, 1}, // the first page's thumbnail
                              {{40, 50}, Qt::green},
                              {{10, 60}, Qt::blue}},
                             bigEndian)
                        .Save(path));
        EXPECT_TRUE(IsBookName(path));
        EXPECT_FALSE(IsPagePath(path));
        const std::shared_ptr<const Book> book = Book::Open(path);
        ASSERT_TRUE(book);
        ASSERT_TRUE(dynamic_cast<const TiffBook*>(book.get()));
        EXPECT_EQ(book->Listing().pages, QStringList({"p001", "p002", "p003"}));
        EXPECT_FALSE(book->Listing().damaged);
        EXPECT_TRUE(book->Listing().error.isEmpty());
        EXPECT_EQ(book->PagesIn(""), QStringList({path + "/p001", path + "/p002", path + "/p003"}));
        EXPECT_TRUE(IsPagePath(path + "/p002"));
        const std::optional<BookPlace> place = FindBook(path + "/p002");
        ASSERT_TRUE(place);
        EXPECT_EQ(place->entry, "p002");

        const struct {
            const char* entry;
            int image; // its place in the file's chain
            QSize size;
            QColor colour;
        } pages[] = {{"p001", 0, {30, 20}, Qt::red},
                     {"p002", 2, {40, 50}, Qt::green},
                     {"p003", 3, {10, 60}, Qt::blue}};
        for (const auto& page : pages) {
            SCOPED_TRACE(page.entry);
            const Taken taken = Fetch(*book, page.entry);
            EXPECT_EQ(taken.image, page.image);
            EXPECT_EQ(taken.size, page.size);
            EXPECT_EQ(taken.picture.size(), page.size);
            EXPECT_EQ(taken.picture.pixelColor(page.size.width() / 2, page.size.height() / 2),
                      page.colour);
        }
        Taken none;
        EXPECT_FALSE(book->Fetch("p004", 1 << 20, none));
        EXPECT_FALSE(book->Fetch("p1", 1 << 20, none));
        EXPECT_EQ(none.image, -1);
    }
    ClearArchiveCache();
}

// A TIFF of one page, with or without a thumbnail, is a plain image as it
// always was; so is a file named as a TIFF that is none.
TEST(TiffBook, OneImageOrNoneIsNoBook) {
    ClearArchiveCache();
    TempTree tree;
    ASSERT_TRUE(MakeTiff({{{30, 20}, Qt::red}}).Save(tree.Path("one.tif")));
    ASSERT_TRUE(
        MakeTiff({{{30, 20}, Qt::red}, {{4, 3}, Qt::red, {}, 1}}).Save(tree.Path("thumbed.TIFF")));
    tree.MakeImage("qt.tif", 12, 12, Qt::blue, "TIFF"); // Qt's own writer
    tree.MakeFile("words.tif", QByteArray("II*\0 not much more", 19));
    for (const char* name : {"one.tif", "thumbed.TIFF", "qt.tif", "words.tif"}) {
        SCOPED_TRACE(name);
        const QString path = tree.Path(name);
        EXPECT_FALSE(IsBookName(path));
        EXPECT_FALSE(IsBookEntry(tree.Path(), name));
        EXPECT_TRUE(IsPagePath(path));
        EXPECT_FALSE(FindBook(path));
        EXPECT_FALSE(FindBook(path + "/p001"));
    }
    // Named otherwise, a TIFF of pages is no book either: its name is no
    // image's.
    ASSERT_TRUE(MakeTiff({{{8, 8}, Qt::red}, {{8, 8}, Qt::blue}}).Save(tree.Path("pages.dat")));
    EXPECT_FALSE(IsBookName(tree.Path("pages.dat")));
}

// A file changed from one page to two, or back, is taken anew: the verdict
// is kept for the file as it was.
TEST(TiffBook, TheVerdictFollowsTheFile) {
    ClearArchiveCache();
    TempTree tree;
    const QString path = tree.Path("grows.tif");
    ASSERT_TRUE(MakeTiff({{{8, 8}, Qt::red}}).Save(path));
    EXPECT_FALSE(IsBookName(path));
    ASSERT_TRUE(MakeTiff({{{8, 8}, Qt::red}, {{9, 9}, Qt::blue}}).Save(path)); // another size
    EXPECT_TRUE(IsBookName(path));
    EXPECT_EQ(ListArchive(path).pages.size(), 2);
    ASSERT_TRUE(MakeTiff({{{8, 8}, Qt::red}}).Save(path));
    EXPECT_FALSE(IsBookName(path));
}

// Hostile chains: whatever a file claims, its walk is bounded by the file
// and the limit, never loops, and keeps the pages before the damage.
TEST(TiffChain, AHostileChainIsWalkedToABoundedEnd) {
    const auto three = [] {
        return MakeTiff({{{8, 8}, Qt::red}, {{8, 8}, Qt::green}, {{8, 8}, Qt::blue}});
    };
    const struct {
        const char* what;
        std::function<void(TiffFile&)> spoil;
        std::size_t pages;
        bool damaged;
    } rows[] = {
        {"sound", [](TiffFile&) {}, 3, false},
        {"a loop back to the first", [](TiffFile& t) { t.SetNext(2, quint32(t.directories[0])); },
         3, true},
        {"a directory pointing at itself",
         [](TiffFile& t) { t.SetNext(1, quint32(t.directories[1])); }, 2, true},
        {"a next offset past the end",
         [](TiffFile& t) { t.SetNext(0, quint32(t.bytes.size() + 100)); }, 1, true},
        {"a next offset into the last bytes",
         [](TiffFile& t) { t.SetNext(0, quint32(t.bytes.size() - 1)); }, 1, true},
        {"a directory claiming 65535 entries", [](TiffFile& t) { t.SetCount(1, 65535); }, 1, true},
        {"a directory of no entries", [](TiffFile& t) { t.SetCount(1, 0); }, 1, true},
        {"a first offset past the end", [](TiffFile& t) { t.Put(4, 0xFFFFFFF0u, 4); }, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TiffFile tiff = three();
        row.spoil(tiff);
        QBuffer buffer(&tiff.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const TiffChain chain = ReadTiffChain(buffer);
        EXPECT_EQ(chain.pages.size(), row.pages);
        EXPECT_EQ(chain.damaged, row.damaged);
        EXPECT_EQ(buffer.pos(), 0); // left at its start, for the next reader
    }
}

// A book that loops or claims too much lists what it can, as a book; a
// chain longer than the limit lists the limit's worth of pages.
TEST(TiffBook, ALoopingOrEndlessChainListsABoundedCount) {
    ClearArchiveCache();
    TempTree tree;
    TiffFile looping = MakeTiff({{{8, 8}, Qt::red}, {{8, 8}, Qt::green}, {{8, 8}, Qt::blue}});
    looping.SetNext(2, quint32(looping.directories[1]));
    ASSERT_TRUE(looping.Save(tree.Path("loop.tif")));
    const ArchiveListing loop = ListArchive(tree.Path("loop.tif"));
    EXPECT_EQ(loop.pages, QStringList({"p001", "p002", "p003"}));
    EXPECT_TRUE(loop.damaged);
    const std::shared_ptr<const Book> book = Book::Open(tree.Path("loop.tif"));
    ASSERT_TRUE(book);
    EXPECT_EQ(Fetch(*book, "p003").picture.pixelColor(4, 4), QColor(Qt::blue));

    const std::vector<TiffImage> many(std::size_t(kMaxTiffDirectories) + 500,
                                      TiffImage{{1, 1}, Qt::red});
    ASSERT_TRUE(MakeTiff(many).Save(tree.Path("endless.tif")));
    const ArchiveListing endless = ListArchive(tree.Path("endless.tif"));
    ASSERT_EQ(endless.pages.size(), kMaxTiffDirectories);
    EXPECT_EQ(endless.pages.first(), "p00001");
    EXPECT_EQ(endless.pages.last(), "p10000");
    ClearArchiveCache();
}

} // namespace
