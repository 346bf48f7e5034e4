#include "ui/CMainFrame.h"

#include "ui/CMsgBox.h"
#include "ui/CfolvaneApp.h"
#include "ui/CfolvaneView.h"
#include "ui/PathPane.h"
#include "ui/Translations.h"

#include "support/ArchiveMaker.h"
#include "support/FakeDialogs.h"
#include "support/Mnemonic.h"
#include "support/SettingsFolder.h"
#include "support/TempTree.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QWheelEvent>

#include <functional>

#include <set>

namespace {

class MainFrameTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        QSettings().clear();
        tree.MakeImage("book/p1.png", 300, 200, Qt::red);
        tree.MakeImage("book/p2.png", 600, 400, Qt::green);
        tree.MakeImage("book/p3.png", 30, 20, Qt::blue);
        app = std::make_unique<CfolvaneApp>();
        app->SetDialogs(dialogs);
        frame = app->Frame();
    }
    void TearDown() override {
        app.reset();
        SettingsFolderTest::TearDown();
    }
    Viewer& Core() { return app->View()->Core(); }
    // Paints once the page asked for is on screen, as it arrives from the pool.
    void Shown() {
        Core().SettleReading();
        app->View()->grab();
    }
    void Trigger(Cmd command) { frame->Action(command)->trigger(); }
    bool Checked(Cmd command) { return frame->Action(command)->isChecked(); }

    TempTree tree;
    FakeDialogs dialogs;
    std::unique_ptr<CfolvaneApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameTest, ToolbarHoldsTheThirtyThreeCommandsInOrder) {
    // Until this signal the bar holds a single button, so the count below would fail without it.
    Q_EMIT app->View()->FirstFramePainted();
    const QList<QAction*> buttons = frame->ToolBar()->actions();
    ASSERT_EQ(buttons.size(), 33);
    const Cmd expected[33] = {
        Cmd::BrowseFolders,     Cmd::BrowseFiles,      Cmd::PreviousFolder, Cmd::NextFolder,
        Cmd::ShowInFileManager, Cmd::FitUserWidth,     Cmd::FitWholeWidth,  Cmd::FitHeight,
        Cmd::FitScreen,         Cmd::ActualSize,       Cmd::FullScreen,     Cmd::TearIfWider,
        Cmd::TearAlways,        Cmd::DisplaySettings,  Cmd::KeySettings,    Cmd::WheelStep,
        Cmd::WheelScreen,       Cmd::WheelWithinImage, Cmd::WheelImage,     Cmd::SmoothScroll,
        Cmd::ClickToTop,        Cmd::SliderPage,       Cmd::SliderStep,     Cmd::LoopInFolder,
        Cmd::PathSettings,      Cmd::MoveImageA,       Cmd::MoveImageB,     Cmd::CopyImageA,
        Cmd::CopyImageB,        Cmd::MoveFolderA,      Cmd::MoveFolderB,    Cmd::Bookmarks,
        Cmd::SingleImage};
    // Collects the raw pixels of each 16 x 16 icon. A set drops duplicates, so two commands
    // sharing a picture would leave fewer than 33 entries.
    std::set<QByteArray> looks;
    for (int i = 0; i < 33; ++i) {
        const Cmd command = expected[i];
        EXPECT_EQ(buttons[i], frame->Action(command)) << i;
        EXPECT_EQ(buttons[i]->statusTip(), CommandText(command));
        EXPECT_FALSE(buttons[i]->statusTip().isEmpty());
        const QImage icon = buttons[i]->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(icon.isNull()) << int(command);
        looks.insert(
            QByteArray(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes()));
    }
    EXPECT_EQ(looks.size(), 33u); // every icon its own
    EXPECT_EQ(buttons[0]->toolTip(), "Browse Folders");
    EXPECT_EQ(CommandText(Cmd::FitUserWidth),
              "Fit Image to User detemined Screen Width (Set value in \"Display Setting Window\")");
}

