#include "app/Viewer.h"
#include "fileops/FileManager.h"
#include "fileops/FileMoves.h"
#include "imagelist/FolderWalk.h"

#include "support/ArchiveMaker.h"
#include "support/Volumes.h"
#include "support/ViewerFixture.h"

namespace {

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class FileActionsTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        FolderWalk::SetHomeFolder(tree.Path());
        MakeBook({{40, 30}, {40, 30}, {40, 30}}, "scan");
        keep = tree.MakeDir("keep");
        Open(0);
    }
    void TearDown() override {
        viewer.reset();
        FolderWalk::SetHomeFolder(QString());
        ViewerFixture::TearDown();
    }
    void Open(int page) {
        MakeViewer();
        viewer->InitialUpdate(PagePath(page, "scan"));
    }
    // Sets the targets as the Path Setting dialog does.
    void SetTargets(const TargetFolders& targets) {
        PathRecord record;
        record.targets = targets;
        dialogs.pathsAnswer = record;
        viewer->Run(Cmd::PathSettings);
    }
    const ImageList& Images() const { return viewer->Reading().Images(); }

    QString keep;
    const QString moved = "Action Done: Moved. (200)";
};

TEST_F(FileActionsTest, MovingTheImageShowsTheNextInItsPlace) {
    TargetFolders t;
    t.moveFileA = keep;
    SetTargets(t);
    viewer->Reading().ShowImageAt(1, -7);
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p2.png")));
    EXPECT_FALSE(QFile::exists(PagePath(1, "scan")));
    EXPECT_EQ(Images().Count(), 2);
    EXPECT_EQ(Images().CurrentPath(), PagePath(2, "scan"));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -7);
    EXPECT_EQ(dialogs.notices, QStringList{moved});

    // The last image: the new last one is current; the only one: an empty list.
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_EQ(Images().CurrentPath(), PagePath(0, "scan"));
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_TRUE(Images().IsEmpty());
    EXPECT_EQ(Images().CurrentIndex(), 0);
    viewer->Press(KeyAction::MoveFileToPathA); // nothing left: nothing happens
    EXPECT_EQ(dialogs.notices.size(), 3);
}

// A name a FAT volume refuses is said to be the trouble, whichever error
// the file system gave for it; EINVAL is a folder moved into itself only
// when it is one.
TEST_F(FileActionsTest, FailureTextsNameTheRealTrouble) {
    const QString fat = "FAT volumes cannot hold the name ";
    const struct {
        int error;
        const char* source;
        QString target;
        QString starts;
    } rows[] = {
        {EINVAL, "/b/what?.jpg", keep, fat + "what?.jpg"},
        {EACCES, "/b/a:b.png", keep, fat + "a:b.png"},
        {EPERM, "/b/dot.", keep, fat + "dot."},
        {EACCES, "/b/plain.png", keep, "The folder " + keep + " cannot be written to."},
        {EINVAL, "/b/plain.png", keep, "plain.png could not be put in " + keep + ": "},
        {EINVAL, "/b/ser", "/b/ser/inner", "A folder cannot be moved into itself."},
        {EACCES, "/b/a:b.png", "/nowhere/at/all", "The folder /nowhere/at/all cannot be written to."},
    };
    for (const auto& row : rows) {
        const QString text = FailureText(FileOpResult{row.error}, row.source, row.target);
        EXPECT_TRUE(text.startsWith(row.starts)) << text.toStdString();
    }
}

// The same on a real FAT volume: a page named as FAT cannot hold stays
// where it is, and the notice names the name.
TEST_F(FileActionsTest, AMoveToAFatVolumeSaysWhichNameItRefuses) {
    const std::unique_ptr<Volume> fat = Volume::Fat();
    if (fat->Path().isEmpty()) GTEST_SKIP() << fat->Why().toStdString();
    tree.MakeImage("odd/what?.jpg");
    const QStringList before = Entries(fat->Path()); // the volume's label
    viewer->Reading().Open(tree.Path("odd/what?.jpg"));
    TargetFolders t;
    t.moveFileA = fat->Path();
    SetTargets(t);
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_TRUE(dialogs.notices.last().startsWith("Action Failed: FAT volumes cannot hold the name what?.jpg"))
        << dialogs.notices.last().toStdString();
    EXPECT_TRUE(QFile::exists(tree.Path("odd/what?.jpg")));
    EXPECT_EQ(Entries(fat->Path()), before); // nothing half-made left behind
}

