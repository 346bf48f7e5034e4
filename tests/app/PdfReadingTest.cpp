#include "book/Book.h"
#include "support/PdfMaker.h"
#include "support/RunApart.h"
#include "support/ViewerFixture.h"

#include <QStandardPaths>

namespace {

// A library of a PDF, a folder and a second PDF, read in a window 300
// device pixels wide, fitted to its width.
class PdfReadingTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        ClearArchiveCache();
        tree.MakeDir("Lib");
        ASSERT_TRUE(MakePdf(a, {{{595, 842}, Qt::red, {}},
                                {{842, 595}, Qt::green, {}},
                                {{595, 842}, Qt::blue, "Some vector text"}}));
        tree.MakeImage("Lib/B/p1.png", 600, 800, Qt::yellow);
        ASSERT_TRUE(MakePdf(c, {{{300, 300}, Qt::cyan, {}}}));
        WriteConfig("[displaysetting]\r\nfit_w=1\r\nsrcollstep=20\r\n");
        host.clientSize = QSize(300, 200);
        PaintOnRepaint();
    }
    void OpenPath(const QString& path) {
        MakeViewer();
        viewer->InitialUpdate(path);
        Settle();
    }
    QString Current() const { return viewer->Reading().Images().CurrentPath(); }
    const ImageSlot& Shown() const { return viewer->Reading().Slots().Current(); }

    const QString a = tree.Path("Lib/A.pdf"), c = tree.Path("Lib/C.pdf");
    const QString sep = QString(PathSeparator());
};

// Each page is drawn at the width the fit asks, never a 72-dpi picture
// stretched, and drawn again for another width.
TEST_F(PdfReadingTest, PagesAreDrawnForTheFitAndWalksPassThroughPdfs) {
    OpenPath(a);
    EXPECT_EQ(Current(), a + sep + "p001");
    EXPECT_EQ(viewer->Reading().Images().Count(), 3);
    EXPECT_TRUE(Shown().scalable);
    EXPECT_EQ(Shown().image.Size(), QSize(300, 424));
    EXPECT_EQ(Shown().source.Size(), QSize(300, 424)); // drawn at that size, not scaled to it
    EXPECT_EQ(QColor(lastFrame.pixel(150, 100)), QColor(Qt::red));

    host.clientSize = QSize(900, 200);
    viewer->Reading().Refit();
    Settle();
    EXPECT_EQ(Shown().source.Size(), QSize(900, 1273)); // drawn again, larger than its points
    EXPECT_EQ(Shown().DecodedWidth, 595);               // its size in points

    // On through the book, the folder after it and the next PDF, and back.
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        viewer->Run(Cmd::NextPage);
        Settle();
        seen << Current().mid(tree.Path("Lib").size() + 1);
    }
    EXPECT_EQ(seen, QStringList({"A.pdf" + sep + "p002", "A.pdf" + sep + "p003",
                                 "B" + sep + "p1.png", "C.pdf" + sep + "p001"}));
    viewer->Press(KeyAction::PreviousFolder);
    viewer->Press(KeyAction::PreviousFolder);
    EXPECT_EQ(Current(), a + sep + "p001");
}

TEST_F(PdfReadingTest, LandscapePagesAreTornAndPagePathsOpenWhereTheyPoint) {
    WriteConfig("[displaysetting]\r\nfit_w=1\r\n");
    MakeViewer();
    viewer->Run(Cmd::TearIfWider);
    viewer->InitialUpdate(a + sep + "p002"); // as a bookmark or the resume position names it
    Settle();
    EXPECT_EQ(Current(), a + sep + "p002");
    // 842 x 595 points: two halves, each drawn 300 wide.
    EXPECT_EQ(Shown().TearFactor, 2);
    EXPECT_EQ(Shown().image.Width(), 300);
    EXPECT_EQ(QColor(lastFrame.pixel(150, 100)), QColor(Qt::green));
}