TEST_F(MainFrameTest, CheckMarksFollowTheirFlags) {
    app->InitInstance(tree.Path("book"));
    EXPECT_TRUE(Checked(Cmd::ActualSize));
    EXPECT_TRUE(Checked(Cmd::WheelStep)); // wheel mode 0
    Trigger(Cmd::FitUserWidth);
    EXPECT_TRUE(Checked(Cmd::FitUserWidth));
    EXPECT_FALSE(Checked(Cmd::ActualSize));
    Trigger(Cmd::FitHeight);
    EXPECT_FALSE(Checked(Cmd::FitUserWidth));
    EXPECT_TRUE(Checked(Cmd::FitHeight));
    Trigger(Cmd::FitWholeWidth);
    EXPECT_TRUE(Checked(Cmd::FitWholeWidth));
    EXPECT_FALSE(Checked(Cmd::FitHeight));
    Trigger(Cmd::FitScreen);
    EXPECT_TRUE(Checked(Cmd::FitScreen));
    EXPECT_FALSE(Checked(Cmd::FitWholeWidth));
    Trigger(Cmd::ActualSize);
    EXPECT_TRUE(Checked(Cmd::ActualSize));
    EXPECT_FALSE(Checked(Cmd::FitScreen));
    Trigger(Cmd::TearIfWider);
    Trigger(Cmd::TearAlways);
    EXPECT_TRUE(Checked(Cmd::TearIfWider) && Checked(Cmd::TearAlways));
    Trigger(Cmd::TearIfWider);
    EXPECT_FALSE(Checked(Cmd::TearIfWider));
    EXPECT_TRUE(Core().IsChecked(Cmd::TearAlways));
}

TEST(ToolTipText, CommandTextQuickTargetsAndTheCut) {
    std::array<QString, kQuickButtonCount> targets;
    EXPECT_EQ(ToolTipText(Cmd::BrowseFolders, targets), "Browse Folders");
    // 86 characters, cut at 79.
    EXPECT_EQ(ToolTipText(Cmd::TearIfWider, targets),
              QString("Tear image mode: if image width is larger than predefined value, spilt the "
                      "image into two")
                  .left(79));
    // A quick button: ":" and its folder, up to 78 characters of it.
    EXPECT_EQ(ToolTipText(Cmd::MoveImageA, targets), ":");
    // The array index is the quick button's number: 0 is MoveImageA and 3 is CopyImageB. An empty
    // entry leaves only the colon.
    targets[0] = "/srv";
    EXPECT_EQ(ToolTipText(Cmd::MoveImageA, targets), ":/srv");
    // 20 + 70 = 90 characters, of which 78 are kept; with the colon the tooltip is 79 long, the
    // same limit as for the command texts.
    const QString deep = "/home/reader/sorted/" + QString(70, 'k');
    targets[3] = deep;
    EXPECT_EQ(ToolTipText(Cmd::CopyImageB, targets), ":" + deep.left(78));
}

TEST_F(MainFrameTest, QuickButtonTooltipsShowTheirTargets) {
    frame->SetQuickTargetText(1, "/b");
    EXPECT_EQ(frame->Action(Cmd::MoveImageB)->toolTip(), ":/b");
    EXPECT_EQ(frame->Action(Cmd::MoveImageA)->toolTip(), ":");
    // The status bar's fly-by help stays the command's text.
    EXPECT_EQ(frame->Action(Cmd::MoveImageB)->statusTip(),
              "Quick move image to the path that you just associated with this button");
}

