#include "book/Book.h"
#include "support/TiffMaker.h"
#include "support/ViewerFixture.h"

namespace {

// A library of a TIFF of three pages, a folder and a TIFF of two, read in
// a window 300 device pixels wide, fitted to its width.
class TiffReadingTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        ClearArchiveCache();
        tree.MakeDir("Lib");
        ASSERT_TRUE(
            MakeTiff({{{60, 80}, Qt::red}, {{80, 60}, Qt::green}, {{60, 80}, Qt::blue}}).Save(a));
        tree.MakeImage("Lib/B/p1.png", 600, 800, Qt::yellow);
        ASSERT_TRUE(MakeTiff({{{30, 30}, Qt::cyan}, {{30, 30}, Qt::magenta}}).Save(c));
        WriteConfig("[displaysetting]\r\nfit_w=1\r\nsrcollstep=20\r\n");
        host.clientSize = QSize(300, 200);
        PaintOnRepaint();
    }
    void OpenPath(const QString& path) {
        MakeViewer();
        viewer->InitialUpdate(path);
        Settle();
    }
    void Press(KeyAction action) {
        viewer->Press(action);
        Settle();
    }
    QString Current() const { return viewer->Reading().Images().CurrentPath(); }
    QString PageStatus() const { return host.status.value(StatusPane::Page); }
    QColor Shown() const { return QColor(lastFrame.pixel(150, 100)); }

    const QString a = tree.Path("Lib/A.tif"), c = tree.Path("Lib/C.tif");
    const QString sep = QString(PathSeparator());
};

// The book opens at its first page, counted among its own; Right walks its
// pages, each its own picture, then on past the last page to the next
// folder and the next book; Left walks back.
TEST_F(TiffReadingTest, RightWalksThePagesThenOnToTheNextFolder) {
    OpenPath(a);
    const struct {
        QString path;
        const char* status;
        QColor colour;
    } steps[] = {
        {a + sep + "p001", "1 / 3 ", Qt::red},  {a + sep + "p002", "2 / 3 ", Qt::green},
        {a + sep + "p003", "3 / 3 ", Qt::blue}, {tree.Path("Lib/B/p1.png"), "1 / 1 ", Qt::yellow},
        {c + sep + "p001", "1 / 2 ", Qt::cyan}, {c + sep + "p002", "2 / 2 ", Qt::magenta},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].path.toStdString());
        if (i > 0) Press(KeyAction::NextImage);
        EXPECT_EQ(Current(), steps[i].path);
        EXPECT_EQ(PageStatus(), steps[i].status);
        EXPECT_EQ(Shown(), steps[i].colour);
    }
    for (std::size_t i = std::size(steps) - 1; i-- > 0;) {
        Press(KeyAction::PreviousImage);
        EXPECT_EQ(Current(), steps[i].path);
    }
}

// A bookmark names a page of the book and opens at it; the book opens
// again where it was left, in this run and the next.
TEST_F(TiffReadingTest, ABookmarkAndThePlaceComeBackToThePage) {
    OpenPath(a);
    Press(KeyAction::NextImage);
    ASSERT_EQ(Current(), a + sep + "p002");
    BookmarkFields seen;
    dialogs.bookmarksScript = [&seen](const BookmarkFields& fields) {
        seen = fields;
        BookmarkEnd end;
        end.fields = fields;
        return end;
    };
    viewer->Run(Cmd::Bookmarks);
    EXPECT_EQ(seen.path, a + sep + "p002");

    viewer->Reading().Open(tree.Path("Lib/B"));
    Settle();
    ASSERT_EQ(Current(), tree.Path("Lib/B/p1.png"));
    dialogs.bookmarksScript = [&](const BookmarkFields& fields) {
        BookmarkEnd end;
        end.fields = fields;
        end.load = true;
        end.path = seen.path;
        return end;
    };
    viewer->Run(Cmd::Bookmarks);
    Settle();
    EXPECT_EQ(Current(), a + sep + "p002");
    EXPECT_EQ(Shown(), QColor(Qt::green));

    viewer->Reading().Open(tree.Path("Lib/B"));
    viewer->Reading().Open(a);
    Settle();
    EXPECT_EQ(Current(), a + sep + "p002");
    viewer->Reading().Open(c);
    viewer.reset();
    OpenPath(a);
    EXPECT_EQ(Current(), a + sep + "p002");
    EXPECT_EQ(PageStatus(), "2 / 3 ");
}

// As with a PDF: a page is no file, so it is neither moved nor copied out,
// and says why; the whole file moves as a folder does, its place with it,
// there and back and there again.
TEST_F(TiffReadingTest, APageIsNeverMovedOrCopiedButTheBookMovesWhole) {
    OpenPath(a + sep + "p002");
    const QString done = tree.MakeDir("done"), keep = tree.MakeDir("keep");
    PathRecord record;
    record.targets.moveFileA = record.targets.copyFileA = keep;
    record.targets.moveFolderA = done;
    dialogs.pathsAnswer = record;
    viewer->Run(Cmd::PathSettings);
    for (const KeyAction refused : {KeyAction::MoveFileToPathA, KeyAction::CopyFileToPathA}) {
        viewer->Press(refused);
        EXPECT_TRUE(dialogs.notices.last().startsWith(
            "Action Failed: A page of a TIFF of several pages is not a file"))
            << dialogs.notices.last().toStdString();
    }
    EXPECT_TRUE(QDir(keep).isEmpty());
    EXPECT_EQ(Current(), a + sep + "p002");

    const QString moved = done + sep + "A.tif";
    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(Current(), tree.Path("Lib/B/p1.png"));
    viewer->Run(Cmd::EditUndo);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(Current(), a + sep + "p002");
    viewer->Run(Cmd::EditRedo);
    EXPECT_TRUE(QFile::exists(moved));
    viewer->Reading().Open(moved);
    Settle();
    EXPECT_EQ(Current(), moved + sep + "p002");
}

} // namespace
