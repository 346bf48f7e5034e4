/*
 * Drives a Viewer through OpenPath and InitialUpdate on real trees and checks the state left
 * behind: image list, current index, anchor, sub-folder list, scroll offset and repaints. A file
 * path lists the file's folder and keeps the offset; a folder path searches the tree for the first
 * folder with images and starts at its top. When that yields no images, the anchor stays and no
 * repaint is asked for. Values planted before an open show which fields it overwrites.
 */
#include "imagelist/PathOpening.h"
#include "app/Viewer.h"

#include "support/FakeHost.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

class PathOpeningTest : public ::testing::Test {
protected:
    // Members are built in the order declared, and viewer is built from host, so host must come
    // first.
    FakeHost host;
    Viewer viewer{host};
    TempTree tree;
};

TEST_F(PathOpeningTest, OpeningAFileListsItsFolderAndKeepsTheOffset) {
    for (int i = 1; i <= 11; ++i) tree.MakeImage(QString("f/p%1.png").arg(i));
    tree.MakeDir("f/sub");
    viewer.folders.folderPaths = {"stale"};
    viewer.scrollOffset = -42;
    viewer.slots.NeedsReload = false;

    viewer.OpenPath(tree.Path("f/p10.png"));

    EXPECT_EQ(viewer.images.Count(), 11);
    // Numbers sort by value, so p10 is tenth, at index 9; plain text order would put it right
    // after p1. The anchor is the first image of the list, not the one opened.
    EXPECT_EQ(viewer.images.currentIndex, 9);
    EXPECT_EQ(viewer.images.anchorPath, tree.Path("f/p1.png"));
    EXPECT_EQ(viewer.images.imagePaths.at(1), tree.Path("f/p2.png"));
    EXPECT_EQ(viewer.scrollOffset, -42);
    EXPECT_TRUE(viewer.folders.folderPaths.isEmpty());
    EXPECT_TRUE(viewer.slots.NeedsReload);
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(PathOpeningTest, AFileTheScanDoesNotListStandsOnePastTheEnd) {
    tree.MakeImage("f/a.png");
    tree.MakeImage("f/b.png");
    viewer.OpenPath(tree.Path("f/B.PNG")); // other letter case: not listed
    // Two images are listed, so 2 equals Count(): a valid marker for "no current image", for which
    // CurrentPath() gives an empty string.
    EXPECT_EQ(viewer.images.currentIndex, 2);
    EXPECT_FALSE(viewer.images.HasCurrent());
    EXPECT_EQ(viewer.images.CurrentPath(), QString());
    EXPECT_EQ(viewer.images.PathAt(-1), QString());
}

TEST_F(PathOpeningTest, AFileInAnEmptiedFolderChangesNothingElse) {
    tree.MakeImage("f/a.png");
    viewer.OpenPath(tree.Path("f/a.png"));
    // The first open asked for a repaint of its own, so the count starts again here.
    host.repaints = 0;
    viewer.images.currentIndex = 0;
    viewer.OpenPath(tree.Path("gone/x.png"));
    EXPECT_TRUE(viewer.images.IsEmpty());
    EXPECT_EQ(viewer.images.currentIndex, 0);
    // The image list is emptied, yet the anchor still names the last image folder that was listed.
    EXPECT_EQ(viewer.images.anchorPath, tree.Path("f/a.png"));
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(PathOpeningTest, APathWithoutSeparatorEmptiesTheLists) {
    tree.MakeImage("f/a.png");
    viewer.OpenPath(tree.Path("f/a.png"));
    // Without a separator there is no folder to list, so what the earlier open listed has to go.
    viewer.OpenPath("a.png");
    EXPECT_TRUE(viewer.images.IsEmpty());
    EXPECT_TRUE(viewer.folders.folderPaths.isEmpty());
}

TEST_F(PathOpeningTest, OpeningAFolderOpensTheFirstImageFolderOfItsTree) {
    tree.MakeImage("Comics/Vol1/ch1/p2.png");
    tree.MakeImage("Comics/Vol1/ch1/p10.png");
    tree.MakeImage("Comics/Vol1/ch2/p1.png");
    tree.MakeImage("Comics/Vol2/p1.png");
    tree.MakeImage("Comics/cover.png");
    viewer.scrollOffset = 77;
    viewer.images.currentIndex = 5;

    viewer.OpenPath(tree.Path("Comics"));

    EXPECT_EQ(viewer.images.imagePaths, (QStringList{tree.Path("Comics/Vol1/ch1/p2.png"),
                                                     tree.Path("Comics/Vol1/ch1/p10.png")}));
    EXPECT_EQ(viewer.images.currentIndex, 0);
    EXPECT_EQ(viewer.scrollOffset, 0);
    EXPECT_EQ(viewer.images.anchorPath, tree.Path("Comics/Vol1/ch1/p2.png"));
    // These are the sub-folders of the folder that was opened, not of ch1, whose images are shown.
    EXPECT_EQ(viewer.folders.folderPaths,
              (QStringList{tree.Path("Comics/Vol1"), tree.Path("Comics/Vol2")}));
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(PathOpeningTest, AFolderWithoutImagesKeepsItsSubfoldersOnly) {
    tree.MakeDir("Empty/a");
    tree.MakeDir("Empty/b");
    viewer.scrollOffset = 77;
    viewer.images.anchorPath = "anchor";
    viewer.images.currentIndex = 3;
    viewer.OpenPath(tree.Path("Empty"));
    EXPECT_EQ(viewer.folders.folderPaths,
              (QStringList{tree.Path("Empty/a"), tree.Path("Empty/b")}));
    EXPECT_TRUE(viewer.images.IsEmpty());
    // The index goes from 3 back to 0, while the offset and the anchor keep their planted values.
    EXPECT_EQ(viewer.images.currentIndex, 0);
    EXPECT_EQ(viewer.scrollOffset, 77);
    EXPECT_EQ(viewer.images.anchorPath, "anchor");
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(PathOpeningTest, AFolderNamedLikeAnImageListsItsParent) {
    tree.MakeImage("my.gifts/inside.png");
    tree.MakeImage("beside.png");
    // ".gif" inside "my.gifts" makes the path count as an image file, so its parent is listed. The
    // folder is not among the files found, so the index is 1, one past the only image.
    viewer.OpenPath(tree.Path("my.gifts"));
    EXPECT_EQ(viewer.images.imagePaths, QStringList{tree.Path("beside.png")});
    EXPECT_EQ(viewer.images.currentIndex, 1);
}

TEST_F(PathOpeningTest, FirstUpdateOpensTheDocumentFromItsTopOrResumesTheAnchor) {
    tree.MakeImage("f/a.png");
    tree.MakeImage("f/b.png");
    viewer.images.anchorPath = tree.Path("f/b.png");
    viewer.displayRecord.soffset = -300; // the remembered offset
    // With no document given, the anchor is reopened and the offset comes from the display record.
    viewer.InitialUpdate(QString());
    EXPECT_EQ(viewer.images.currentIndex, 1);
    EXPECT_EQ(viewer.scrollOffset, -300);

    viewer.InitialUpdate(tree.Path("f/b.png"));
    EXPECT_EQ(viewer.images.currentIndex, 1);
    // A document given at the start resets the offset of -300 left by the step above, whereas
    // OpenPath on a file keeps it.
    EXPECT_EQ(viewer.scrollOffset, 0);
}

TEST(PathOpening, TheRootFolderIsListedLikeAnyOther) {
    // An empty folder text stands for the root: "/x.png" lists "/".
    ImageList images;
    ASSERT_TRUE(ListFolderOfFile(images, QString(PathSeparator()) + "no-such-image.png", nullptr));
    // The file does not exist, so the index equals the count however many images the root holds,
    // even none.
    EXPECT_EQ(images.currentIndex, images.Count());
}

} // namespace