TEST_F(MainFrameTest, StatusPanesBeforeAndAfterAPaint) {
    EXPECT_EQ(frame->Pane(StatusPane::Sizes)->text(),
              ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .");
    EXPECT_EQ(frame->Pane(StatusPane::Page)->text(), "page number ");
    app->InitInstance(tree.Path("book/p2.png"));
    app->View()->resize(800, 600);
    Shown(); // the paint of the page arrived
    EXPECT_EQ(frame->Pane(StatusPane::Path)->text(), tree.Path("book/p2.png"));
    EXPECT_EQ(frame->IdleStatusText(), tree.Path("book/p2.png"));
    EXPECT_EQ(frame->Pane(StatusPane::Page)->text(), "2 / 3 ");
    EXPECT_EQ(frame->Pane(StatusPane::Sizes)->text(), "\t\tW: 600, H: 400 -> W: 30, H: 20 ");
}

TEST_F(MainFrameTest, DroppedPathsOpenInTurnAndExecutablesAreRefused) {
    tree.MakeFile("tools/setup.exe");
    tree.MakeFile("tools/HELP.EXE.png");
    const QString upper = tree.MakeFile("book/notes.EXE");
    frame->OpenDroppedPaths(
        {tree.Path("tools/setup.exe"), tree.Path("book/p3.png"), upper, tree.Path("book") + "/"});
    EXPECT_EQ(dialogs.messages, QStringList{"wrong format"});
    // The ".EXE" path was handed on like any other; the folder, last, stays.
    EXPECT_TRUE(app->Recent().Paths().contains(upper));
    EXPECT_EQ(app->Doc().DocumentPath, tree.Path("book"));
    EXPECT_EQ(Core().State().page, tree.Path("book/p1.png"));
    frame->OpenDroppedPaths({tree.Path("x.chm"), tree.Path("x.CHM")});
    EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(MainFrameTest, FullScreenHidesTheStatusBarAndRestoresTheWindow) {
    app->InitInstance(tree.Path("book"));
    frame->setGeometry(50, 60, 700, 500);
    const QRect normal = frame->geometry();
    Trigger(Cmd::FullScreen);
    EXPECT_TRUE(frame->FullScreen());
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->ToolBar()->isVisible()); // only the status bar goes
    Trigger(Cmd::FullScreen);
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(frame->geometry(), normal);

    // Full screen must remember whether the bar was visible, not simply show it again on leaving.
    frame->statusBar()->hide();
    Trigger(Cmd::FullScreen);
    Trigger(Cmd::FullScreen);
    EXPECT_FALSE(frame->statusBar()->isVisible()); // hidden before, hidden after

    // Closing from full screen leaves it first, so the normal placement is saved.
    Trigger(Cmd::FullScreen);
    frame->close();
    EXPECT_FALSE(frame->FullScreen());
    EXPECT_EQ(frame->geometry(), normal);
}

TEST_F(MainFrameTest, FullScreenTakesTheStepAgainFromTheSettings) {
    WriteConfig("[displaysetting]\r\nsrcollstep=0.5\r\n");
    app = std::make_unique<CfolvaneApp>();
    app->SetDialogs(dialogs);
    app->InitInstance(tree.Path("book"));
    Shown();
    const int half = app->View()->height() / 2;
    EXPECT_EQ(app->View()->Core().Input().step, half);
    const int decodes = app->View()->Core().State().decodes;
    app->Frame()->Action(Cmd::FullScreen)->trigger();
    EXPECT_EQ(app->View()->Core().Input().step, half); // 0.5 of the last paint's height
    Shown();
    EXPECT_GT(app->View()->Core().State().decodes, decodes); // every slot anew
    app->Frame()->Action(Cmd::FullScreen)->trigger();
}

TEST_F(MainFrameTest, RecentFilesKeepTenAndClear) {
    for (int i = 1; i <= 12; ++i)
        app->OpenDocumentFile(tree.Path(QString("book/p%1.png").arg(i % 3 + 1)) + QString(i, 'x'));
    ASSERT_EQ(app->Recent().Paths().size(), 10);
    EXPECT_TRUE(app->Recent().Paths().first().endsWith(QString(12, 'x')));
    EXPECT_EQ(RecentFileList().Paths(), app->Recent().Paths()); // kept in the profile

    // Numbered 1 to 9, then 1&0, each name as it is: an & of a name is
    // shown, never taken for a mnemonic.
    app->OpenDocumentFile(tree.Path("book/Tom & Jerry.png"));
    QMenu* recent = nullptr;
    for (QAction* item : frame->menuBar()->actions())
        for (QAction* sub : item->menu() ? item->menu()->actions() : QList<QAction*>())
            if (sub->menu() && sub->text() == "Recen&t Files") recent = sub->menu();
    ASSERT_NE(recent, nullptr);
    const QList<QAction*> items = recent->actions();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0]->text(), "&1 " + tree.Path("book/Tom && Jerry.png"));
    EXPECT_TRUE(items[1]->text().startsWith("&2 ")) << items[1]->text().toStdString();
    EXPECT_TRUE(items[9]->text().startsWith("1&0 ")) << items[9]->text().toStdString();

    Trigger(Cmd::ClearRecent);
    EXPECT_TRUE(app->Recent().Paths().isEmpty());
    EXPECT_TRUE(RecentFileList().Paths().isEmpty());
}

TEST_F(MainFrameTest, EveryOpeningIsARecentFile) {
    tree.MakeImage("other/q.png");
    app->InitInstance(tree.Path("book"));
    dialogs.folderAnswer = tree.Path("other");
    Trigger(Cmd::BrowseFolders);
    dialogs.fileAnswer = tree.Path("book/p3.png");
    Trigger(Cmd::FileOpen);
    frame->OpenDroppedPaths({tree.Path("book/p2.png")});
    // The newest comes first, and each entry is the path as it was opened: a folder stays a folder
    // and is not replaced by the page it led to.
    EXPECT_EQ(app->Recent().Paths(), QStringList({tree.Path("book/p2.png"), tree.Path("book/p3.png"),
                                                  tree.Path("other"), tree.Path("book")}));
}

