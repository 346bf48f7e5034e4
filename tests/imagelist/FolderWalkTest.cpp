#include "imagelist/FolderWalk.h"

#include "book/Book.h"

#include "support/ArchiveMaker.h"
#include "support/TempTree.h"
#include "support/TiffMaker.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A tree of folders with images; walks never climb above the tree.
class FolderWalkTest : public ::testing::Test {
protected:
    void SetUp() override { FolderWalk::SetHomeFolder(tree.Path()); }
    void TearDown() override { FolderWalk::SetHomeFolder(QString()); }

    // Folders given with "/", each holding two images unless named with a
    // trailing "/" (an empty folder).
    void Make(std::initializer_list<const char*> folders) {
        for (const char* f : folders) {
            const QString folder = QString::fromUtf8(f);
            if (folder.endsWith('/')) {
                tree.MakeDir(folder);
            } else {
                tree.MakeImage(folder + "/p1.png");
                tree.MakeImage(folder + "/p2.png");
            }
        }
    }
    void OpenAt(const char* folder) {
        walk.OpenPath(tree.Path(QString::fromUtf8(folder) + "/p1.png"));
    }
    // The current folder, relative to the tree, with "/".
    QString Folder() const {
        const QString current = walk.Images().CurrentPath();
        if (current.isEmpty()) return "<none>";
        return QDir::fromNativeSeparators(FolderOf(current)).mid(tree.Path().size() + 1);
    }

    TempTree tree;
    FolderWalk walk;
};

TEST_F(FolderWalkTest, ChaptersOfASeriesBothWays) {
    Make({"S/ch1", "S/ch2", "S/ch3"});
    OpenAt("S/ch1");
    EXPECT_EQ(walk.NextFolder(), ListChange::FromTop);
    EXPECT_EQ(Folder(), "S/ch2");
    walk.NextFolder();
    EXPECT_EQ(Folder(), "S/ch3");
    EXPECT_EQ(walk.PreviousFolder(), ListChange::FromTop);
    EXPECT_EQ(Folder(), "S/ch2");
    EXPECT_EQ(walk.Images().CurrentIndex(), 0);
    walk.PreviousFolder();
    EXPECT_EQ(Folder(), "S/ch1");
    EXPECT_EQ(walk.Images().CurrentIndex(), 0);
}

TEST_F(FolderWalkTest, ImageStepsRunOnIntoTheNeighbouringFolders) {
    Make({"S/ch1", "S/ch2"});
    OpenAt("S/ch2");
    EXPECT_EQ(walk.PreviousImage(false), ListChange::FromBottom);
    EXPECT_EQ(Folder(), "S/ch1");
    EXPECT_EQ(walk.Images().CurrentIndex(), 1); // the last image, bottom-aligned
    EXPECT_EQ(walk.NextImage(false), ListChange::FromTop);
    EXPECT_EQ(Folder(), "S/ch2");
    EXPECT_EQ(walk.Images().CurrentIndex(), 0);
    EXPECT_EQ(walk.NextImage(false), ListChange::MovedForward);
    EXPECT_EQ(walk.PreviousImage(false), ListChange::MovedBack);
}

// Forward, folder steps visit the tree in post-order (sub-folders before
// their parent's own images); backward, exactly the same folders in reverse,
// so that a step forward and one back return to the same folder.
TEST_F(FolderWalkTest, BackwardStepsVisitTheForwardFoldersInReverse) {
    struct Row {
        std::initializer_list<const char*> tree;
        const char* start;
        QStringList forward; // from start on, to the end of the walk
    };
    const Row rows[] = {
        {{"Lib/A", "Lib/Series", "Lib/Series/vol1/c1", "Lib/Series/vol1/c2", "Lib/Series/vol2",
          "Lib/Z"},
         "Lib/A",
         {"Lib/A", "Lib/Series/vol1/c1", "Lib/Series/vol1/c2", "Lib/Series/vol2", "Lib/Series",
          "Lib/Z"}},
        {{"S/Va/a", "S/Va/b", "S/Vb/c", "S/Vb/d", "S/Vc/e"},
         "S/Va/a",
         {"S/Va/a", "S/Va/b", "S/Vb/c", "S/Vb/d", "S/Vc/e"}},
        // The parent's own images come after its sub-folders, both ways.
        {{"P/x", "P/x/y", "P/x/y/z/", "P/w"}, "P/w", {"P/w", "P/x/y", "P/x"}},
    };
    for (const Row& row : rows) {
        Make(row.tree);
        // Each tree on its own: the walk stays inside its top folder.
        FolderWalk::SetHomeFolder(tree.Path(QString::fromUtf8(row.start).section('/', 0, 0)));
        OpenAt(row.start);
        QStringList forward{Folder()};
        while (walk.NextFolder() != ListChange::Unchanged) forward << Folder();
        EXPECT_EQ(forward, row.forward) << row.start;
        QStringList backward{Folder()};
        while (walk.PreviousFolder() != ListChange::Unchanged) {
            backward.prepend(Folder());
            EXPECT_EQ(walk.Images().CurrentIndex(), 0);
        }
        EXPECT_EQ(backward, row.forward) << row.start;
        // One step each way from every folder comes back to it.
        for (const QString& folder : row.forward) {
            OpenAt(folder.toUtf8().constData());
            if (walk.NextFolder() == ListChange::Unchanged) continue;
            walk.PreviousFolder();
            EXPECT_EQ(Folder(), folder);
        }
    }
}

