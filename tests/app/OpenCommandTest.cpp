#include "app/Viewer.h"

#include "support/FakeHost.h"
#include "support/SettingsFolder.h"
#include "support/TempTree.h"

namespace {

class OpenCommandTest : public SettingsFolderTest {
protected:
    FakeHost host;
    TempTree tree;
};

TEST_F(OpenCommandTest, CancelOnlyStopsTheAutoSlider) {
    tree.MakeImage("b/p1.png");
    Viewer viewer(host);
    viewer.InitialUpdate(tree.Path("b/p1.png"));
    viewer.folders.folderPaths = {"kept"};
    viewer.autoSliderOn = true;
    const int repaints = host.repaints;
    viewer.Run(kCmdFileOpen);
    EXPECT_EQ(host.timerStops, 1);
    EXPECT_FALSE(viewer.autoSliderOn);
    EXPECT_EQ(host.fileStarts, QStringList{tree.Path("b") + PathSeparator()});
    EXPECT_TRUE(host.fileFilters.first().startsWith("All files (*);;JPEG files (*.jpg *.jpeg"));
    EXPECT_EQ(host.repaints, repaints);
    EXPECT_EQ(viewer.folders.folderPaths, QStringList{"kept"});
}

TEST_F(OpenCommandTest, AChosenFileNeedNotLookLikeAnImage) {
    tree.MakeImage("b/p1.png");
    tree.MakeImage("b/p2.png");
    const QString other = tree.MakeFile("b/readme.txt", "x");
    Viewer viewer(host);
    host.fileAnswer = other;
    viewer.Run(kCmdFileOpen);
    EXPECT_TRUE(host.fileStarts.first().isEmpty()); // no anchor yet: no start folder
    EXPECT_EQ(viewer.images.Count(), 2);
    EXPECT_EQ(viewer.images.currentIndex, 2); // not listed: one past the end
    EXPECT_EQ(viewer.images.anchorPath, other);
}

TEST_F(OpenCommandTest, BrowseFoldersOpensTheChoiceOrNothing) {
    tree.MakeImage("b/p1.png");
    Viewer viewer(host);
    viewer.Run(kCmdBrowseFolders);
    EXPECT_EQ(host.folderStarts, QStringList{QString()});
    EXPECT_TRUE(viewer.images.IsEmpty());
    host.folderAnswer = tree.Path("b");
    viewer.Run(kCmdBrowseFolders);
    EXPECT_EQ(viewer.images.CurrentPath(), tree.Path("b/p1.png"));
}

} // namespace