TEST_F(MainFrameTest, PaneZeroShowsThePathAgainAfterFlyByHelp) {
    app->InitInstance(tree.Path("book/p2.png"));
    // The window has to be shown, since isVisible() further down is false for a child of a hidden
    // window.
    frame->show();
    app->View()->grab();
    QStatusTipEvent enter(CommandText(Cmd::NextFolder));
    QApplication::sendEvent(frame, &enter);
    EXPECT_EQ(frame->statusBar()->currentMessage(), CommandText(Cmd::NextFolder));
    // While the help text is up it covers the path pane, so the new path has to be set underneath
    // and appear once the help goes.
    Core().Press(KeyAction::NextImage); // the page changes under the help
    app->View()->grab();
    // An empty tip is what Qt sends when the pointer leaves an item; it clears the message.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame, &leave);
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(frame->Pane(StatusPane::Path)->isVisible());
    EXPECT_EQ(frame->Pane(StatusPane::Path)->text(), tree.Path("book/p3.png"));
}

TEST_F(MainFrameTest, TheStartUpPathIsKeptInTheProfileAfterTheFirstPage) {
    const QString path = tree.Path("book/p2.png");
    app->InitInstance(path);
    EXPECT_EQ(app->Recent().Paths().value(0), path);       // in the menu at once
    // Nothing has been painted yet, so the entry exists only in the running application's list.
    // Destroying the application has to write it even if no frame ever came.
    EXPECT_FALSE(RecentFileList().Paths().contains(path)); // written later
    app.reset();                                           // at the latest on the way out
    EXPECT_EQ(RecentFileList().Paths().value(0), path);
}

TEST_F(MainFrameTest, TheWindowIconAndMostButtonsComeAfterTheFirstFrame) {
    // The application icon is global and may have been set by an earlier test, so it is cleared
    // for the check below to mean anything.
    QApplication::setWindowIcon(QIcon());
    app->InitInstance(tree.Path("book/p2.png"));
    // Not on the way to the first frame.
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    EXPECT_TRUE(frame->windowIcon().isNull());
    QToolBar* toolbar = frame->ToolBar();
    // One blank button stands in for the rest and gives the bar its final height from the start.
    ASSERT_EQ(toolbar->actions().size(), 1);
    QAction* first = toolbar->actions().front();
    // Counts the pixels that are not fully transparent: 0 means a blank icon, and more than 0
    // means a picture has been drawn.
    const auto opaquePixels = [](const QIcon& icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    EXPECT_EQ(opaquePixels(first->icon()), 0); // blank, of the final size
    const QSize before = toolbar->sizeHint();
    // What the view says once its first frame is painted (painting the
    // whole window here would run Qt's own raster threads).
    Q_EMIT app->View()->FirstFramePainted();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_EQ(toolbar->actions().size(), 33);
    // The same action stays in front and only gains its picture; it is not swapped for a new one.
    EXPECT_EQ(toolbar->actions().front(), first);
    EXPECT_GT(opaquePixels(first->icon()), 0);
    // The bar keeps its height: the page below does not move.
    EXPECT_EQ(toolbar->sizeHint().height(), before.height());
    EXPECT_GT(toolbar->sizeHint().width(), before.width());
    // The signal has already filled the bar, so this second call must add nothing.
    frame->CompleteToolBar(); // once only
    EXPECT_EQ(toolbar->actions().size(), 33);
}

TEST_F(MainFrameTest, NewOpensTheSamePathAgainFromItsTop) {
    app->InitInstance(tree.Path("book/p2.png"));
    Core().ShowImageAt(2, -80);
    Trigger(Cmd::FileNew);
    EXPECT_EQ(Core().State().page, tree.Path("book/p2.png"));
    EXPECT_EQ(Core().State().offset, 0);
}

TEST_F(MainFrameTest, OpenAndBrowseFoldersUseTheirDialogs) {
    app->InitInstance(tree.Path("book/p2.png"));
    Trigger(Cmd::FileOpen); // cancelled
    EXPECT_EQ(dialogs.fileStarts, QStringList{tree.Path("book") + PathSeparator()});
    EXPECT_EQ(Core().State().index, 1);

    Core().ShowImageAt(1, -30);
    dialogs.fileAnswer = tree.Path("book/p3.png");
    Trigger(Cmd::BrowseFiles);
    EXPECT_EQ(Core().State().index, 2);
    EXPECT_EQ(Core().State().anchor, tree.Path("book/p3.png"));
    EXPECT_EQ(Core().State().offset, 0);

    tree.MakeImage("other/ch1/q1.png");
    dialogs.folderAnswer = tree.Path("other");
    Trigger(Cmd::BrowseFolders);
    EXPECT_EQ(dialogs.folderStarts, QStringList{tree.Path("book")});
    EXPECT_EQ(Core().State().page, tree.Path("other/ch1/q1.png"));
}

TEST_F(MainFrameTest, PrintsWhatTheViewShows) {
    app->InitInstance(tree.Path("book"));
    app->View()->resize(400, 300);
    // Printing into a PDF file needs no printer on the machine, and the result can be read back as
    // bytes.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tree.Path("out.pdf"));
    frame->PrintTo(printer);
    QFile pdf(tree.Path("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Image")); // the page went in as an image
}

} // namespace

