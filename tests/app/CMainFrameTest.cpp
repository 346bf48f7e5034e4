/*
 * Checks the main window from the outside: commands are triggered through their actions, and the
 * outcome is read from check marks, tooltips, status panes, the viewer's state and the scripted
 * dialogs' record of what they were asked. The fixture writes a three-page book to a temporary
 * folder and builds a whole app, through which view and frame are reached. Tests that need a page
 * open it with InitInstance, and those that depend on painted state then call grab() on the view.
 */
#include "app/CMainFrame.h"

#include "app/CfolvaneApp.h"
#include "app/CfolvaneView.h"

#include "support/ScriptedDialogs.h"
#include "support/SettingsFolder.h"
#include "support/TempTree.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <set>

namespace {

// Members are destroyed in reverse order, so the dialogs and the tree outlive the app, whose view
// is given a pointer to the dialogs. The frame pointer is taken once in SetUp: a test that
// replaces app must go through app->Frame() and not use frame, Trigger or Checked.
class MainFrameTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        // Cleared before the app is built, so it cannot start with values left by an earlier test.
        QSettings().clear();
        tree.MakeImage("book/p1.png", 300, 200, Qt::red);
        tree.MakeImage("book/p2.png", 600, 400, Qt::green);
        tree.MakeImage("book/p3.png", 30, 20, Qt::blue);
        app = std::make_unique<CfolvaneApp>();
        app->View()->SetDialogs(&dialogs);
        frame = app->Frame();
    }
    void TearDown() override {
        // The app goes before the base class tears down, while the settings set up for the test
        // are still in place.
        app.reset();
        SettingsFolderTest::TearDown();
    }
    Viewer& Core() { return app->View()->Core(); }
    void Trigger(int command) { frame->Action(command)->trigger(); }
    bool Checked(int command) { return frame->Action(command)->isChecked(); }

    TempTree tree;
    ScriptedDialogs dialogs;
    std::unique_ptr<CfolvaneApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, ToolbarHoldsTheThirtyThreeCommandsInOrder) {
    const QList<QAction*> buttons = frame->ToolBar()->actions();
    ASSERT_EQ(buttons.size(), 33);
    const int expected[33] = {32804, 32773, 32794, 32795, 32824, 32775, 32816, 32777, 32786,
                              32778, 32783, 32787, 32813, 32779, 32788, 32791, 32814, 32815,
                              32817, 32822, 32812, 32793, 32796, 32798, 32789, 32799, 32819,
                              32800, 32820, 32802, 32821, 32807, 32826};
    std::set<QByteArray> looks;
    for (int i = 0; i < 33; ++i) {
        const int command = buttons[i]->data().toInt();
        EXPECT_EQ(command, expected[i]) << i;
        EXPECT_EQ(buttons[i]->statusTip(), CommandText(command));
        EXPECT_FALSE(buttons[i]->statusTip().isEmpty());
        const QImage icon = buttons[i]->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(icon.isNull()) << command;
        // The QByteArray copies the pixel bytes, so the set does not depend on the image, which
        // ends with each pass. Two icons that render alike at 16 x 16 would fall together and
        // leave fewer than 33 entries.
        looks.insert(
            QByteArray(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes()));
    }
    EXPECT_EQ(looks.size(), 33u); // every icon its own
    EXPECT_EQ(buttons[0]->toolTip(), "Browse Folders");
    EXPECT_EQ(CommandText(32775),
              "Fit Image to User detemined Screen Width (Set value in \"Display Setting Window\")");
}

TEST_F(MainFrameTest, CheckMarksFollowTheirFlags) {
    app->InitInstance(tree.Path("book"));
    EXPECT_TRUE(Checked(32778));
    EXPECT_TRUE(Checked(32791)); // wheel mode 0
    // From here to 32778 the modes exclude one another: each trigger must check its own action and
    // clear the one before.
    Trigger(32775);
    EXPECT_TRUE(Checked(32775));
    EXPECT_FALSE(Checked(32778));
    Trigger(32777);
    EXPECT_FALSE(Checked(32775));
    EXPECT_TRUE(Checked(32777));
    Trigger(32816);
    EXPECT_TRUE(Checked(32816));
    EXPECT_FALSE(Checked(32777));
    Trigger(32786);
    EXPECT_TRUE(Checked(32786));
    EXPECT_FALSE(Checked(32816));
    Trigger(32778);
    EXPECT_TRUE(Checked(32778));
    EXPECT_FALSE(Checked(32786));
    // These two are independent of the modes and of each other: both can be on, and a second
    // trigger of 32787 clears it while TearAlways stays set.
    Trigger(32787);
    Trigger(32813);
    EXPECT_TRUE(Checked(32787) && Checked(32813));
    Trigger(32787);
    EXPECT_FALSE(Checked(32787));
    EXPECT_TRUE(Core().slots.TearAlways);
}

