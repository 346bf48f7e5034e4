#include "app/Viewer.h"
#include "common/SettingsPath.h"
#include "imagelist/FolderWalk.h"
#include "library/PlaceStore.h"

#include "support/ArchiveMaker.h"
#include "support/ViewerFixture.h"

#include <QElapsedTimer>

namespace {

// Two books read in turns: a folder of tall pages and an archive.
class BookPlacesTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        FolderWalk::SetHomeFolder(tree.Path());
        host.clientSize = {400, 600};
        MakeBook(std::vector<QSize>(5, QSize(400, 1500)), "lib/A");
        std::vector<ArchiveItem> pages;
        for (int i = 1; i <= 4; ++i)
            pages.push_back({QString("p%1.png").arg(i).toUtf8(), EncodedImage(400, 1500, ColourOf(i), "PNG")});
        ASSERT_TRUE(MakeArchive(tree.Path("lib/B.cbz"), ArchiveKind::ZipStored, pages));
        MakeViewer();
        PaintOnRepaint();
    }
    void TearDown() override {
        viewer.reset();
        FolderWalk::SetHomeFolder(QString());
        ViewerFixture::TearDown();
    }
    const ImageList& Images() const { return viewer->Reading().Images(); }
    int Offset() const { return viewer->Reading().Scroll().Offset(); }
    // Opened as the command line or a drop opens it, then painted.
    void OpenOnPurpose(const QString& path) {
        viewer->Reading().Open(path);
        Settle();
    }
    void ReadAt(int index, int offset) {
        viewer->Reading().ShowImageAt(index, offset);
        Settle();
    }
    QString B(int page) const { return tree.Path("lib/B.cbz") + PathSeparator() + QString("p%1.png").arg(page); }
};

// Each book opens again where it was left, page and offset, in turns and
// across restarts; an explicit page wins; a walk shows a book from its
// first page.
TEST_F(BookPlacesTest, EachBookOpensWhereItWasLeft) {
    OpenOnPurpose(tree.Path("lib/A"));
    ASSERT_EQ(Images().CurrentPath(), PagePath(0, "lib/A"));
    ReadAt(2, -700);
    OpenOnPurpose(tree.Path("lib/B.cbz"));
    EXPECT_EQ(Images().CurrentPath(), B(1));
    ReadAt(1, -300);
    OpenOnPurpose(tree.Path("lib/A"));
    EXPECT_EQ(Images().CurrentPath(), PagePath(2, "lib/A"));
    EXPECT_EQ(Offset(), -700);
    OpenOnPurpose(tree.Path("lib/B.cbz"));
    EXPECT_EQ(Images().CurrentPath(), B(2));
    EXPECT_EQ(Offset(), -300);

    // A restart, the opening read ahead as at start-up (its place looked up
    // on the worker): both places are still there.
    viewer.reset();
    MakeViewer();
    viewer->PrepareInitialUpdate(tree.Path("lib/A"));
    viewer->InitialUpdate(tree.Path("lib/A"));
    Settle();
    EXPECT_EQ(Images().CurrentPath(), PagePath(2, "lib/A"));
    EXPECT_EQ(Offset(), -700);
    OpenOnPurpose(tree.Path("lib/B.cbz"));
    EXPECT_EQ(Images().CurrentPath(), B(2));

    // A page opened by its path opens at that page; a folder of books
    // opens at the book read last inside it.
    OpenOnPurpose(PagePath(4, "lib/A"));
    EXPECT_EQ(Images().CurrentPath(), PagePath(4, "lib/A"));
    OpenOnPurpose(tree.Path("lib"));
    EXPECT_EQ(Images().CurrentPath(), PagePath(4, "lib/A"));
    // Walked into, a book shows from its first page.
    viewer->Reading().NextFolder();
    EXPECT_EQ(Images().CurrentPath(), B(1));
    EXPECT_EQ(Offset(), 0);
}

// The place is kept at most two seconds after a change while reading, so
// that a crash loses no more.
TEST_F(BookPlacesTest, APlaceIsKeptWithinTwoSeconds) {
    OpenOnPurpose(tree.Path("lib/A"));
    ReadAt(3, -800);
    PlaceStore other(SettingsFilePath("places.db")); // another viewer's view of the store
    QElapsedTimer clock;
    clock.start();
    std::optional<ReadingPlace> seen;
    while (clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        seen = other.Find(tree.Path("lib/A"));
        if (seen && seen->pageNumber == 4) break;
    }
    ASSERT_TRUE(seen && seen->pageNumber == 4) << "kept within 3 s";
    EXPECT_LE(clock.elapsed(), 2600);
    EXPECT_EQ(seen->offset, -800);
    EXPECT_EQ(seen->pages, 5);
}