namespace {

TEST_F(MainFrameTest, KeysReachTheViewWhateverHasTheFocus) {
    app->InitInstance(tree.Path("book"));
    Q_EMIT app->View()->FirstFramePainted();
    QWidget* button = frame->ToolBar()->widgetForAction(frame->Action(Cmd::FitHeight));
    ASSERT_NE(button, nullptr);
    auto press = [](QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &event);
    };
    press(button, Qt::Key_Right); // NextImage, though a toolbar button has the focus
    EXPECT_EQ(Core().State().index, 1);
    press(button, Qt::Key_End);
    EXPECT_EQ(Core().State().index, 2);
    press(app->View(), Qt::Key_Left);
    EXPECT_EQ(Core().State().index, 1);
    press(button, Qt::Key_Right, Qt::AltModifier); // the menu bar's, not the view's
    EXPECT_EQ(Core().State().index, 1);
    // Tab is a key like any other: bound to NextImage it steps, and the
    // focus stays where it was.
    WriteConfig("[keysetting]\r\nid=9\r\n");
    app = std::make_unique<CfolvaneApp>();
    app->SetDialogs(dialogs);
    app->InitInstance(tree.Path("book"));
    app->View()->setFocus();
    // The book opens where the first window left it.
    const int opened = app->View()->Core().State().index;
    press(app->Frame()->ToolBar(), Qt::Key_Tab);
    EXPECT_EQ(app->View()->Core().State().index, opened + 1);
}

TEST_F(MainFrameTest, QuickPressesActWhileANoticeShows) {
    app->InitInstance(tree.Path("book"));
    frame->show();
    // The "Moved." notice of a first press; the next presses reach the view
    // even when the notice has the keyboard.
    QPointer<QMessageBox> notice = CMsgBox(app->View()).Show("Moved.", "Action Done", 5000);
    ASSERT_TRUE(notice);
    for (int expected : {1, 2}) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(notice, &event);
        EXPECT_EQ(Core().State().index, expected);
    }
    notice->close();
}

TEST_F(MainFrameTest, TheEditMenuUndoesAndItsKeysAreNotTheBoundOnes) {
    app->InitInstance(tree.Path("book"));
    const QString keep = tree.MakeDir("keep");
    PathRecord paths;
    paths.targets.copyFileA = keep; // bound to Z
    dialogs.pathsAnswer = paths;
    Trigger(Cmd::PathSettings);
    QAction* undo = frame->Action(Cmd::EditUndo);
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(frame->Action(Cmd::EditRedo)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Ctrl+Z and Ctrl+Shift+Z reaching the view are not Z.
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Z, mods);
        QApplication::sendEvent(app->View(), &event);
    }
    EXPECT_FALSE(QFile::exists(tree.Path("keep/p1.png")));
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    QApplication::sendEvent(app->View(), &z);
    EXPECT_TRUE(QFile::exists(tree.Path("keep/p1.png")));

    QMenu* edit = nullptr;
    for (QAction* item : frame->menuBar()->actions()) {
        if (item->menu() && item->menu()->actions().contains(undo)) edit = item->menu();
    }
    ASSERT_NE(edit, nullptr);
    Q_EMIT edit->aboutToShow();
    EXPECT_EQ(undo->text(), "&Undo Copy p1.png to keep");
    EXPECT_FALSE(frame->Action(Cmd::EditRedo)->isEnabled()); // nothing to redo
    Q_EMIT edit->aboutToHide();
    EXPECT_TRUE(frame->Action(Cmd::EditRedo)->isEnabled()); // its key stays live
    undo->trigger();
    EXPECT_FALSE(QFile::exists(tree.Path("keep/p1.png")));
}