// A page copied out of a book keeps its entry's time, in every kind of
// book; a page moved to a FAT volume and back gets its permission bits back.
TEST_F(FileActionsTest, FilesKeepTheirTimesAndBits) {
    const qint64 when = 1300000000; // 2011-03-13
    TargetFolders t;
    t.copyFileA = keep;
    SetTargets(t);
    const struct {
        const char* book;
        ArchiveKind kind;
    } books[] = {{"t.cbz", ArchiveKind::ZipDeflate}, {"t.cb7", ArchiveKind::SevenZip}, {"t.cbt", ArchiveKind::Tar}};
    for (const auto& b : books) {
        ASSERT_TRUE(MakeArchive(tree.Path(b.book), b.kind,
                                {{"p.png", EncodedImage(8, 8, Qt::red), ArchiveItem::File, when}}));
        viewer->Reading().Open(tree.Path(b.book));
        viewer->Press(KeyAction::CopyFileToPathA);
        EXPECT_EQ(QFileInfo(tree.Path("keep/p.png")).lastModified().toSecsSinceEpoch(), when) << b.book;
        ASSERT_TRUE(QFile::remove(tree.Path("keep/p.png")));
    }

    const std::unique_ptr<Volume> fat = Volume::Fat();
    if (fat->Path().isEmpty()) GTEST_SKIP() << fat->Why().toStdString();
    const QString page = PagePath(1, "scan");
    ASSERT_TRUE(QFile::setPermissions(page, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    t.moveFileA = fat->Path();
    SetTargets(t);
    viewer->Reading().Open(page);
    viewer->Press(KeyAction::MoveFileToPathA);
    ASSERT_FALSE(QFile::exists(page));
    viewer->Run(Cmd::EditUndo);
    ASSERT_TRUE(QFile::exists(page));
    EXPECT_EQ(PermissionBits(page), 0640u);
}

TEST_F(FileActionsTest, FailuresSayWhyAndChangeNothing) {
    tree.MakeFile("keep/p1.png", "already here");
    const QString readOnly = tree.MakeDir("locked");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const bool root = QFileInfo(readOnly).isWritable(); // root writes anywhere
    struct Row {
        KeyAction key;
        QString target;
        QString said;
    };
    const QString failed = "Action Failed: ";
    const Row rows[] = {
        {KeyAction::MoveFileToPathA, keep,
         failed + "p1.png is already in " + keep + ": nothing was replaced. (3000)"},
        {KeyAction::CopyFileToPathA, keep,
         failed + "p1.png is already in " + keep + ": nothing was replaced. (3000)"},
        {KeyAction::MoveFileToPathA, tree.Path("missing"),
         failed + "The folder " + tree.Path("missing") + " does not exist. (3000)"},
        {KeyAction::CopyFileToPathA, QString(),
         failed + "No folder is set for this key: choose one in Path Settings. (3000)"},
        {KeyAction::MoveFolderToPathA, tree.Path("missing"),
         failed + "The folder " + tree.Path("missing") + " does not exist. (3000)"},
        {KeyAction::CopyFileToPathA, readOnly,
         failed + "The folder " + readOnly + " cannot be written to. (3000)"},
    };
    for (const Row& row : rows) {
        if (root && row.target == readOnly) continue;
        TargetFolders t;
        t.moveFileA = t.copyFileA = t.moveFolderA = row.target;
        SetTargets(t);
        viewer->Reading().ShowImageAt(0, -5);
        dialogs.notices.clear();
        viewer->Press(row.key);
        EXPECT_EQ(dialogs.notices, QStringList{row.said}) << row.said.toStdString();
        EXPECT_EQ(Images().Count(), 3) << row.said.toStdString();
        EXPECT_EQ(Images().CurrentPath(), PagePath(0, "scan")) << row.said.toStdString();
        EXPECT_EQ(viewer->Reading().Scroll().Offset(), -5) << row.said.toStdString();
    }
    QFile kept(tree.Path("keep/p1.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "already here");
    EXPECT_TRUE(Entries(readOnly).isEmpty());
}

TEST_F(FileActionsTest, TargetTextsAreUsedAsTheyAre) {
    TargetFolders t;
    t.copyFileB = keep + PathSeparator(); // the destination gets two separators, as given
    SetTargets(t);
    viewer->Press(KeyAction::CopyFileToPathB);
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p1.png")));
    EXPECT_TRUE(QFile::exists(PagePath(0, "scan"))); // a copy: the list stays
    EXPECT_EQ(Images().Count(), 3);
    EXPECT_EQ(dialogs.notices, QStringList{"Action Done: Copied. (200)"});
}

TEST_F(FileActionsTest, MovingTheFolderStepsOnFirstAndBackOnFailure) {
    MakeBook({{40, 30}}, "scan2");
    tree.MakeDir("done");
    TargetFolders t;
    t.moveFolderA = tree.Path("done");
    t.moveFolderB = tree.Path("missing");
    SetTargets(t);
    viewer->Reading().ShowImageAt(1, -9);
    viewer->Press(KeyAction::MoveFolderToPathB); // fails: the same page at the same place
    EXPECT_EQ(Images().CurrentPath(), PagePath(1, "scan"));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -9);
    EXPECT_EQ(host.shownFolder, tree.Path("scan"));
    EXPECT_EQ(dialogs.notices.size(), 1);
    dialogs.notices.clear();

    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_TRUE(QFile::exists(tree.Path("done/scan/p1.png")));
    EXPECT_FALSE(QFile::exists(tree.Path("scan")));
    EXPECT_EQ(Images().CurrentPath(), PagePath(0, "scan2"));
    EXPECT_EQ(dialogs.notices, QStringList{moved});

    // The last folder: nothing after it, and nothing left to show.
    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_TRUE(QFile::exists(tree.Path("done/scan2/p1.png")));
    EXPECT_TRUE(Images().IsEmpty());
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The undo item is a menu label: an & of a name is doubled, so that it
// shows as itself and never takes the item's mnemonic.
TEST_F(FileActionsTest, AnAmpersandInANameStaysANameInTheUndoItem) {
    tree.MakeImage("scan/Tom&Jerry.png", 40, 30, Qt::red);
    Open(0);
    TargetFolders t;
    t.copyFileA = keep;
    SetTargets(t);
    viewer->Reading().ShowImageAt(Images().Paths().indexOf(tree.Path("scan/Tom&Jerry.png")), 0);
    viewer->Press(KeyAction::CopyFileToPathA);
    EXPECT_EQ(viewer->Files().UndoText(), "&Undo Copy Tom&&Jerry.png to keep");
}

TEST_F(FileActionsTest, UndoTakesAMoveBackAndRedoDoesItAgain) {
    TargetFolders t;
    t.moveFileA = keep;
    SetTargets(t);
    EXPECT_TRUE(viewer->Files().UndoText().isEmpty());
    viewer->Run(Cmd::EditUndo); // nothing to undo: nothing happens
    viewer->Reading().ShowImageAt(1, -7);
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_EQ(viewer->Files().UndoText(), "&Undo Move p2.png to keep");
    viewer->Reading().ShowImageAt(0, 0);
    viewer->Run(Cmd::EditUndo);
    EXPECT_TRUE(QFile::exists(PagePath(1, "scan")));
    EXPECT_FALSE(QFile::exists(tree.Path("keep/p2.png")));
    // Shown again where it was.
    EXPECT_EQ(Images().Count(), 3);
    EXPECT_EQ(Images().CurrentPath(), PagePath(1, "scan"));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -7);
    EXPECT_TRUE(viewer->Files().UndoText().isEmpty());
    EXPECT_EQ(viewer->Files().RedoText(), "&Redo Move p2.png to keep");

    viewer->Run(Cmd::EditRedo);
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p2.png")));
    EXPECT_EQ(Images().Count(), 2);
    EXPECT_EQ(Images().CurrentPath(), PagePath(2, "scan"));
    EXPECT_EQ(viewer->Files().UndoText(), "&Undo Move p2.png to keep");
    EXPECT_EQ(dialogs.notices.last(), "Action Done: Redone. (200)");
}

TEST_F(FileActionsTest, UndoRefusesWhatWouldReplaceOrLoseAFile) {
    TargetFolders t;
    t.moveFileA = t.copyFileA = keep;
    SetTargets(t);
    // A page moved, and its name taken again in the book since.
    viewer->Press(KeyAction::MoveFileToPathA);
    tree.MakeFile("scan/p1.png", "a new p1");
    viewer->Run(Cmd::EditUndo);
    EXPECT_EQ(dialogs.notices.last(), "Action Failed: p1.png is already in " + tree.Path("scan") +
                                          ": nothing was replaced. (3000)");
    EXPECT_EQ(Read(PagePath(0, "scan")), "a new p1");
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p1.png")));
    EXPECT_EQ(viewer->Files().UndoText(), "&Undo Move p1.png to keep"); // still to undo

    // A copy changed since it was made is kept; an unchanged one goes.
    QFile::remove(PagePath(0, "scan"));
    viewer->Run(Cmd::EditUndo);
    viewer->Reading().ShowImageAt(1, 0);
    viewer->Press(KeyAction::CopyFileToPathA);
    tree.MakeFile("keep/p2.png", "edited");
    viewer->Run(Cmd::EditUndo);
    EXPECT_EQ(dialogs.notices.last(),
              "Action Failed: The copy " + tree.Path("keep/p2.png") +
                  " has changed since it was made: it was kept. (3000)");
    EXPECT_EQ(Read(tree.Path("keep/p2.png")), "edited");
    QFile::remove(tree.Path("keep/p2.png"));
    viewer->Press(KeyAction::CopyFileToPathA);
    viewer->Run(Cmd::EditUndo);
    EXPECT_FALSE(QFile::exists(tree.Path("keep/p2.png")));
    EXPECT_TRUE(QFile::exists(PagePath(1, "scan")));
}

TEST_F(FileActionsTest, UndoBringsAMovedFolderBackAndTheReaderToIt) {
    MakeBook({{40, 30}}, "scan2");
    tree.MakeDir("done");
    TargetFolders t;
    t.moveFolderA = tree.Path("done");
    SetTargets(t);
    viewer->Reading().ShowImageAt(1, -4);
    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_EQ(Images().CurrentPath(), PagePath(0, "scan2"));
    EXPECT_EQ(viewer->Files().UndoText(), "&Undo Move Folder scan to done");
    viewer->Run(Cmd::EditUndo);
    EXPECT_TRUE(QFile::exists(PagePath(1, "scan")));
    EXPECT_FALSE(QFile::exists(tree.Path("done/scan")));
    EXPECT_EQ(Images().CurrentPath(), PagePath(1, "scan"));
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -4);
    EXPECT_EQ(host.shownFolder, tree.Path("scan"));
    viewer->Run(Cmd::EditRedo); // the folder shown: the view steps on first
    EXPECT_TRUE(QFile::exists(tree.Path("done/scan/p1.png")));
    EXPECT_EQ(Images().CurrentPath(), PagePath(0, "scan2"));
}

TEST_F(FileActionsTest, TheHistoryHoldsTheRunsLastActions) {
    TargetFolders t;
    // Two more than the history holds: the first two are past undoing.
    const int actions = 102, kept = 100;
    for (int i = 0; i < actions; ++i) {
        t.copyFileA = tree.MakeDir(QString("copies/%1").arg(i));
        SetTargets(t);
        viewer->Press(KeyAction::CopyFileToPathA);
    }
    for (int i = actions - 1; i >= actions - kept; --i) {
        EXPECT_EQ(viewer->Files().UndoText(), QString("&Undo Copy p1.png to %1").arg(i));
        viewer->Run(Cmd::EditUndo);
        EXPECT_FALSE(QFile::exists(tree.Path(QString("copies/%1/p1.png").arg(i))));
    }
    EXPECT_TRUE(viewer->Files().UndoText().isEmpty());
    viewer->Run(Cmd::EditUndo);
    for (int i = 0; i < actions - kept; ++i)
        EXPECT_TRUE(QFile::exists(tree.Path(QString("copies/%1/p1.png").arg(i)))) << i;
    // A new action ends what was left to redo.
    viewer->Run(Cmd::EditRedo);
    EXPECT_FALSE(viewer->Files().RedoText().isEmpty());
    viewer->Press(KeyAction::CopyFileToPathA);
    EXPECT_TRUE(QFile::exists(tree.Path(QString("copies/%1/p1.png").arg(actions - 1))));
    EXPECT_TRUE(viewer->Files().RedoText().isEmpty());
}

// An archive is never changed: its pages are copied out, not moved; the
// folder moves move the book as one file.
TEST_F(FileActionsTest, ArchiveBooksAreCopiedFromAndMovedWhole) {
    const QByteArray png = EncodedImage(40, 30, Qt::green);
    tree.MakeDir("lib");
    const QString v01 = tree.Path("lib/v01.cbz"), v02 = tree.Path("lib/v02.cbz");
    // Two chapters: a move while the first is read leaves the whole book.
    ASSERT_TRUE(MakeArchive(v01, ArchiveKind::ZipDeflate,
                            {{"ch1/p1.png", png}, {"ch1/p2.png", png}, {"ch2/p1.png", png}}));
    ASSERT_TRUE(MakeArchive(v02, ArchiveKind::ZipDeflate, {{"p1.png", png}}));
    QFile archive(v01);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray before = archive.readAll();
    const QString sep(PathSeparator());
    viewer->Reading().Open(v01 + sep + "ch1" + sep + "p2.png");
    ASSERT_EQ(Images().CurrentPath(), v01 + sep + "ch1" + sep + "p2.png");
    tree.MakeDir("done");
    TargetFolders t;
    t.moveFileA = t.copyFileA = keep;
    t.moveFolderA = tree.Path("done");
    SetTargets(t);

    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_TRUE(dialogs.notices.last().startsWith("Action Failed: A page inside an archive is never"))
        << dialogs.notices.last().toStdString();
    viewer->Press(KeyAction::CopyFileToPathA);
    EXPECT_EQ(Read(tree.Path("keep/p2.png")), png); // under its entry's name
    viewer->Press(KeyAction::CopyFileToPathA);      // again: the name is taken
    EXPECT_TRUE(dialogs.notices.last().contains("already in")) << dialogs.notices.last().toStdString();
    EXPECT_EQ(Read(v01), before); // never changed
    // Undone and done again: copied out of the book again.
    viewer->Run(Cmd::EditUndo);
    EXPECT_FALSE(QFile::exists(tree.Path("keep/p2.png")));
    viewer->Run(Cmd::EditRedo);
    EXPECT_EQ(Read(tree.Path("keep/p2.png")), png);

    viewer->Reading().ShowImageAt(1, -3);
    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_EQ(Read(tree.Path("done/v01.cbz")), before);
    EXPECT_FALSE(QFile::exists(v01));
    EXPECT_EQ(Images().CurrentPath(), v02 + sep + "p1.png"); // the next book
    EXPECT_EQ(viewer->Files().UndoText(), "&Undo Move v01.cbz to done");
    viewer->Run(Cmd::EditUndo);
    EXPECT_EQ(Read(v01), before);
    EXPECT_EQ(Images().CurrentPath(), v01 + sep + "ch1" + sep + "p2.png");
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -3);
    // Done again while it is read: the view steps on to the next book.
    viewer->Run(Cmd::EditRedo);
    EXPECT_FALSE(QFile::exists(v01));
    EXPECT_EQ(Images().CurrentPath(), v02 + sep + "p1.png");
}

// A folder moved while one of its sub-folders is read (a redo after the
// reader went on into it): the view steps past the whole folder.
TEST_F(FileActionsTest, RedoOfAFolderMoveLeavesItsSubFolders) {
    tree.MakeImage("ser/sub/p1.png");
    tree.MakeImage("ser/p1.png");
    tree.MakeImage("tail/p1.png");
    tree.MakeDir("done");
    TargetFolders t;
    t.moveFolderA = tree.Path("done");
    SetTargets(t);
    viewer->Reading().Open(tree.Path("ser/p1.png"));
    viewer->Press(KeyAction::MoveFolderToPathA);
    EXPECT_EQ(Images().CurrentPath(), tree.Path("tail/p1.png"));
    viewer->Run(Cmd::EditUndo);
    EXPECT_EQ(Images().CurrentPath(), tree.Path("ser/p1.png"));
    viewer->Reading().Open(tree.Path("ser/sub/p1.png"));
    viewer->Run(Cmd::EditRedo);
    EXPECT_TRUE(QFile::exists(tree.Path("done/ser/sub/p1.png")));
    EXPECT_EQ(Images().CurrentPath(), tree.Path("tail/p1.png"));
    EXPECT_EQ(Images().Count(), 1);
    viewer->Reading().PreviousFolder();
    EXPECT_TRUE(Images().CurrentPath().startsWith(tree.Path("scan"))) << Images().CurrentPath().toStdString();
}

TEST_F(FileActionsTest, QuickCommandsPickATargetForOneAction) {
    TargetFolders t;
    t.moveFileA = tree.MakeDir("preset");
    SetTargets(t);
    viewer->Run(Cmd::MoveImageA); // cancelled picker: nothing
    EXPECT_EQ(dialogs.folderStarts, QStringList{tree.Path("scan")});
    EXPECT_TRUE(viewer->Files().Quick()[0].isEmpty());
    EXPECT_TRUE(host.quickTargets.isEmpty());

    dialogs.folderAnswer = keep;
    viewer->Run(Cmd::MoveImageA);
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p1.png")));
    EXPECT_EQ(host.quickTargets.value(0), keep);
    EXPECT_EQ(viewer->Files().Targets().moveFileA, tree.Path("preset")); // restored
    EXPECT_EQ(viewer->Files().Quick()[0], keep);
    viewer->Run(Cmd::MoveImageA); // opens at the folder chosen last time
    EXPECT_EQ(dialogs.folderStarts.last(), keep);

    dialogs.folderAnswer = tree.MakeDir("copies");
    viewer->Run(Cmd::CopyImageB);
    EXPECT_EQ(host.quickTargets.value(3), tree.Path("copies"));
    EXPECT_EQ(dialogs.notices.last(), "Action Done: Copied. (200)");
}

TEST_F(FileActionsTest, PathSettingsOpenTheirFolderAndSetTheTargets) {
    MakeBook({{40, 30}}, "other/ch1");
    viewer->Run(Cmd::SliderPage);
    ASSERT_TRUE(viewer->Pointer().SliderOn());
    PathRecord answer;
    answer.openFolder = tree.Path("other");
    answer.targets.copyFileA = keep;
    dialogs.pathsAnswer = answer;
    viewer->Run(Cmd::PathSettings);
    EXPECT_FALSE(viewer->Pointer().SliderOn());
    EXPECT_EQ(dialogs.pathsAsked.last().openFolder, tree.Path("scan")); // the current folder
    EXPECT_EQ(Images().CurrentPath(), PagePath(0, "other/ch1"));
    EXPECT_EQ(viewer->Files().Targets().copyFileA, keep);
    EXPECT_EQ(dialogs.pathsAsked.size(), 1);

    // The same folder again: nothing reopened, the sub-folder list emptied.
    viewer->Run(Cmd::FileNew); // (the frame's: nothing here)
    answer.openFolder = tree.Path("other/ch1");
    dialogs.pathsAnswer = answer;
    viewer->Reading().ShowImageAt(0, -5);
    viewer->Run(Cmd::PathSettings);
    EXPECT_EQ(viewer->Reading().Scroll().Offset(), -5);
    EXPECT_TRUE(viewer->Reading().Folders().isEmpty());
    // The dialog kept its paths from one opening to the next.
    EXPECT_EQ(dialogs.pathsAsked.last().targets.copyFileA, keep);
}

TEST_F(FileActionsTest, TheFileManagerGetsTheFolderAsData) {
    QStringList shown;
    viewer->Files().SetFileManager([&shown](const QString& folder) {
        shown << folder;
        return true;
    });
    viewer->Run(Cmd::ShowInFileManager);
    EXPECT_EQ(shown, QStringList{tree.Path("scan")});
    // A page in a book: the book file is shown; the Open dialog and the
    // folder picker start in the folder that holds it.
    tree.MakeDir("lib");
    const QString book = tree.Path("lib/v1.cbz");
    ASSERT_TRUE(MakeArchive(book, ArchiveKind::ZipStored, {{"ch1/p1.png", EncodedImage(8, 8, Qt::red)}}));
    viewer->Reading().Open(book);
    viewer->Run(Cmd::ShowInFileManager);
    EXPECT_EQ(shown.last(), book);
    viewer->Run(Cmd::FileOpen);
    EXPECT_EQ(dialogs.fileStarts.last(), tree.Path("lib") + PathSeparator());
    viewer->Run(Cmd::BrowseFolders);
    EXPECT_EQ(dialogs.folderStarts.last(), tree.Path("lib"));

    const QString hostile = "/books/it's \"; rm -rf $(echo x)\n-name";
    const FileManagerRequest request = FileManagerRequestFor(hostile);
    ASSERT_EQ(request.items.size(), 1);
    const QUrl url(request.items.first());
    EXPECT_EQ(url.toLocalFile(), hostile);
    EXPECT_FALSE(request.items.first().contains('\n'));
    EXPECT_FALSE(request.items.first().contains(' '));
    EXPECT_EQ(request.fallback.toLocalFile(), "/books");
}

// A move shows the page that was next in its place, without decoding any
// page again; moving the last page shows the one before it.
TEST_F(FileActionsTest, AMoveDecodesOnlyThePageThatComesIntoTheStrip) {
    MakeBook(std::vector<QSize>(5, QSize(40, 900)), "long");
    MakeViewer();
    viewer->InitialUpdate(PagePath(1, "long"));
    host.clientSize = {40, 300};
    PaintOnRepaint();
    host.Repaint();
    TargetFolders t;
    t.moveFileA = keep;
    SetTargets(t);
    Settle(); // the previous page, put off by the first paint
    const ImageSlots& slots = viewer->Reading().Slots();
    ASSERT_FALSE(slots.Previous().IsEmpty());
    const int before = slots.DecodeCount();
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_EQ(PageAt(lastFrame, 20, 10), 2);
    viewer->Reading().SettlePrefetch();
    EXPECT_EQ(slots.DecodeCount(), before + 1) << "the page after the next one only";
    EXPECT_EQ(slots.Previous().DecodedHeight, 900); // page 0 kept

    viewer->Reading().ShowImageAt(Images().LastIndex(), 0);
    Settle();
    ASSERT_FALSE(slots.Previous().IsEmpty());
    const int atLast = slots.DecodeCount();
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_EQ(Images().CurrentPath(), PagePath(3, "long"));
    EXPECT_EQ(PageAt(lastFrame, 20, 10), 3);
    Settle();
    EXPECT_EQ(slots.DecodeCount(), atLast + 1) << "the new previous page only";
}

// One key for Move to A and Copy to A: the move runs first, and the copy
// takes the page that came into its place.
TEST_F(FileActionsTest, ActionsBoundToOneKeyRunInTheTablesOrder) {
    dialogs.keysScript = [](const KeyDialogState& state) {
        KeyDialogState edited = state;
        edited.keys[KeyAction::CopyFileToPathA] = edited.keys[KeyAction::MoveFileToPathA];
        return std::optional<DialogEnd<KeyDialogState>>({edited, true});
    };
    viewer->Run(Cmd::KeySettings);
    TargetFolders t;
    t.moveFileA = keep;
    t.copyFileA = tree.MakeDir("copies");
    SetTargets(t);
    viewer->Reading().ShowImageAt(1, 0);
    viewer->Press(KeyAction::MoveFileToPathA);
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p2.png")));
    EXPECT_TRUE(QFile::exists(tree.Path("copies/p3.png")));
    EXPECT_FALSE(QFile::exists(tree.Path("copies/p2.png")));
}

} // namespace
