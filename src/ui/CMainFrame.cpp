#include "ui/CMainFrame.h"


#include "app/Process.h"
#include "app/RecentFileList.h"
#include "app/ViewHost.h"
#include "app/Viewer.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "input/VirtualKeys.h"
#include "ui/CAboutDlg.h"
#include "ui/PathPane.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

// The icons are compiled into this static library; its users need not know.
static void InitIconResources() {
    Q_INIT_RESOURCE(folvane);
}

namespace {

// The commands the frame runs itself; the others run in the viewer core.
struct FrameCommand {
    Cmd id;
    void (CMainFrame::*run)();
};

} // namespace

CMainFrame::CMainFrame(QWidget* view, Viewer& core, RecentFileList& recent, Handlers handlers)
    : view_(view), core_(core), recent_(recent), handlers_(std::move(handlers)) {
    InitIconResources();
    SetDocumentName(QString());
    setCentralWidget(view_);
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    BuildToolBar();
    BuildMenus();
    BuildStatusBar();
    RestoreState();
    UpdateCheckMarks();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(const CommandRow& row) {
    auto* action = new QAction(CommandMenuLabel(row), this);
    const Cmd command = row.id;
    action->setStatusTip(CommandText(command)); // fly-by help in pane 0
    action->setCheckable(row.checked != nullptr);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_.insert(command, action);
    return action;
}

void CMainFrame::BuildToolBar() {
    toolbar_ = new QToolBar(tr("Standard"), this);
    toolbar_->setObjectName(QStringLiteral("Standard"));
    toolbar_->setMovable(true);
    toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolbar_->setIconSize(QSize(16, 16));
    // The window shows its page first and the buttons a frame later: each
    // costs a widget, and the icons are read from SVG through a plugin. The
    // first button, blank until then, gives the bar its size at once.
    for (const CommandRow& row : ToolbarCommands()) {
        QAction* action = MakeAction(row);
        action->setToolTip(ToolTipText(row.id, quickTargets_));
        laterButtons_.emplace_back(action, row.icon);
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
    QPixmap blank(toolbar_->iconSize());
    blank.fill(Qt::transparent);
    laterButtons_.front().first->setIcon(QIcon(blank));
    toolbar_->addAction(laterButtons_.front().first);
}

void CMainFrame::CompleteToolBar() {
    for (const auto& [action, icon] : laterButtons_) {
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        if (!toolbar_->actions().contains(action)) toolbar_->addAction(action);
    }
    laterButtons_.clear();
}

void CMainFrame::BuildMenus() {
    auto add = [this](QMenu* menu, Cmd command, QKeySequence shortcut = {}) {
        QAction* action = MakeAction(*FindCommand(command));
        action->setShortcut(shortcut);
        menu->addAction(action);
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    add(file, Cmd::FileNew, QKeySequence::New);
    add(file, Cmd::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    add(file, Cmd::FilePrint, QKeySequence(Qt::CTRL | Qt::Key_P));
    add(file, Cmd::FilePrintPreview);
    add(file, Cmd::FilePrintSetup);
    file->addSeparator();
    recentMenu_ = file->addMenu(tr("Recent &Files"));
    add(file, Cmd::ClearRecent);
    file->addSeparator();
    add(file, Cmd::AppExit);
    RebuildRecentMenu();

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    add(edit, Cmd::EditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    add(edit, Cmd::EditRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Named after the action they take back or do again. Always enabled
    // outside the open menu, so that their keys reach them at once.
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(true); });
    connect(edit, &QMenu::aboutToHide, this, [this] { UpdateEditMenu(false); });

    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    QAction* toolbarToggle = toolbar_->toggleViewAction();
    toolbarToggle->setText(CommandMenuLabel(*FindCommand(Cmd::ViewToolbar)));
    toolbarToggle->setStatusTip(CommandText(Cmd::ViewToolbar));
    viewMenu->addAction(toolbarToggle);
    auto* statusToggle = new QAction(CommandMenuLabel(*FindCommand(Cmd::ViewStatusBar)), this);
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    statusToggle->setStatusTip(CommandText(Cmd::ViewStatusBar));
    connect(statusToggle, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });
    viewMenu->addAction(statusToggle);
    add(viewMenu, Cmd::MoreFormats);
    add(viewMenu, Cmd::BookPlaces);
    connect(viewMenu, &QMenu::aboutToShow, this, [this, statusToggle] {
        statusToggle->setChecked(statusBar()->isVisible());
        UpdateCheckMarks();
    });
    viewMenu->addSeparator();
    for (const CommandRow& row : ToolbarCommands()) {
        viewMenu->addAction(actions_.value(row.id));
        if (row.separatorAfter) viewMenu->addSeparator();
    }

    // The reading moves, with the keys that make them; the folder steps
    // also answer Ctrl+Page Down and Up, which a laptop has.
    QMenu* go = menuBar()->addMenu(tr("&Go"));
    add(go, Cmd::NextPage);
    add(go, Cmd::PreviousPage);
    const std::pair<Cmd, QKeySequence> folderSteps[] = {
        {Cmd::NextFolder, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {Cmd::PreviousFolder, QKeySequence(Qt::CTRL | Qt::Key_PageUp)}};
    for (const auto& [command, shortcut] : folderSteps) {
        QAction* action = actions_.value(command);
        action->setShortcut(shortcut);
        go->addAction(action);
    }
    go->addSeparator();
    add(go, Cmd::FirstPage);
    add(go, Cmd::LastPage);
    add(go, Cmd::GoToPage, QKeySequence(Qt::CTRL | Qt::Key_G));
    add(go, Cmd::PageOverview, QKeySequence(Qt::CTRL | Qt::Key_T));
    go->addSeparator();
    readMenu_ = go->addMenu(tr("Recently &Read"));
    connect(readMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildReadMenu);
    add(go, Cmd::ClearReadingHistory);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    add(help, Cmd::AppAbout);
    // The keys bound in Keyboard Settings, as they stand when a menu opens.
    for (QMenu* menu : {file, edit, viewMenu, go, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::ShowBoundKeys);
    ShowBoundKeys();
}

void CMainFrame::ShowBoundKeys() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const CommandRow* row = FindCommand(it.key());
        if (!row || !row->key || !it.value()->shortcut().isEmpty()) continue;
        const QString key = VirtualKeyLabel(row->key(core_));
        // What follows a tab is drawn where menus show keys.
        it.value()->setText(CommandMenuLabel(*row) + (key.isEmpty() ? QString() : QLatin1Char('\t') + key));
    }
}

void CMainFrame::BuildStatusBar() {
    pathPane_ = new PathPane(this);
    pathPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sizesPane_ = new QLabel(InitialSizesPaneText(), this);
    pagePane_ = new QLabel(InitialPagePaneText(), this);
    statusBar()->addWidget(pathPane_, 1);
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
    quickTargets_[std::size_t(button)] = folder;
    const Cmd command = kQuickCommands[button];
    actions_.value(command)->setToolTip(ToolTipText(command, quickTargets_));
}

void CMainFrame::UpdateCheckMarks() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        if (it.value()->isCheckable()) it.value()->setChecked(core_.IsChecked(it.key()));
    }
}

void CMainFrame::UpdateEditMenu(bool shown) {
    const std::pair<Cmd, QString> items[] = {{Cmd::EditUndo, core_.Files().UndoText()},
                                             {Cmd::EditRedo, core_.Files().RedoText()}};
    for (const auto& [command, text] : items) {
        QAction* action = actions_.value(command);
        action->setText(text.isEmpty() ? CommandMenuLabel(*FindCommand(command)) : text);
        action->setEnabled(!shown || !text.isEmpty());
    }
}

void CMainFrame::RebuildRecentMenu() {
    recentMenu_->clear();
    int number = 1;
    for (const QString& path : recent_.Paths()) {
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(path));
        connect(entry, &QAction::triggered, this, [this, path] { handlers_.openDocument(path); });
    }
    recentMenu_->setEnabled(!recent_.Paths().isEmpty());
}