// Go > Recently Read lists the books read last with their page; choosing
// one opens it where it was left.
TEST_F(MainFrameTest, RecentlyReadOpensABookWhereItWasLeft) {
    tree.MakeImage("other/p1.png", 30, 20, Qt::blue);
    // Each page is read once it is on screen.
    app->InitInstance(tree.Path("book"));
    Shown();
    Core().ShowImageAt(1, 0);
    Shown();
    app->OpenDocumentFile(tree.Path("other"));
    Shown();
    QMenu* read = nullptr;
    for (QAction* item : frame->menuBar()->actions()) {
        if (!item->menu()) continue;
        for (QAction* sub : item->menu()->actions())
            if (sub->menu() && sub->text() == "Recently &Read") read = sub->menu();
    }
    ASSERT_NE(read, nullptr);
    Q_EMIT read->aboutToShow();
    const QList<QAction*> books = read->actions();
    ASSERT_EQ(books.size(), 2);
    EXPECT_TRUE(books[1]->text().startsWith("&2 book — page 2 of 3 — ")) << books[1]->text().toStdString();
    books[1]->trigger();
    EXPECT_EQ(Core().State().page, tree.Path("book/p2.png"));
}

TEST_F(MainFrameTest, TheWheelAndTheTimerDriveTheView) {
    WriteConfig("[displaysetting]\r\nsrcollstep=40\r\ntimer=400\r\n");
    app = std::make_unique<CfolvaneApp>();
    app->SetDialogs(dialogs);
    app->InitInstance(tree.Path("book"));
    frame = app->Frame();
    CfolvaneView* view = app->View();
    view->resize(700, 100);
    view->grab();
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(Core().State().offset, -40);

    Trigger(Cmd::SliderStep);
    EXPECT_TRUE(view->SliderTimerRunning());
    EXPECT_TRUE(Checked(Cmd::SliderStep));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &click);
    EXPECT_FALSE(view->SliderTimerRunning());
}

} // namespace

