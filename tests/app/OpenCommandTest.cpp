/*
 * Runs the open-file and browse-folder commands against fake dialogs that record where they start
 * and give a preset answer. With no answer set, a dialog counts as cancelled and the viewer keeps
 * what it had.
 */
#include "app/Viewer.h"

#include "support/ViewerFixture.h"

namespace {

class OpenCommandTest : public ViewerFixture {};

TEST_F(OpenCommandTest, CancelOnlyStopsTheAutoSlider) {
    tree.MakeImage("b/p1.png");
    tree.MakeImage("b/sub/q.png");
    MakeViewer();
    viewer->InitialUpdate(tree.Path("b"));
    const QStringList folders = viewer->Reading().Folders();
    ASSERT_FALSE(folders.isEmpty());
    // Opening the folder may repaint too, so the count is taken here and compared after the
    // command.
    const int repaints = host.repaints;
    viewer->Run(Cmd::FileOpen);
    EXPECT_EQ(host.timerStops, 1);
    EXPECT_FALSE(viewer->Pointer().SliderOn());
    // The dialog starts in b/sub, with a closing separator, although b was opened.
    EXPECT_EQ(dialogs.fileStarts, QStringList{tree.Path("b/sub") + PathSeparator()});
    EXPECT_TRUE(dialogs.fileFilters.first().startsWith("All files (*);;JPEG files (*.jpg *.jpeg"));
    EXPECT_EQ(host.repaints, repaints);
    EXPECT_EQ(viewer->Reading().Folders(), folders);
}

TEST_F(OpenCommandTest, AChosenFileNeedNotLookLikeAnImage) {
    tree.MakeImage("b/p1.png");
    tree.MakeImage("b/p2.png");
    const QString other = tree.MakeFile("b/readme.txt", "x");
    MakeViewer();
    // The answer must be set before the command runs, as the dialog is asked during Run.
    dialogs.fileAnswer = other;
    viewer->Run(Cmd::FileOpen);
    EXPECT_TRUE(dialogs.fileStarts.first().isEmpty()); // no anchor yet: no start folder
    EXPECT_EQ(viewer->Reading().Images().Count(), 2);
    // Two pages are listed and readme.txt sorts after both, so the index is held at the last one,
    // 1.
    EXPECT_EQ(viewer->Reading().Images().CurrentIndex(),
              1); // not listed: sorts last, the last page
    EXPECT_EQ(viewer->Reading().Images().AnchorPath(), other);
    EXPECT_EQ(host.openings, QStringList{other}); // for Recent Files
}

TEST_F(OpenCommandTest, BrowseFoldersOpensTheChoiceOrNothing) {
    tree.MakeImage("b/p1.png");
    MakeViewer();
    viewer->Run(Cmd::BrowseFolders);
    EXPECT_EQ(dialogs.folderStarts, QStringList{QString()});
    EXPECT_TRUE(viewer->Reading().Images().IsEmpty());
    dialogs.folderAnswer = tree.Path("b");
    viewer->Run(Cmd::BrowseFolders);
    EXPECT_EQ(viewer->Reading().Images().CurrentPath(), tree.Path("b/p1.png"));
    // One entry after two runs: the cancelled one reported no opening.
    EXPECT_EQ(host.openings, QStringList{tree.Path("b")});
}

} // namespace
