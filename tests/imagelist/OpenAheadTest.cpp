/*
 * Checks that an open begun with Start and collected with TakeInto leaves a FolderWalk just as a
 * direct OpenPath would. IsFor tells whether the result for a path is still to be collected;
 * TakeInto hands it over once. Search reports have to arrive on the thread that collects, and a
 * second Start replaces the first.
 */
#include "imagelist/OpenAhead.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(OpenAhead, GivesWhatAnOpenHereGives) {
    TempTree tree;
    tree.MakeImage("Comics/Vol1/ch1/p1.png");
    tree.MakeImage("Comics/Vol1/ch1/p2.png");
    tree.MakeImage("Comics/Vol1/ch2/p1.png");
    tree.MakeImage("Comics/Vol2/p1.png");
    for (const QString& path : {tree.Path("Comics"), tree.Path("Comics/Vol1/ch1/p2.png"),
                                tree.Path("Comics/Vol2"), tree.Path("missing")}) {
        SCOPED_TRACE(path.toStdString());
        // The reference, opened directly. Both walks are new for each path, so nothing carries
        // over, and the missing path has to agree as well.
        FolderWalk here;
        const ListChange change = here.OpenPath(path);
        FolderWalk walk;
        OpenAhead ahead;
        ahead.Start(walk, path);
        EXPECT_TRUE(ahead.IsFor(path));
        EXPECT_FALSE(ahead.IsFor(path + "x"));
        EXPECT_EQ(ahead.TakeInto(walk), change);
        EXPECT_FALSE(ahead.IsFor(path)); // taken
        EXPECT_EQ(walk.Images().Paths(), here.Images().Paths());
        EXPECT_EQ(walk.Images().CurrentIndex(), here.Images().CurrentIndex());
        EXPECT_EQ(walk.Images().AnchorPath(), here.Images().AnchorPath());
        EXPECT_EQ(walk.Folders(), here.Folders());
        // The walk goes on from there as the other does.
        EXPECT_EQ(walk.NextFolder(), here.NextFolder());
        EXPECT_EQ(walk.Images().Paths(), here.Images().Paths());
    }
}

TEST(OpenAhead, ALongSearchIsToldOnTheWaitingThread) {
    TempTree tree;
    // Padded to a000 through a199, so 200 empty folders sort before z and are searched before the
    // page is found.
    for (int i = 0; i < 200; ++i) tree.MakeDir(QString("top/a%1").arg(i, 3, 10, QLatin1Char('0')));
    tree.MakeImage("top/z/p1.png");
    QStringList told;
    bool elsewhere = false;
    const auto self = std::this_thread::get_id();
    FolderWalk walk;
    walk.SetSearchProgress({[&](const QString& folder) {
                                told << folder;
                                // Once true it stays true, so a single report from another thread
                                // fails the test even if later ones come from this thread.
                                elsewhere = elsewhere || std::this_thread::get_id() != self;
                            },
                            0, 0});
    OpenAhead ahead;
    ahead.Start(walk, tree.Path("top"));
    EXPECT_EQ(ahead.TakeInto(walk), ListChange::FromTop);
    EXPECT_EQ(walk.Images().Paths(), QStringList{tree.Path("top/z/p1.png")});
    ASSERT_FALSE(told.isEmpty());
    EXPECT_FALSE(elsewhere);
    for (const QString& folder : told) EXPECT_TRUE(folder.startsWith(tree.Path("top"))) << folder.toStdString();
    // The walk keeps its own reporter for later searches.
    told.clear();
    // A direct open this time: its reports show that the reporter survived TakeInto.
    walk.OpenPath(tree.Path("top"));
    EXPECT_FALSE(told.isEmpty());
    EXPECT_FALSE(elsewhere);
}

TEST(OpenAhead, AnotherPathIsOpenedInstead) {
    TempTree tree;
    tree.MakeImage("a/p1.png");
    tree.MakeImage("b/p1.png");
    FolderWalk walk;
    OpenAhead ahead;
    ahead.Start(walk, tree.Path("a"));
    ahead.Start(walk, tree.Path("b")); // the first is waited for and dropped
    EXPECT_FALSE(ahead.IsFor(tree.Path("a")));
    ASSERT_TRUE(ahead.IsFor(tree.Path("b")));
    ahead.TakeInto(walk);
    EXPECT_EQ(walk.Images().Paths(), QStringList{tree.Path("b/p1.png")});
}

} // namespace