namespace {

// The title names the folder shown, whatever brought it: an opening, a
// folder step; an opening that finds nothing leaves it.
// A narrow window shows the path shortened in its middle: the page name at
// its end stays; the notes after it give way first.
TEST(PathPaneTest, ThePageNameStaysVisible) {
    const QFontMetrics metrics(QApplication::font());
    const QString path = "/home/reader/Comics/A very long series name/Volume 12/Chapter 104/page 017.png";
    const QString note = "  [2 pages need a password and are passed over]";
    // The widths are measured with the font in use, so the rows hold for any font. The fourth
    // leaves room for the path and the first part of the note, so the note is cut but still begins
    // with "  [2"; the fifth has half the path's width, so the note goes and the path itself is
    // shortened.
    const struct {
        QString text;
        int width;
        bool whole, notesKept;
    } rows[] = {{path, metrics.horizontalAdvance(path) + 4, true, false},
                {path, metrics.horizontalAdvance("M") * 12, false, false},
                {path + note, metrics.horizontalAdvance(path + note), true, true},
                {path + note, metrics.horizontalAdvance(path + "  [2 pages"), false, true},
                {path + note, metrics.horizontalAdvance(path) / 2, false, false}};
    for (const auto& row : rows) {
        const QString shown = FitPathText(row.text, metrics, row.width);
        EXPECT_LE(metrics.horizontalAdvance(shown), row.width) << shown.toStdString();
        EXPECT_EQ(shown == row.text, row.whole) << shown.toStdString();
        EXPECT_TRUE(shown.contains("17.png")) << shown.toStdString();
        // Together with the check on "17.png", this proves that the cut falls between the start of
        // the path and the page name.
        EXPECT_TRUE(shown.startsWith("/ho")) << shown.toStdString();
        EXPECT_EQ(shown.contains("  [2"), row.notesKept) << shown.toStdString();
    }
}

TEST_F(MainFrameTest, TheTitleNamesTheFolderShown) {
    EXPECT_EQ(frame->windowTitle(), "Untitled - folvane");
    app->InitInstance(tree.Path("book/p2.png"));
    EXPECT_EQ(frame->windowTitle(), "book - folvane");
    tree.MakeImage("book2/p1.png");
    Core().Run(Cmd::NextFolder);
    EXPECT_EQ(frame->windowTitle(), "book2 - folvane");
    // An empty folder gives no page to show, so the title must keep the folder still on screen.
    tree.MakeDir("nothing");
    app->OpenDocumentFile(tree.Path("nothing") + PathSeparator());
    EXPECT_EQ(frame->windowTitle(), "book2 - folvane");
    app->OpenDocumentFile(tree.Path("book") + PathSeparator());
    EXPECT_EQ(frame->windowTitle(), "book - folvane");
    // A chapter inside a book, with its book.
    const QByteArray png = EncodedImage(8, 8, Qt::red);
    // The archive has a page at its root and one in ch1. It is treated as a folder with a
    // subfolder: opening it shows the root, and NextFolder then enters ch1.
    ASSERT_TRUE(MakeArchive(tree.Path("v01.cbz"), ArchiveKind::ZipStored, {{"ch1/p1.png", png}, {"p2.png", png}}));
    app->OpenDocumentFile(tree.Path("v01.cbz"));
    EXPECT_EQ(frame->windowTitle(), "v01.cbz - folvane");
    Core().Run(Cmd::NextFolder);
    EXPECT_EQ(frame->windowTitle(), "v01.cbz/ch1 - folvane");
}

// A name with a line break in it is read by its bytes and shown on one line,
// in the status bar and in the title alike.
TEST_F(MainFrameTest, ALineBreakInANameKeepsTheStatusBarOneLineTall) {
    app->InitInstance(tree.Path("book/p2.png"));
    app->View()->resize(800, 600);
    tree.MakeImage("two\nlines/p\r1.png", 300, 200, Qt::red);
    app->OpenDocumentFile(tree.Path("two\nlines/p\r1.png"));
    Shown();
    EXPECT_EQ(Core().State().page, tree.Path("two\nlines/p\r1.png"));
    EXPECT_TRUE(frame->Pane(StatusPane::Sizes)->text().contains("W: 300, H: 200 ->")) // it was read
        << qPrintable(frame->Pane(StatusPane::Sizes)->text());
    EXPECT_EQ(frame->Pane(StatusPane::Path)->text(),
              tree.Path(QString::fromUtf8("two\u240Alines/p\u240D1.png")));
    // One line tall, as the page pane beside it.
    EXPECT_EQ(frame->Pane(StatusPane::Path)->sizeHint().height(),
              frame->Pane(StatusPane::Page)->sizeHint().height());
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("two\u240Alines - folvane"));
}

TEST_F(MainFrameTest, FullScreenFromMaximisedComesBackMaximised) {
    app->InitInstance(tree.Path("book"));
    frame->showMaximized();
    ASSERT_TRUE(frame->isMaximized());
    // The first trigger enters full screen and the second leaves it, which must bring back the
    // maximised state and not the normal size.
    Trigger(Cmd::FullScreen);
    Trigger(Cmd::FullScreen);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_FALSE(frame->isFullScreen());
}

} // namespace

// The toolbar's icons are drawn in the palette's text colour: light
// outlines on a dark theme, set as a palette or by a style sheet, dark ones
// on a light theme; their accents keep their colour.
TEST_F(MainFrameTest, ToolbarIconsTakeTheInkOfThePalette) {
    Q_EMIT app->View()->FirstFramePainted();
    // The mean lightness of the icon's grey (unsaturated) opaque pixels.
    auto inkLightness = [&] {
        QApplication::processEvents(); // drawn anew once the palette has settled
        const QImage icon = frame->Action(Cmd::FitScreen)->icon().pixmap(48, 48).toImage();
        int sum = 0, count = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                if (c.alpha() < 200 || c.hsvSaturation() > 60) continue;
                sum += c.lightness();
                ++count;
            }
        return count > 20 ? sum / count : -1;
    };
    QPalette light = frame->palette();
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, QColor(20, 20, 20));
    frame->setPalette(light);
    const int onLight = inkLightness();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    frame->setPalette(dark);
    const int onDark = inkLightness();
    EXPECT_GE(onLight, 0);
    EXPECT_LT(onLight, 80);
    EXPECT_GT(onDark, 180);
    frame->setPalette(QPalette());
    frame->setStyleSheet("QMainWindow { background: #202020; color: #f0f0f0; }");
    EXPECT_GT(inkLightness(), 180);
}

