/*
 * Builds the main window around the view and turns menu, toolbar, drop and close events into calls
 * on the viewer core or on the two handlers given by the owner. Actions made by MakeAction are
 * kept by command number, so the toolbar, the View menu, the tooltips and the check marks work on
 * the same objects. A triggered action goes to RunCommand, which runs the shell's commands here,
 * passes other numbers to the core and then refreshes the check marks. The toolbar must be built
 * before the menus, and both before the saved state is restored.
 */
#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"
#include "app/CfolvaneView.h"
#include "app/RecentFileList.h"
#include "imagelist/FolderScan.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

// The icons are compiled into this static library; its users need not know.
static void InitIconResources() {
    // The macro declares an external function, so it has to be expanded outside a namespace.
    // Without the call the linker may drop the resources, and the ":/icons/" paths would find
    // nothing.
    Q_INIT_RESOURCE(folvane);
}

CMainFrame::CMainFrame(CfolvaneView* view, RecentFileList& recent, Handlers handlers)
    : view_(view), recent_(recent), handlers_(std::move(handlers)) {
    InitIconResources();
    setWindowTitle(QStringLiteral("folvane"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/folvane.svg")));
    setCentralWidget(view_);
    // From here the view can call back into the frame, but the status panes are null until
    // BuildStatusBar, so nothing in between may make the view report a status text.
    view_->SetFrame(this);
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    // Fills actions_, where BuildMenus looks up the View menu's entries, and creates the toolbar
    // whose toggle action that menu shows.
    BuildToolBar();
    BuildMenus();
    BuildStatusBar();
    // restoreState finds toolbars by object name, so the toolbar has to be named and added by now.
    RestoreState();
    UpdateCheckMarks();
}

// The number is stored in the action's data, where UpdateCheckMarks reads it, and captured for
// RunCommand. A second action for the same number would replace the first in actions_, and
// tooltips and check marks would no longer reach the first.
QAction* CMainFrame::MakeAction(int command, const QString& menuText, bool checkable) {
    auto* action = new QAction(menuText, this);
    action->setStatusTip(CommandText(command)); // fly-by help in pane 0
    action->setCheckable(checkable);
    action->setData(command);
    // Qt emits triggered for a user's choice but not for setChecked, so refreshing the check marks
    // runs no command.
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_.insert(command, action);
    return action;
}

void CMainFrame::BuildToolBar() {
    toolbar_ = new QToolBar(QStringLiteral("Standard"), this);
    toolbar_->setObjectName(QStringLiteral("Standard"));
    toolbar_->setMovable(true);
    toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolbar_->setIconSize(QSize(16, 16));
    for (const ToolbarCommand& button : ToolbarCommands()) {
        QAction* action =
            MakeAction(button.command, QString::fromUtf8(button.menuLabel), button.checkable);
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(button.icon))));
        // The targets are still empty here, so a quick button's tip gets no folder until
        // SetQuickTargetText supplies one.
        action->setToolTip(ToolTipText(button.command, quickTargets_));
        toolbar_->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newDoc = MakeAction(kCmdFileNew, QStringLiteral("&New"));
    newDoc->setShortcut(QKeySequence::New);
    file->addAction(newDoc);
    QAction* open = MakeAction(kCmdFileOpen, QStringLiteral("&Open..."));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(open);
    file->addSeparator();
    QAction* print = MakeAction(kCmdFilePrint, QStringLiteral("&Print..."));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addAction(print);
    file->addAction(MakeAction(kCmdFilePrintPreview, QStringLiteral("Print Pre&view")));
    file->addAction(MakeAction(kCmdFilePrintSetup, QStringLiteral("P&rint Setup...")));
    file->addSeparator();
    recentMenu_ = file->addMenu(QStringLiteral("Recent &Files"));
    file->addAction(MakeAction(kCmdClearRecent, QStringLiteral("&Clear Recent Open List")));
    file->addSeparator();
    file->addAction(MakeAction(kCmdAppExit, QStringLiteral("E&xit")));
    RebuildRecentMenu();

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    // Qt keeps this action in step with the toolbar's visibility. It is not in actions_, so
    // UpdateCheckMarks does not ask the view about it.
    QAction* toolbarToggle = toolbar_->toggleViewAction();
    toolbarToggle->setText(QStringLiteral("&Toolbar"));
    toolbarToggle->setStatusTip(CommandText(59392));
    viewMenu->addAction(toolbarToggle);
    auto* statusToggle = new QAction(QStringLiteral("&Status Bar"), this);
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    statusToggle->setStatusTip(CommandText(59393));
    connect(statusToggle, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    viewMenu->addAction(statusToggle);
    connect(viewMenu, &QMenu::aboutToShow, this, [this, statusToggle] {
        // ToggleFullScreen hides the status bar without touching this action, so the mark is read
        // anew when the menu opens. The toggled signal this may emit just sets the visibility the
        // bar already has.
        statusToggle->setChecked(statusBar()->isVisible());
        UpdateCheckMarks();
    });
    viewMenu->addSeparator();
    for (const ToolbarCommand& button : ToolbarCommands()) {
        viewMenu->addAction(actions_.value(button.command));
        // A separator after these six commands splits the 33 entries into groups of 5, 5, 3, 2, 8,
        // 2 and 8.
        if (button.command == 32824 || button.command == 32778 || button.command == 32813 ||
            button.command == 32788 || button.command == 32796 || button.command == 32789)
            viewMenu->addSeparator();
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(MakeAction(kCmdAppAbout, QStringLiteral("&About folvane...")));
}

void CMainFrame::BuildStatusBar() {
    pathPane_ = new QLabel(this);
    // With Ignored, a long path does not force the window wider; the label takes whatever width
    // the stretch leaves it.
    pathPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sizesPane_ = new QLabel(InitialSizesPaneText(), this);
    pagePane_ = new QLabel(InitialPagePaneText(), this);
    statusBar()->addWidget(pathPane_, 1);
    // Permanent widgets stay visible while a status tip covers the path pane.
    statusBar()->addPermanentWidget(sizesPane_);
    statusBar()->addPermanentWidget(pagePane_);
}

QLabel* CMainFrame::Pane(StatusPane pane) const {
    switch (pane) {
    case StatusPane::Path: return pathPane_;
    case StatusPane::Page: return pagePane_;
    case StatusPane::Sizes: return sizesPane_;
    }
    return nullptr;
}

void CMainFrame::SetStatusText(StatusPane pane, const QString& text) {
    // Pane 0 shows the path whenever no fly-by help is shown there.
    if (pane == StatusPane::Path) idleStatusText_ = text;
    Pane(pane)->setText(text);
}

void CMainFrame::SetQuickTargetText(int button, const QString& folder) {
    if (button < 0 || button >= kQuickButtonCount) return;
    // Stored before the tip is made, because ToolTipText reads the array. Button 2, for example,
    // fills index 2 and refreshes the tip of command 32800.
    quickTargets_[std::size_t(button)] = folder;
    const int command = kQuickCommands[button];
    actions_.value(command)->setToolTip(ToolTipText(command, quickTargets_));
}

void CMainFrame::UpdateCheckMarks() {
    for (QAction* action : std::as_const(actions_)) {
        if (action->isCheckable())
            action->setChecked(view_->Core().IsChecked(action->data().toInt()));
    }
}

void CMainFrame::RebuildRecentMenu() {
    recentMenu_->clear();
    int number = 1;
    for (const QString& path : recent_.Paths()) {
        // The path is put in last, so a "%1" inside it is not taken for a placeholder. The first
        // entry reads "&1 " and its path, with 1 as its mnemonic.
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
        connect(entry, &QAction::triggered, this, [this, path] { handlers_.openDocument(path); });
    }
    recentMenu_->setEnabled(!recent_.Paths().isEmpty());
}

void CMainFrame::RunCommand(int command) {
    switch (command) {
    case kCmdFileNew: handlers_.newDocument(); break;
    case kCmdFilePrint: Print(false); break;
    case kCmdFilePrintPreview: Print(true); break;
    case kCmdFilePrintSetup: {
        QPrinter printer(QPrinter::ScreenResolution);
        QPageSetupDialog(&printer, this).exec();
        break;
    }
    case kCmdAppAbout: CAboutDlg(this).exec(); break;
    // Goes through closeEvent, so leaving by the menu saves the window state too.
    case kCmdAppExit: close(); break;
    case kCmdClearRecent:
        recent_.Clear();
        RebuildRecentMenu();
        break;
    default: view_->Core().Run(command); break;
    }
    // Qt has already flipped a checkable action when its command runs. Reading the marks back
    // corrects it if the core did not change mode, and clears the marks of modes that were
    // switched off.
    UpdateCheckMarks();
}

void CMainFrame::PrintTo(QPrinter& printer) {
    // The painter ends when the function returns, which finishes the print job.
    QPainter painter(&printer);
    view_->Core().Paint(painter, view_->size());
}

void CMainFrame::Print(bool preview) {
    // Printed with the window's geometry, one screen pixel to one printer dot.
    QPrinter printer(QPrinter::ScreenResolution);
    // Shared by both branches: the preview calls it whenever it needs the page drawn, printing
    // calls it once after the dialog is accepted.
    auto paint = [this](QPrinter* target) { PrintTo(*target); };
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, paint);
        dialog.exec();
    } else {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) paint(&printer);
    }
}