TEST(ToolTipText, CommandTextQuickTargetsAndTheCut) {
    std::array<QString, kQuickButtonCount> targets;
    EXPECT_EQ(ToolTipText(32804, targets), "Browse Folders");
    // 86 characters, cut at 79.
    EXPECT_EQ(ToolTipText(32787, targets),
              QString("Tear image mode: if image width is larger than predefined value, spilt the "
                      "image into two")
                  .left(79));
    const QString move = "Quick move image to the path that you just associated with this button";
    // The colon is added even when the target is still empty.
    EXPECT_EQ(ToolTipText(32799, targets), move + ":");
    targets[0] = "/srv";
    EXPECT_EQ(ToolTipText(32799, targets), move + ":/srv");
    targets[3] = "/home/reader/sorted/keep";
    // The cut counts the target too: 70 characters of text and the colon make 71, which leaves 8
    // of the 79 for the path, "/home/re".
    EXPECT_EQ(ToolTipText(32820, targets).size(), 79);
    EXPECT_TRUE(ToolTipText(32820, targets).endsWith(":/home/re"));
}

TEST_F(MainFrameTest, QuickButtonTooltipsShowTheirTargets) {
    // Index 1 belongs to 32819; 32799, at index 0, must keep its empty target.
    frame->SetQuickTargetText(1, "/b");
    EXPECT_EQ(frame->Action(32819)->toolTip(),
              "Quick move image to the path that you just associated with this button:/b");
    EXPECT_TRUE(frame->Action(32799)->toolTip().endsWith("button:"));
}