void CMainFrame::RebuildReadMenu() {
    readMenu_->clear();
    int number = 1;
    const QList<ReadingPlace> read = core_.Reading().Places().Recent(kRecentlyRead);
    for (const ReadingPlace& place : read) {
        QString name = place.book.mid(place.book.lastIndexOf(PathSeparator()) + 1);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString when = QLocale().toString(QDateTime::fromSecsSinceEpoch(place.readAt), QLocale::ShortFormat);
        QAction* entry = readMenu_->addAction(tr("&%1 %2 — page %3 of %4 — %5")
                                                  .arg(number++)
                                                  .arg(DisplayName(name))
                                                  .arg(place.pageNumber)
                                                  .arg(place.pages)
                                                  .arg(when));
        entry->setStatusTip(DisplayName(place.page));
        const QString book = place.book;
        connect(entry, &QAction::triggered, this, [this, book] { handlers_.openDocument(book); });
    }
    if (read.isEmpty()) readMenu_->addAction(tr("(none yet)"))->setEnabled(false);
}

void CMainFrame::RunCommand(Cmd command) {
    static constexpr FrameCommand kFrameCommands[] = {
        {Cmd::FileNew, &CMainFrame::NewDocument},
        {Cmd::FilePrint, &CMainFrame::PrintNow},
        {Cmd::FilePrintPreview, &CMainFrame::PrintPreview},
        {Cmd::FilePrintSetup, &CMainFrame::PrintSetup},
        {Cmd::AppAbout, &CMainFrame::About},
        {Cmd::AppExit, &CMainFrame::CloseWindow},
        {Cmd::ClearRecent, &CMainFrame::ClearRecent},
    };
    if (!core_.Run(command)) {
        for (const FrameCommand& own : kFrameCommands) {
            if (own.id == command) (this->*own.run)();
        }
    }
    UpdateCheckMarks();
}