void CMainFrame::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        statusBarWasVisible_ = statusBar()->isVisible();
        if (statusBarWasVisible_) statusBar()->hide();
        // Taken before showFullScreen. normalGeometry is the unmaximized rectangle, so a window
        // that was maximized comes back at its normal size.
        savedFrameRect_ = normalGeometry();
        showFullScreen();
    } else {
        if (statusBarWasVisible_) statusBar()->show();
        showNormal();
        // Applied after showNormal, since a geometry set while still in full screen would not
        // place the normal window.
        if (savedFrameRect_.isValid()) setGeometry(savedFrameRect_);
    }
}

void CMainFrame::OpenDroppedPaths(const QStringList& paths) {
    activateWindow();
    for (QString path : paths) {
        while (path.size() > 1 && path.endsWith(PathSeparator())) path.chop(1);
        // The extension is sought in the last component alone: "/books/v1.2/page" gives the name
        // "page" and no extension, although a folder has a dot. Without a separator lastIndexOf
        // gives -1, and the whole path is the name.
        const QString name = path.mid(path.lastIndexOf(PathSeparator()) + 1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        if (extension == QLatin1String(".exe") || extension == QLatin1String(".chm")) {
            view_->ShowMessage(QStringLiteral("wrong format"));
            // A refused path does not stop the ones after it.
            continue;
        }
        handlers_.openDocument(path);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Dragging is accepted for URLs of whatever kind, so remote ones are dropped here. If none
        // is local, the window is just activated.
        if (url.isLocalFile()) paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    event->acceptProposedAction();
    OpenDroppedPaths(paths);
}

void CMainFrame::RestoreState() {
    QSettings settings;
    // Fails on the empty array of a first start, which is when the default size applies.
    if (!restoreGeometry(settings.value(QStringLiteral("MainFrame/geometry")).toByteArray()))
        resize(1024, 768);
    restoreState(settings.value(QStringLiteral("MainFrame/state")).toByteArray());
}

void CMainFrame::SaveState() {
    QSettings settings;
    settings.setValue(QStringLiteral("MainFrame/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("MainFrame/state"), saveState());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The normal placement is what is saved, whatever the mode at closing.
    if (fullScreen_) ToggleFullScreen();
    SaveState();
    event->accept();
}