// A walk into another book keeps the place of the one left at once, as it
// was left: the pending place is not replaced by the new book's.
TEST_F(BookPlacesTest, TheBookLeftIsKeptWhenAnotherIsRead) {
    OpenOnPurpose(tree.Path("lib/A"));
    ReadAt(3, -800);
    viewer->Reading().NextFolder(); // no event runs between: the keeping timer has not fired
    Settle();
    ASSERT_EQ(Images().CurrentPath(), B(1));
    PlaceStore other(SettingsFilePath("places.db"));
    const std::optional<ReadingPlace> left = other.Find(tree.Path("lib/A"));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->pageNumber, 4);
    EXPECT_EQ(left->offset, -800);
}

// A book moved by Q takes its place along, back with undo, again with redo;
// the switch in the View menu stops looking places up, and is stored; the
// history lists the books read last and can be cleared.
TEST_F(BookPlacesTest, PlacesFollowMovesAndCanBeTurnedOff) {
    OpenOnPurpose(tree.Path("lib/B.cbz"));
    ReadAt(2, -100);
    tree.MakeDir("done");
    PathRecord paths;
    paths.targets.moveFolderA = tree.Path("done");
    dialogs.pathsAnswer = paths;
    viewer->Run(Cmd::PathSettings);
    viewer->Press(KeyAction::MoveFolderToPathA);
    ASSERT_TRUE(QFile::exists(tree.Path("done/B.cbz")));
    OpenOnPurpose(tree.Path("done/B.cbz"));
    EXPECT_EQ(Images().CurrentPath(), tree.Path("done/B.cbz") + PathSeparator() + "p3.png");
    viewer->Run(Cmd::EditUndo);
    OpenOnPurpose(tree.Path("lib/B.cbz"));
    EXPECT_EQ(Images().CurrentPath(), B(3));

    const QList<ReadingPlace> recent = viewer->Reading().Places().Recent(20);
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.first().book, tree.Path("lib/B.cbz"));
    EXPECT_EQ(recent.first().pageNumber, 3);
    EXPECT_EQ(recent.first().pages, 4);

    viewer->Run(Cmd::BookPlaces);
    EXPECT_FALSE(viewer->IsChecked(Cmd::BookPlaces));
    EXPECT_TRUE(ReadConfig().contains("bookplaces=0"));
    OpenOnPurpose(tree.Path("lib/B.cbz"));
    EXPECT_EQ(Images().CurrentPath(), B(1));
    viewer->Run(Cmd::BookPlaces);
    viewer->Run(Cmd::ClearReadingHistory);
    EXPECT_TRUE(viewer->Reading().Places().Recent(20).isEmpty());
}

// A store that is no database: the reading goes on without places, the
// status bar says so once, and the file is kept aside.
TEST_F(BookPlacesTest, ABadStoreLetsTheReadingGoOn) {
    tree.MakeFile("settings-junk", "x"); // a file of the tree, not the store
    QFile store(SettingsFilePath("places.db"));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write("not a database at all, but somebody's file" + QByteArray(4096, '.'));
    store.close();
    viewer.reset();
    MakeViewer();
    OpenOnPurpose(tree.Path("lib/A"));
    EXPECT_EQ(Images().CurrentPath(), PagePath(0, "lib/A"));
    host.Repaint();
    EXPECT_TRUE(host.status[StatusPane::Path].contains("Book places are not kept"))
        << host.status[StatusPane::Path].toStdString();
    ReadAt(1, 0);
    EXPECT_EQ(Images().CurrentPath(), PagePath(1, "lib/A"));
    EXPECT_FALSE(QFile::exists(SettingsFilePath("places.db")));
    EXPECT_EQ(QDir(SettingsFolder()).entryList({"places.db.damaged-*"}).size(), 1);
}

// Trouble with the store is said at once at start-up, with the first page,
// not at the first turn of a page: a damaged store is set aside then, a
// link at its name is left alone and places are kept for this run.
TEST_F(BookPlacesTest, TroubleWithTheStoreIsSaidWithTheFirstPage) {
    const struct {
        const char* name;
        bool link;
        const char* said;
    } cases[] = {{"a damaged store", false, "put aside"}, {"a link", true, "for this run only"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.reset();
        const QString file = SettingsFilePath("places.db");
        for (const QString& old : QDir(SettingsFolder()).entryList({"places.db*"}, QDir::Files | QDir::System))
            QFile::remove(SettingsFilePath(old));
        const QString target = tree.MakeFile("elsewhere/theirs.db", "not a database, somebody's file" + QByteArray(4096, '.'));
        if (c.link) {
            ASSERT_TRUE(QFile::link(target, file));
        } else {
            ASSERT_TRUE(QFile::copy(target, file));
        }
        host.status.clear();
        MakeViewer();
        viewer->PrepareInitialUpdate(tree.Path("lib/A"));
        viewer->InitialUpdate(tree.Path("lib/A"));
        host.Repaint();
        EXPECT_EQ(Images().CurrentPath(), PagePath(0, "lib/A"));
        EXPECT_TRUE(host.status[StatusPane::Path].contains(c.said)) << host.status[StatusPane::Path].toStdString();
        QFile theirs(target);
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
        EXPECT_EQ(theirs.readAll(), "not a database, somebody's file" + QByteArray(4096, '.'));
    }
}

} // namespace