QPrinter& CMainFrame::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    return *printer_;
}

void CMainFrame::PrintSetup() {
    QPageSetupDialog(&Printer(), this).exec();
}

void CMainFrame::SetDocumentName(const QString& path) {
    // "name - folvane", as desktop applications of this kind title their window.
    const QString name = DocumentName(path);
    setWindowTitle(tr("%1 - folvane").arg(name.isEmpty() ? tr("Untitled") : name));
}

void CMainFrame::About() {
    CAboutDlg(this).exec();
}

void CMainFrame::ClearRecent() {
    recent_.Clear();
    RebuildRecentMenu();
}

void CMainFrame::PrintTo(QPrinter& printer) {
    QPainter painter(&printer);
    core_.PaintScreenPixels(painter, DeviceSize(view_->size(), view_->devicePixelRatio()));
}

void CMainFrame::Print(bool preview) {
    // Printed with the window's geometry, one screen pixel to one printer dot;
    // the printer set up once is kept for the run.
    QPrinter& printer = Printer();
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
        savedFrameRect_ = normalGeometry();
        wasMaximized_ = isMaximized();
        showFullScreen();
    } else {
        if (statusBarWasVisible_) statusBar()->show();
        showNormal();
        if (savedFrameRect_.isValid()) setGeometry(savedFrameRect_);
        if (wasMaximized_) showMaximized(); // the state it had, maximised included
    }
}

void CMainFrame::OpenDroppedPaths(const QStringList& paths) {
    activateWindow();
    for (QString path : paths) {
        while (path.size() > 1 && path.endsWith(PathSeparator())) path.chop(1);
        const QString name = path.mid(path.lastIndexOf(PathSeparator()) + 1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        if (extension == QLatin1String(".exe") || extension == QLatin1String(".chm")) {
            core_.Message(tr("wrong format"));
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
        if (url.isLocalFile()) paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    event->acceptProposedAction();
    OpenDroppedPaths(paths);
}

void CMainFrame::RestoreState() {
    QSettings settings;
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
