/*
 * Opens a view on a folder with two images and checks, through its core, that the first update
 * lands on the first one and that the grabbed picture is black at its centre.
 */
#include "ui/CfolvaneView.h"

#include "support/TempTree.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(CfolvaneView, OpensAFolderAtItsFirstUpdateAndPaintsBlack) {
    TempTree tree;
    tree.MakeImage("book/ch1/p1.png");
    tree.MakeImage("book/ch1/p2.png");
    CfolvaneView view;
    view.resize(200, 100);
    view.Core().InitialUpdate(tree.Path("book"));
    EXPECT_EQ(view.Core().Reading().Images().Count(), 2);
    EXPECT_EQ(view.Core().Reading().Images().CurrentPath(), tree.Path("book/ch1/p1.png"));

    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(Qt::black));
}

} // namespace