TEST_F(FolderWalkTest, FoldersWithoutImagesArePassedOver) {
    Make({"S/ch1", "S/empty/deeper/", "S/zz"});
    tree.MakeFile("S/empty/deeper/notes.txt", "x");
    OpenAt("S/ch1");
    walk.NextFolder();
    EXPECT_EQ(Folder(), "S/zz");
    walk.PreviousFolder();
    EXPECT_EQ(Folder(), "S/ch1");
}

TEST_F(FolderWalkTest, TheEndsOfTheWalkLeaveEverythingAsItWas) {
    Make({"S/ch1", "S/ch2"});
    OpenAt("S/ch2");
    walk.NextImage(false); // index 1
    const QStringList paths = walk.Images().Paths();
    const QString anchor = walk.Images().AnchorPath();
    const QStringList folders = walk.Folders();
    EXPECT_EQ(walk.NextFolder(), ListChange::Unchanged);
    EXPECT_EQ(walk.NextImage(false), ListChange::Unchanged);
    EXPECT_EQ(walk.Images().Paths(), paths);
    EXPECT_EQ(walk.Images().CurrentIndex(), 1);
    EXPECT_EQ(walk.Images().AnchorPath(), anchor);
    EXPECT_EQ(walk.Folders(), folders);

    OpenAt("S/ch1");
    EXPECT_EQ(walk.PreviousFolder(), ListChange::Unchanged);
    EXPECT_EQ(walk.PreviousImage(false), ListChange::Unchanged);
    EXPECT_EQ(Folder(), "S/ch1");

    FolderWalk fresh; // no anchor: nothing to step from
    EXPECT_EQ(fresh.NextFolder(), ListChange::Unchanged);
    EXPECT_EQ(fresh.PreviousImage(false), ListChange::Unchanged);
}

TEST_F(FolderWalkTest, TheWalkStaysInsideTheHomeFolder) {
    Make({"home/books/b1", "outside"});
    FolderWalk::SetHomeFolder(tree.Path("home"));
    OpenAt("home/books/b1");
    EXPECT_EQ(walk.NextFolder(), ListChange::Unchanged);
    EXPECT_EQ(Folder(), "home/books/b1");
    FolderWalk::SetHomeFolder(tree.Path());
    walk.NextFolder();
    EXPECT_EQ(Folder(), "outside");
    EXPECT_EQ(FolderWalk::WalkLimit(tree.Path("outside")), tree.Path());
}

TEST_F(FolderWalkTest, LoopModeWrapsWithinTheFolder) {
    Make({"S/ch1", "S/ch2"});
    OpenAt("S/ch1");
    EXPECT_EQ(walk.PreviousImage(true), ListChange::Reload);
    EXPECT_EQ(walk.Images().CurrentIndex(), 1);
    EXPECT_EQ(walk.NextImage(true), ListChange::Reload);
    EXPECT_EQ(walk.Images().CurrentIndex(), 0);
    EXPECT_EQ(Folder(), "S/ch1");
}

TEST(FolderWalk, TheRootFolderIsListedLikeAnyOther) {
    // An empty folder text stands for the root: "/x.png" lists "/".
    EXPECT_TRUE(FolderOf(QString(PathSeparator()) + "no-such-image.png").isEmpty());
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(QString(), entries));
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const FolderEntry& e) { return e.name == "tmp"; }));
}