// Every menu and every item of each menu (submenus too) has a mnemonic of
// its own within its menu, in English and in each translation, and every
// item whose command has a key shows it: the menu's own shortcut, or the
// bound key after a tab.
TEST_F(MainFrameTest, EveryMenuItemHasItsOwnMnemonicAndShowsItsKey) {
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& where) {
        Q_EMIT menu->aboutToShow();
        QSet<QChar> taken;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            const QString name = where + " > " + item->text();
            const QChar letter = Mnemonic(item->text());
            EXPECT_FALSE(letter.isNull()) << qPrintable(name) << " has no mnemonic";
            EXPECT_FALSE(taken.contains(letter)) << qPrintable(name) << " repeats " << qPrintable(QString(letter));
            taken.insert(letter);
            if (item->menu()) walk(item->menu(), name);
        }
        Q_EMIT menu->aboutToHide();
    };
    for (const char* language : {"de", "ja", "en"}) {
        SCOPED_TRACE(language);
        std::vector<std::unique_ptr<QTranslator>> installed;
        for (QTranslator* t : InstallTranslations(*QCoreApplication::instance(), language)) installed.emplace_back(t);
        app = std::make_unique<CfolvaneApp>();
        app->SetDialogs(dialogs);
        frame = app->Frame();
        app->InitInstance(tree.Path("book"));
        const QString file = frame->menuBar()->actions().value(0)->text();
        EXPECT_EQ(file, language == std::string("de") ? "&Datei" : language == std::string("ja") ? "ファイル(&F)" : "&File");
        QSet<QChar> titles;
        for (QAction* top : frame->menuBar()->actions()) {
            const QChar letter = Mnemonic(top->text());
            EXPECT_FALSE(letter.isNull() || titles.contains(letter)) << qPrintable(top->text());
            titles.insert(letter);
            walk(top->menu(), top->text());
        }
    }
    // The keys: full screen (bound), the next page (bound), the overview (its own).
    for (Cmd command : {Cmd::FullScreen, Cmd::NextPage, Cmd::PageOverview, Cmd::FileOpen}) {
        const QAction* action = frame->Action(command);
        EXPECT_TRUE(action->text().contains('\t') || !action->shortcut().isEmpty()) << qPrintable(action->text());
    }
}

// The Go menu holds the reading moves with the keys that make them, the
// bound ones as they stand; Ctrl+Page Down and Up step folders.
TEST_F(MainFrameTest, TheGoMenuShowsItsKeysAndCtrlPageKeysStepFolders) {
    tree.MakeImage("book2/p1.png", 30, 20, Qt::blue);
    WriteConfig("[keysetting]\r\nid=78\r\n"); // Next Image on N
    app = std::make_unique<CfolvaneApp>();
    app->SetDialogs(dialogs);
    frame = app->Frame();
    app->InitInstance(tree.Path("book"));
    QMenu* go = nullptr;
    for (QAction* item : frame->menuBar()->actions())
        if (item->text() == "&Go") go = item->menu();
    ASSERT_NE(go, nullptr);
    Q_EMIT go->aboutToShow();
    QStringList items;
    for (QAction* action : go->actions()) {
        if (action->isSeparator()) continue;
        items << action->text() + (action->shortcut().isEmpty() ? QString() : " [" + action->shortcut().toString() + "]");
    }
    EXPECT_EQ(items, QStringList({"&Next Page\tN", "&Previous Page\tLeft", "Next &Folder [Ctrl+PgDown]",
                                  "Pre&vious Folder [Ctrl+PgUp]", "F&irst Page\tHome", "&Last Page\tEnd",
                                  "&Go to Page... [Ctrl+G]", "Page &Overview [Ctrl+T]", "&Bookmarks...",
                                  "Recently &Read", "&Clear Reading History"}));
    EXPECT_TRUE(frame->Action(Cmd::FullScreen)->text().endsWith("\tDel"));

    // The menu's shortcuts run the folder steps and the overview (sent
    // through the shortcut system they need a shown, active window, which
    // scripts/goto-demo.sh drives in the real one).
    Trigger(Cmd::NextFolder);
    EXPECT_EQ(Core().State().page, tree.Path("book2/p1.png"));
    Trigger(Cmd::PreviousFolder);
    EXPECT_EQ(Core().State().page, tree.Path("book/p1.png"));
    Trigger(Cmd::PageOverview);
    EXPECT_EQ(dialogs.overviewCurrent, 0);
    EXPECT_EQ(dialogs.overviewPages.size(), 3);
}