// A PDF named otherwise is read as one when it is opened on purpose.
TEST_F(PdfReadingTest, APdfOfAnotherNameOpenedOnPurposeIsABook) {
    const QString scan = tree.Path("Lib/scan-without-suffix");
    ASSERT_TRUE(QFile::copy(c, scan));
    OpenPath(scan);
    EXPECT_EQ(Current(), scan + sep + "p001");
    EXPECT_EQ(QColor(lastFrame.pixel(150, 100)), QColor(Qt::cyan));
    EXPECT_TRUE(viewer->Reading().Open(a + sep + "p003"));
    EXPECT_TRUE(viewer->Reading().Open(scan + sep + "p001"));
    EXPECT_EQ(Current(), scan + sep + "p001");
    // Its page path opens it in a run that has not seen it yet (a bookmark,
    // the resume position).
    ClearArchiveCache();
    OpenPath(scan + sep + "p001");
    EXPECT_EQ(Current(), scan + sep + "p001");
    // A file that is no PDF stays what it was.
    const QString text = tree.MakeFile("Lib/notes", "plain words");
    EXPECT_FALSE(viewer->Reading().Open(text));
}

TEST_F(PdfReadingTest, APageOfAPdfIsNeverMovedOrCopiedButTheBookMovesWhole) {
    OpenPath(a + sep + "p002");
    const QString done = tree.MakeDir("done"), keep = tree.MakeDir("keep");
    PathRecord record;
    record.targets.moveFileA = record.targets.copyFileA = keep;
    record.targets.moveFolderA = done;
    dialogs.pathsAnswer = record;
    viewer->Run(Cmd::PathSettings);
    for (const KeyAction refused : {KeyAction::MoveFileToPathA, KeyAction::CopyFileToPathA}) {
        viewer->Press(refused);
        EXPECT_TRUE(dialogs.notices.last().startsWith("Action Failed: A page of a PDF is not a file"))
            << dialogs.notices.last().toStdString();
    }
    EXPECT_TRUE(QDir(keep).isEmpty());
    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_TRUE(QFile::exists(done + sep + "A.pdf"));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(Current(), tree.Path("Lib/B/p1.png"));
    viewer->Run(Cmd::EditUndo);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(Current(), a + sep + "p002");
}

TEST_F(PdfReadingTest, ALockedPdfAsksForItsPasswordOnceAnOpening) {
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty()) GTEST_SKIP() << "qpdf is not installed (scripts/install-deps.sh installs it)";
    const QString locked = tree.Path("Lib/Locked.pdf");
    ASSERT_EQ(RunApart(qpdf, {"--encrypt", "secret", "owner", "256", "--", c, locked}), 0);
    OpenPath(tree.Path("Lib/B/p1.png"));
    // Cancel: the book is passed over and the status bar says why.
    EXPECT_FALSE(viewer->Reading().Open(locked));
    EXPECT_EQ(dialogs.passwordAsked, QStringList{locked});
    EXPECT_EQ(Current(), tree.Path("Lib/B/p1.png"));
    EXPECT_TRUE(host.status.value(StatusPane::Path).contains("needs a password"))
        << host.status.value(StatusPane::Path).toStdString();
    // A wrong one is asked once, and said.
    dialogs.passwordAnswer = "wrong";
    EXPECT_FALSE(viewer->Reading().Open(locked));
    EXPECT_EQ(dialogs.passwordAsked.size(), 2);
    dialogs.passwordAnswer = "secret";
    EXPECT_TRUE(viewer->Reading().Open(locked));
    Settle();
    EXPECT_EQ(Current(), locked + sep + "p001");
    EXPECT_EQ(QColor(lastFrame.pixel(150, 100)), QColor(Qt::cyan));
    // Kept for the run: opened again, it is not asked for. (Each opening
    // after the page of the one before is in: see the closing note of the
    // change that added this test.)
    const auto drained = [] {
        while (ImageSlots::RunningWorkers() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    drained();
    viewer->Reading().Open(a);
    drained();
    viewer->Reading().Open(locked);
    EXPECT_EQ(dialogs.passwordAsked.size(), 3);
}

} // namespace