TEST_F(MainFrameTest, StatusPanesBeforeAndAfterAPaint) {
    EXPECT_EQ(frame->Pane(StatusPane::Sizes)->text(),
              ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .");
    EXPECT_EQ(frame->Pane(StatusPane::Page)->text(), "page number ");
    app->InitInstance(tree.Path("book/p2.png"));
    app->View()->resize(800, 600);
    app->View()->grab(); // one paint
    EXPECT_EQ(frame->Pane(StatusPane::Path)->text(), tree.Path("book/p2.png"));
    EXPECT_EQ(frame->IdleStatusText(), tree.Path("book/p2.png"));
    EXPECT_EQ(frame->Pane(StatusPane::Page)->text(), "2 / 3 ");
    // The first pair is the open page p2, the second the size of p3, the page after it.
    EXPECT_EQ(frame->Pane(StatusPane::Sizes)->text(), "\t\tW: 600, H: 400 -> W: 30, H: 20 ");
}

TEST_F(MainFrameTest, DroppedPathsOpenInTurnAndExecutablesAreRefused) {
    tree.MakeFile("tools/setup.exe");
    tree.MakeFile("tools/HELP.EXE.png");
    const QString upper = tree.MakeFile("book/notes.EXE");
    // The refused path comes first to show that it does not stop the rest. The folder's trailing
    // slash is gone from DocumentPath below.
    frame->OpenDroppedPaths(
        {tree.Path("tools/setup.exe"), tree.Path("book/p3.png"), upper, tree.Path("book") + "/"});
    EXPECT_EQ(dialogs.messages, QStringList{"wrong format"});
    // The ".EXE" path was handed on like any other; the folder, last, stays.
    EXPECT_TRUE(app->Recent().Paths().contains(upper));
    EXPECT_EQ(app->Doc().DocumentPath, tree.Path("book"));
    EXPECT_EQ(Core().images.CurrentPath(), tree.Path("book/p1.png"));
    // Neither file exists, so the ending alone decides. One message is added, 1 + 1 = 2: as with
    // ".EXE" above, the upper-case ending is not refused.
    frame->OpenDroppedPaths({tree.Path("x.chm"), tree.Path("x.CHM")});
    EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(MainFrameTest, FullScreenHidesTheStatusBarAndRestoresTheWindow) {
    app->InitInstance(tree.Path("book"));
    frame->setGeometry(50, 60, 700, 500);
    // Read back instead of repeating the numbers, as the window system may adjust what was asked
    // for.
    const QRect normal = frame->geometry();
    Trigger(32783);
    EXPECT_TRUE(frame->FullScreen());
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->ToolBar()->isVisible()); // only the status bar goes
    Trigger(32783);
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(frame->geometry(), normal);

    frame->statusBar()->hide();
    Trigger(32783);
    Trigger(32783);
    EXPECT_FALSE(frame->statusBar()->isVisible()); // hidden before, hidden after

    // Closing from full screen leaves it first, so the normal placement is saved.
    Trigger(32783);
    // The frame must survive close(), since its state is read afterwards.
    frame->close();
    EXPECT_FALSE(frame->FullScreen());
    EXPECT_EQ(frame->geometry(), normal);
}

TEST_F(MainFrameTest, FullScreenTakesTheStepAgainFromTheSettings) {
    WriteConfig("[displaysetting]\r\nsrcollstep=0.5\r\n");
    // The app from SetUp was built before this config was written, so a new one is needed to start
    // with it.
    app = std::make_unique<CfolvaneApp>();
    app->View()->SetDialogs(&dialogs);
    app->InitInstance(tree.Path("book"));
    app->View()->resize(400, 300);
    app->View()->grab();
    // A step of 0.5 is a share of the painted height: 0.5 * 300 = 150.
    EXPECT_EQ(app->View()->Core().settings.srcollstep, 150);
    app->Frame()->Action(32783)->trigger();
    EXPECT_EQ(app->View()->Core().settings.srcollstep, 150); // 0.5 of the last paint's height
    EXPECT_TRUE(app->View()->Core().slots.NeedsReload);
    app->Frame()->Action(32783)->trigger();
}

TEST_F(MainFrameTest, RecentFilesKeepTenAndClear) {
    // The run of i x's makes all twelve paths different, though only three page names are used.
    // With ten kept, the first two drop out and the newest, with 12 x's, leads.
    for (int i = 1; i <= 12; ++i)
        app->OpenDocumentFile(tree.Path(QString("book/p%1.png").arg(i % 3 + 1)) + QString(i, 'x'));
    ASSERT_EQ(app->Recent().Paths().size(), 10);
    EXPECT_TRUE(app->Recent().Paths().first().endsWith(QString(12, 'x')));
    // A fresh list shows what was stored, not what the app holds in memory.
    EXPECT_EQ(RecentFileList().Paths(), app->Recent().Paths()); // kept in the profile

    Trigger(kCmdClearRecent);
    EXPECT_TRUE(app->Recent().Paths().isEmpty());
    EXPECT_TRUE(RecentFileList().Paths().isEmpty());
}

TEST_F(MainFrameTest, NewOpensTheSamePathAgainFromItsTop) {
    app->InitInstance(tree.Path("book/p2.png"));
    Core().scrollOffset = -80;
    // Moves the reading on to p3 by hand, so that coming back to p2 shows that the opened path
    // counts, not the page reached.
    Core().images.currentIndex = 2;
    Trigger(kCmdFileNew);
    EXPECT_EQ(Core().images.CurrentPath(), tree.Path("book/p2.png"));
    EXPECT_EQ(Core().scrollOffset, 0);
}

TEST_F(MainFrameTest, OpenAndBrowseFoldersUseTheirDialogs) {
    app->InitInstance(tree.Path("book/p2.png"));
    Trigger(kCmdFileOpen); // cancelled
    EXPECT_EQ(dialogs.fileStarts, QStringList{tree.Path("book") + PathSeparator()});
    EXPECT_EQ(Core().images.currentIndex, 1);

    Core().scrollOffset = -30;
    // Until an answer is set, the scripted dialog acts as cancelled. 32773 then has to use the
    // same file dialog as kCmdFileOpen.
    dialogs.fileAnswer = tree.Path("book/p3.png");
    Trigger(32773);
    EXPECT_EQ(Core().images.currentIndex, 2);
    EXPECT_EQ(Core().images.anchorPath, tree.Path("book/p3.png"));
    EXPECT_EQ(Core().scrollOffset, 0);

    // The chosen folder has no image of its own, so the first page must come from its sub-folder
    // ch1.
    tree.MakeImage("other/ch1/q1.png");
    dialogs.folderAnswer = tree.Path("other");
    Trigger(32804);
    EXPECT_EQ(dialogs.folderStarts, QStringList{tree.Path("book")});
    EXPECT_EQ(Core().images.CurrentPath(), tree.Path("other/ch1/q1.png"));
}

TEST_F(MainFrameTest, PrintsWhatTheViewShows) {
    app->InitInstance(tree.Path("book"));
    app->View()->resize(400, 300);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tree.Path("out.pdf"));
    // The printer is still alive when the file is read, so PrintTo has to finish the document
    // before it returns.
    frame->PrintTo(printer);
    QFile pdf(tree.Path("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Image")); // the page went in as an image
}

} // namespace