TEST_F(FolderWalkTest, AFolderOnAnotherFileSystemIsPassedOver) {
    // A link to a folder on another file system stands for a mount point.
    QTemporaryDir elsewhere(QDir::tempPath() == "/dev/shm" ? "/run/folvane-XXXXXX"
                                                           : "/dev/shm/folvane-XXXXXX");
    struct stat here {
    }, there{};
    if (!elsewhere.isValid() || ::stat(QFile::encodeName(tree.Path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system beside the temporary folder (/dev/shm)";
    Make({"S/a", "S/c"});
    QImage page(8, 8, QImage::Format_RGB32);
    page.fill(Qt::red);
    ASSERT_TRUE(page.save(elsewhere.path() + "/p1.png"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), tree.Path("S/b")));
    OpenAt("S/a");
    walk.NextFolder();
    EXPECT_EQ(Folder(), "S/c");
    walk.PreviousFolder();
    EXPECT_EQ(Folder(), "S/a");
}

TEST_F(FolderWalkTest, AStartFolderNoLongerListedGoesOnFromWhereItStood) {
    // Moved away while it was read: a step goes on from the place it held
    // among its siblings, both ways; the last one goes on to the parent's
    // own pages.
    const struct {
        const char* gone;
        int direction;
        const char* expected;
    } cases[] = {{"L/B", +1, "L/B2"},    {"L/B", -1, "L/A"},     {"L/B2", +1, "L/B10"},
                 {"L/B10", -1, "L/B2"}, {"L/B10", +1, "L/C"}, {"L/D", +1, "L"},
                 {"L/A", -1, nullptr}};
    for (const auto& c : cases) {
        Make({"L/A", "L/B", "L/B2", "L/B10", "L/C", "L/D", "L"});
        OpenAt(c.gone);
        ASSERT_TRUE(QDir(tree.Path(c.gone)).removeRecursively());
        const ListChange change = c.direction > 0 ? walk.NextFolder() : walk.PreviousFolder();
        if (!c.expected) {
            EXPECT_EQ(change, ListChange::Unchanged) << c.gone;
            continue;
        }
        EXPECT_NE(change, ListChange::Unchanged) << c.gone << " " << c.direction;
        EXPECT_EQ(Folder(), QString(c.expected)) << c.gone << " " << c.direction;
    }
}

// Hidden folders (".cache", ".thumbnails") are no books: walks and searches
// pass over them; one opened on purpose still opens.
TEST_F(FolderWalkTest, HiddenFoldersArePassedOver) {
    Make({"H/.cache/thumbs", "H/a", "H/a/.hidden", "H/b", "H/.z"});
    OpenAt("H/a");
    EXPECT_EQ(walk.PreviousFolder(), ListChange::Unchanged);
    walk.NextFolder();
    EXPECT_EQ(Folder(), "H/b");
    EXPECT_EQ(walk.NextFolder(), ListChange::Unchanged);
    walk.OpenPath(tree.Path("H"));
    EXPECT_EQ(Folder(), "H/a"); // the search too
    walk.OpenPath(tree.Path("H/.cache"));
    EXPECT_EQ(Folder(), "H/.cache/thumbs"); // on purpose
}

// A library of archive books: each stands where a sub-folder of its name
// would, in natural order among the folders, in searches and walks both ways;
// inside a book its folders are chapters, walked as real folders are.
TEST_F(FolderWalkTest, ArchiveBooksStandAmongTheFolders) {
    Make({"Lib/a-folder"});
    const auto book = [this](const char* name, std::vector<ArchiveItem> pages) {
        ASSERT_TRUE(MakeArchive(tree.Path(name), ArchiveKind::ZipStored, pages)) << name;
    };
    book("Lib/v10.cbz", {{"p1.png", "x"}});
    book("Lib/v2.cb7", {{"p1.png", "x"}, {"p2.png", "x"}});
    // Stored out of order, a folder implied by its entries only; the
    // book's own pages (a cover) before its chapters.
    book("Lib/v1.cbz", {{"cover.png", "x"}, {"ch2/p1.png", "x"}, {"ch10/x/p1.png", "x"},
                        {"ch1/p2.png", "x"}, {"ch1/p1.png", "x"}});
    book("Lib/v3.cbz", {{"readme.txt", "no pages"}}); // holds no page: passed over
    tree.MakeFile("Lib/notes.zip.txt", "not a book");
    walk.OpenPath(tree.Path("Lib"));
    EXPECT_EQ(Folder(), "Lib/a-folder");
    const QString sep(PathSeparator());
    const auto here = [&] {
        return QDir::fromNativeSeparators(walk.Images().CurrentPath()).mid(tree.Path().size() + 1);
    };
    QStringList seen;
    while (walk.NextFolder() != ListChange::Unchanged) seen << here();
    const QStringList forward = {"Lib/v1.cbz/cover.png",     "Lib/v1.cbz/ch1/p1.png",
                                 "Lib/v1.cbz/ch2/p1.png",    "Lib/v1.cbz/ch10/x/p1.png",
                                 "Lib/v2.cb7/p1.png",        "Lib/v10.cbz/p1.png"};
    EXPECT_EQ(seen, forward);
    QStringList back;
    while (walk.PreviousFolder() != ListChange::Unchanged) back << here();
    QStringList backward = forward.mid(0, forward.size() - 1);
    std::reverse(backward.begin(), backward.end());
    backward << "Lib/a-folder/p1.png";
    EXPECT_EQ(back, backward);
    // A book opens at its cover; Right goes on to the first chapter, at a
    // chapter's last page to the next chapter, and from the book's last to
    // the next book; Left from the first chapter back to the cover.
    walk.OpenPath(tree.Path("Lib/v1.cbz"));
    EXPECT_EQ(here(), "Lib/v1.cbz/cover.png");
    EXPECT_EQ(walk.NextImage(false), ListChange::FromTop);
    EXPECT_EQ(here(), "Lib/v1.cbz/ch1/p1.png");
    EXPECT_EQ(walk.Images().Count(), 2);
    walk.NextImage(false);
    EXPECT_EQ(walk.NextImage(false), ListChange::FromTop);
    EXPECT_EQ(here(), "Lib/v1.cbz/ch2/p1.png");
    walk.OpenPath(tree.Path("Lib/v1.cbz") + sep + "ch1" + sep + "p1.png");
    EXPECT_EQ(walk.PreviousImage(false), ListChange::FromBottom);
    EXPECT_EQ(here(), "Lib/v1.cbz/cover.png");
    walk.OpenPath(tree.Path("Lib/v1.cbz") + sep + "ch10" + sep + "x" + sep + "p1.png");
    EXPECT_EQ(walk.NextImage(false), ListChange::FromTop);
    EXPECT_EQ(walk.Images().CurrentPath(), tree.Path("Lib/v2.cb7") + sep + "p1.png");
    // A chapter opened by its path, and a page by its path.
    walk.OpenPath(tree.Path("Lib/v1.cbz") + sep + "ch10");
    EXPECT_EQ(here(), "Lib/v1.cbz/ch10/x/p1.png");
    walk.OpenPath(tree.Path("Lib/v1.cbz") + sep + "ch1" + sep + "p2.png");
    EXPECT_EQ(here(), "Lib/v1.cbz/ch1/p2.png");
    EXPECT_EQ(walk.Images().Count(), 2);
}

// A TIFF of several pages stands among the folders as a book of its pages,
// in searches and walks both ways; a TIFF of one page is an image of its
// folder, as it always was.
TEST_F(FolderWalkTest, ATiffOfSeveralPagesIsABookAmongTheFolders) {
    Make({"Lib/a", "Lib/c"});
    ASSERT_TRUE(MakeTiff({{{8, 8}, Qt::red}, {{8, 8}, Qt::green}, {{8, 8}, Qt::blue}})
                    .Save(tree.Path("Lib/b.tif")));
    ASSERT_TRUE(MakeTiff({{{8, 8}, Qt::red}}).Save(tree.Path("Lib/c/p3.tif")));
    const QString sep(PathSeparator());
    const auto here = [&] {
        return QDir::fromNativeSeparators(walk.Images().CurrentPath()).mid(tree.Path().size() + 1);
    };
    QStringList images, subfolders;
    ASSERT_TRUE(ScanFolder(tree.Path("Lib"), images, subfolders, nullptr));
    subfolders.sort();
    EXPECT_EQ(subfolders, QStringList({tree.Path("Lib/a"), tree.Path("Lib/b.tif"), tree.Path("Lib/c")}));
    EXPECT_TRUE(images.isEmpty());
    QStringList listed;
    ScanSubfolders(tree.Path("Lib"), listed, nullptr);
    EXPECT_EQ(listed, subfolders);
    // A folder holding only such a book holds no image of its own.
    ASSERT_TRUE(QFile::copy(tree.Path("Lib/b.tif"), tree.MakeDir("Other/d") + sep + "x.tif"));
    for (const int direction : {+1, -1})
        EXPECT_EQ(FindImageFolder(tree.Path("Other"), direction, nullptr), tree.Path("Other/d/x.tif"));

    OpenAt("Lib/a");
    QStringList seen;
    while (walk.NextImage(false) != ListChange::Unchanged) seen << here();
    EXPECT_EQ(seen, QStringList({"Lib/a/p2.png", "Lib/b.tif/p001", "Lib/b.tif/p002", "Lib/b.tif/p003",
                                 "Lib/c/p1.png", "Lib/c/p2.png", "Lib/c/p3.tif", "Other/d/x.tif/p001",
                                 "Other/d/x.tif/p002", "Other/d/x.tif/p003"}));
    QStringList back;
    while (walk.PreviousFolder() != ListChange::Unchanged) back << here();
    EXPECT_EQ(back, QStringList({"Lib/c/p1.png", "Lib/b.tif/p001", "Lib/a/p1.png"}));
    // The book opened as a file, and a page of it by its path.
    walk.OpenPath(tree.Path("Lib/b.tif"));
    EXPECT_EQ(here(), "Lib/b.tif/p001");
    EXPECT_EQ(walk.Images().Count(), 3);
    walk.OpenPath(tree.Path("Lib/b.tif") + sep + "p002");
    EXPECT_EQ(here(), "Lib/b.tif/p002");
    EXPECT_TRUE(walk.Images().InBook());
    walk.OpenFileInItsFolder(tree.Path("Lib/b.tif"), true);
    EXPECT_EQ(here(), "Lib/b.tif/p001");
    walk.OpenPath(tree.Path("Lib/c/p3.tif"));
    EXPECT_EQ(here(), "Lib/c/p3.tif");
    EXPECT_EQ(walk.Images().Count(), 3);
    EXPECT_FALSE(walk.Images().InBook());
}

// One listing is a plain folder's files or one book's pages: however the
// list was made (a page or a book opened, a folder whose first pages are a
// book's, a walk stepping into a book, out of one, or going nowhere), each
// page comes with the book it is in and its entry there, or with none,
// and asking for them looks nothing up.
TEST_F(FolderWalkTest, EachListingHandsOutItsPagesWithTheirBook) {
    Make({"Lib/a-folder"});
    const QByteArray png = EncodedImage(4, 4, Qt::red);
    ASSERT_TRUE(MakeArchive(tree.Path("Lib/v1.cbz"), ArchiveKind::ZipDeflate,
                            {{"cover.png", png}, {"ch1/p1.png", png}, {"ch1/p2.png", png}}));
    ASSERT_TRUE(MakeArchive(tree.Path("Lib/v2.cbt"), ArchiveKind::Tar, {{"p1.png", png}}));
    ASSERT_TRUE(MakeArchive((tree.MakeDir("Case"), tree.Path("Case/b.cbz")), ArchiveKind::ZipStored,
                            {{"x/p1.png", png}}));
    const QString sep(PathSeparator());
    const auto at = [&](const char* relative) { return tree.Path(relative).replace('/', sep); };
    using C = ListChange;
    const struct {
        const char* what;
        std::function<ListChange()> step;
        ListChange change;
        const char* book; // "": a folder's files
        QStringList entries;
    } steps[] = {
        {"a page opened by its path", [&] { return walk.OpenPath(at("Lib/v1.cbz/ch1/p2.png")); }, C::Reload,
         "Lib/v1.cbz", {"ch1/p1.png", "ch1/p2.png"}},
        {"back to the book's own pages", [&] { return walk.PreviousFolder(); }, C::FromTop, "Lib/v1.cbz",
         {"cover.png"}},
        {"on into the next book", [&] { walk.NextFolder(); return walk.NextFolder(); }, C::FromTop,
         "Lib/v2.cbt", {"p1.png"}},
        {"nowhere further", [&] { return walk.NextFolder(); }, C::Unchanged, "Lib/v2.cbt", {"p1.png"}},
        {"a plain folder's page opened", [&] { return walk.OpenPath(at("Lib/a-folder/p2.png")); }, C::Reload,
         "", {}},
        {"from a folder into a book", [&] { return walk.NextFolder(); }, C::FromTop, "Lib/v1.cbz",
         {"cover.png"}},
        {"out of a book into a folder", [&] { return walk.PreviousFolder(); }, C::FromTop, "", {}},
        {"a book opened", [&] { return walk.OpenPath(at("Lib/v1.cbz")); }, C::FromTop, "Lib/v1.cbz",
         {"cover.png"}},
        {"a folder whose first pages are a book's", [&] { return walk.OpenPath(tree.Path("Case")); },
         C::FromTop, "Case/b.cbz", {"x/p1.png"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.step(), s.change);
        const ImageList& images = walk.Images();
        ASSERT_FALSE(images.IsEmpty());
        const int asked = BookLookupCount().asked;
        QStringList entries;
        for (int i = 0; i < images.Count(); ++i) {
            const Page page = images.PageAt(i);
            EXPECT_EQ(page.path, images.PathAt(i));
            EXPECT_EQ(page.book, images.InBook());
            if (page.book) {
                EXPECT_EQ(page.book->PathOf(page.entry), page.path);
                entries << page.entry;
            } else {
                EXPECT_TRUE(page.entry.isEmpty());
            }
        }
        EXPECT_EQ(entries, s.entries);
        EXPECT_EQ(images.CurrentPage().path, images.CurrentPath());
        EXPECT_EQ(BookLookupCount().asked, asked);
        if (*s.book) {
            ASSERT_TRUE(images.InBook());
            EXPECT_EQ(images.InBook(), Book::Open(tree.Path(s.book))); // the listing kept, not another
        } else {
            EXPECT_FALSE(images.InBook());
        }
    }
    EXPECT_TRUE(walk.Images().PageAt(walk.Images().Count()).path.isEmpty());
}

// The folder length limit is the file system's: a book's pages and chapters
// are held to it by the folder the book file is in, as a plain page is by
// its own folder; the paths inside the book may run on past it.
TEST_F(FolderWalkTest, APageInABookFollowsTheFolderLimitOfAPlainPage) {
    const QString sep(PathSeparator());
    QString atLimit = tree.Path() + sep;
    atLimit += QString(kMaxFolderPathLength - int(atLimit.size()), 'd');
    ASSERT_EQ(atLimit.size(), kMaxFolderPathLength);
    const QString overLimit = atLimit + 'd';
    for (const QString& folder : {atLimit, overLimit}) {
        const QString relative = folder.mid(tree.Path().size() + 1);
        tree.MakeImage(relative + "/p.png");
        ASSERT_TRUE(MakeArchive(folder + sep + "b.cbz", ArchiveKind::ZipStored,
                                {{"p1.png", EncodedImage(4, 4, Qt::red)},
                                 {"ch1/p1.png", EncodedImage(4, 4, Qt::blue)}}));
    }
    const QString book = sep + "b.cbz";
    const struct {
        const char* what;
        QString path;
        QString shown; // the page opened in the folder at the limit
    } cases[] = {
        {"a plain page", sep + "p.png", sep + "p.png"},
        {"the book", book, book + sep + "p1.png"},
        {"a page of the book", book + sep + "p1.png", book + sep + "p1.png"},
        {"a chapter", book + sep + "ch1", book + sep + "ch1" + sep + "p1.png"},
        {"a page of a chapter", book + sep + "ch1" + sep + "p1.png",
         book + sep + "ch1" + sep + "p1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(walk.OpenPath(atLimit + c.path), ListChange::Unchanged);
        EXPECT_EQ(walk.Images().CurrentPath(), atLimit + c.shown);
        EXPECT_EQ(walk.TakeNotes().tooLong, 0);
        EXPECT_EQ(walk.OpenPath(overLimit + c.path), ListChange::Unchanged);
        EXPECT_EQ(walk.Images().CurrentPath(), atLimit + c.shown); // the page shown stays
        EXPECT_EQ(walk.TakeNotes().tooLong, 1);
    }
}

} // namespace
