/*
 * Builds the main window around the reading view: tool bar, menus, status bar, full-screen mode,
 * drops and saved placement. Each command has one QAction, kept in actions_ and shared by tool bar
 * and menus, apart from the two that show or hide the bars. A triggered action goes to RunCommand,
 * which offers the command to the viewer core first and then to the frame's own table, and
 * afterwards sets the check marks anew. Documents are opened through handlers_.openDocument,
 * whether they come from a menu or from a drop.
 */
#include "ui/CMainFrame.h"

#include "app/BookPlaces.h"
#include "app/Process.h"
#include "app/RecentFileList.h"
#include "app/ViewHost.h"
#include "app/Viewer.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "input/VirtualKeys.h"
#include "ui/CAboutDlg.h"
#include "ui/PathPane.h"
#include "ui/PrintModule.h"
#include "ui/ToolbarIcons.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

// The icons are compiled into this static library; its users need not know.
static void InitIconResources() {
    // Resources in a static library are not registered by themselves, as the linker drops what
    // nothing refers to. The macro cannot be used inside a namespace, so this stands in a function
    // of its own outside the one below.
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
    // The order matters from here on. BuildMenus reuses the actions BuildToolBar made and needs
    // toolbar_ for its toggle, and RestoreState can place only a tool bar that already exists. The
    // check marks come last, when all actions are there.
    BuildToolBar();
    BuildMenus();
    BuildStatusBar();
    RestoreState();
    UpdateCheckMarks();
}

CMainFrame::~CMainFrame() = default;

// Creates the action of a command and enters it in actions_, where MenuAction, UpdateCheckMarks
// and ShowBoundKeys find it. Call it once per command: a second call would replace the entry, and
// the first action would no longer be updated.
QAction* CMainFrame::MakeAction(const CommandRow& row) {
    auto* action = new QAction(CommandMenuLabel(row), this);
    const Cmd command = row.id;
    action->setStatusTip(CommandText(command)); // fly-by help in pane 0
    // A command is checkable when its row has a check function; UpdateCheckMarks then asks the
    // core for the state.
    action->setCheckable(row.checked != nullptr);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_.insert(command, action);
    return action;
}

void CMainFrame::BuildToolBar() {
    toolbar_ = new QToolBar(tr("Standard"), this);
    // saveState and restoreState tell tool bars apart by object name. With another name the
    // placement saved earlier would no longer be found.
    toolbar_->setObjectName(QStringLiteral("Standard"));
    toolbar_->setMovable(true);
    toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolbar_->setIconSize(QSize(16, 16));
    // The window shows its page first and the buttons a frame later: each
    // costs a widget, and the icons are read from SVG through a plugin. The
    // first button, blank until then, gives the bar its size at once.
    for (const CommandRow& row : ToolbarCommands()) {
        // All actions are made now, although just the first goes into the bar, because the menus
        // and the quick-target tool tips look them up before CompleteToolBar runs.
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

// Adds the buttons held back by BuildToolBar and draws the icons. To be called once: a second call
// would move an empty list into iconButtons_, and later palette changes would redraw nothing.
void CMainFrame::CompleteToolBar() {
    for (const auto& [action, icon] : laterButtons_) {
        // The first action has been in the bar since BuildToolBar and keeps its place; the others
        // follow in table order.
        if (!toolbar_->actions().contains(action)) toolbar_->addAction(action);
    }
    iconButtons_ = std::move(laterButtons_);
    laterButtons_.clear();
    DrawToolbarIcons();
}

void CMainFrame::DrawToolbarIcons() {
    // iconButtons_ is empty until CompleteToolBar, so a palette change before that draws nothing.
    for (const auto& [action, icon] : iconButtons_)
        action->setIcon(ToolbarIcon(QLatin1String(icon), palette()));
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A style sheet's colours are in the palette only once it is polished.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop, after the change has been dealt with. As the frame is the
            // timer's context, the call is dropped if the frame is destroyed first.
            ensurePolished();
            DrawToolbarIcons();
        });
}

namespace {

// A numbered menu item of a list (recent files, books read): 1 to 9 and
// the 0 of 10 are the mnemonics, and an & of the text is shown as one.
QString NumberedItem(int number, QString text) {
    // Number 3 with the text "A&B" gives "&3 A&&B", number 10 starts with "1&0", and number 11 has
    // no mnemonic. The doubling must come before the number is put in front, or the mnemonic's own
    // & would be doubled as well.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString marked = number <= 9 ? QStringLiteral("&%1").arg(number)
                           : number == 10 ? QStringLiteral("1&0")
                                          : QString::number(number);
    return marked + QLatin1Char(' ') + text;
}

// The menus, in order: each item a command (with a key of the menu's own,
// or none), a separator (kSeparator), or a submenu of commands. Every
// menu's mnemonics differ from each other: a test walks them.
constexpr Cmd kSeparator = Cmd(0);
// One of three kinds. A non-null submenu makes it a submenu, although its command is then
// kSeparator too, so submenu has to be tested first. Otherwise kSeparator makes it a separator,
// which is what an empty {} in the table gives, and any other value is a command.
struct MenuItem {
    Cmd command = kSeparator;
    QKeySequence shortcut = {};
    const char* submenu = nullptr; // a submenu's title, then its commands
    std::vector<Cmd> items = {};
    QMenu* CMainFrame::*filled = nullptr; // a submenu filled as it opens
};
struct MenuLayout {
    const char* title;
    std::vector<MenuItem> items;
};

// The submenus filled at run time come in as member pointers, which BuildMenus uses to store the
// menus it creates. The titles are only marked for translation here; BuildMenus translates them
// with tr, so the marked context has to be the frame's class.
std::vector<MenuLayout> Menus(QMenu* CMainFrame::*recent, QMenu* CMainFrame::*read) {
    const Cmd none = kSeparator;
    return {
        {QT_TRANSLATE_NOOP("CMainFrame", "&File"),
         {{Cmd::FileNew, QKeySequence::New},
          {Cmd::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
          {Cmd::BrowseFolders},
          {Cmd::BrowseFiles},
          {Cmd::ShowInFileManager},
          {},
          {Cmd::FilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
          {Cmd::FilePrintPreview},
          {Cmd::FilePrintSetup},
          {},
          {none, {}, QT_TRANSLATE_NOOP("CMainFrame", "Recen&t Files"), {}, recent},
          {Cmd::ClearRecent},
          {},
          {Cmd::AppExit}}},
        {QT_TRANSLATE_NOOP("CMainFrame", "&Edit"),
         {{Cmd::EditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
          {Cmd::EditRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
          {},
          {Cmd::MoveImageA},
          {Cmd::MoveImageB},
          {Cmd::CopyImageA},
          {Cmd::CopyImageB},
          {Cmd::MoveFolderA},
          {Cmd::MoveFolderB},
          {},
          {Cmd::PathSettings}}},
        {QT_TRANSLATE_NOOP("CMainFrame", "&View"),
         {{Cmd::ViewToolbar},
          {Cmd::ViewStatusBar},
          {},
          {Cmd::FullScreen},
          {Cmd::SingleImage},
          {none, {}, QT_TRANSLATE_NOOP("CMainFrame", "&Fit"),
           {Cmd::FitUserWidth, Cmd::FitWholeWidth, Cmd::FitHeight, Cmd::FitScreen, Cmd::ActualSize}},
          {Cmd::TearIfWider},
          {Cmd::TearAlways},
          {},
          {none, {}, QT_TRANSLATE_NOOP("CMainFrame", "Mouse &Wheel"),
           {Cmd::WheelStep, Cmd::WheelScreen, Cmd::WheelWithinImage, Cmd::WheelImage}},
          {Cmd::SmoothScroll},
          {Cmd::ClickToTop},
          {none, {}, QT_TRANSLATE_NOOP("CMainFrame", "&Auto Slider"), {Cmd::SliderPage, Cmd::SliderStep}},
          {Cmd::LoopInFolder},
          {},
          {Cmd::MoreFormats},
          {Cmd::BookPlaces},
          {},
          {Cmd::DisplaySettings},
          {Cmd::KeySettings}}},
        // The reading moves, with the keys that make them; the folder steps
        // also answer Ctrl+Page Down and Up, which a laptop has.
        {QT_TRANSLATE_NOOP("CMainFrame", "&Go"),
         {{Cmd::NextPage},
          {Cmd::PreviousPage},
          {Cmd::NextFolder, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
          {Cmd::PreviousFolder, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
          {},
          {Cmd::FirstPage},
          {Cmd::LastPage},
          {Cmd::GoToPage, QKeySequence(Qt::CTRL | Qt::Key_G)},
          {Cmd::PageOverview, QKeySequence(Qt::CTRL | Qt::Key_T)},
          {},
          {Cmd::Bookmarks},
          {none, {}, QT_TRANSLATE_NOOP("CMainFrame", "Recently &Read"), {}, read},
          {Cmd::ClearReadingHistory}}},
        {QT_TRANSLATE_NOOP("CMainFrame", "&Help"), {{Cmd::AppAbout}}},
    };
}

} // namespace

// Returns the action for a menu item, reusing the tool bar's if there is one, so that text, check
// mark and enabled state agree in both places. FindCommand's result is used unchecked: every
// command in the menus needs a row in the command table.
QAction* CMainFrame::MenuAction(Cmd command) {
    if (QAction* made = actions_.value(command)) return made;
    if (command == Cmd::ViewToolbar) {
        // Qt's own action, which shows or hides the bar and follows its visibility. It stays out
        // of actions_, so the core is not asked for its check mark.
        QAction* toggle = toolbar_->toggleViewAction();
        toggle->setText(CommandMenuLabel(*FindCommand(command)));
        toggle->setStatusTip(CommandText(command));
        return toggle;
    }
    if (command == Cmd::ViewStatusBar) {
        // Checked by the bar itself, not by the core (UpdateCheckMarks).
        statusToggle_ = new QAction(CommandMenuLabel(*FindCommand(command)), this);
        statusToggle_->setStatusTip(CommandText(command));
        statusToggle_->setCheckable(true);
        statusToggle_->setChecked(true);
        // triggered is sent when the user chooses the item, not by setChecked, so UpdateCheckMarks
        // can correct the mark without moving the bar.
        connect(statusToggle_, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });
        return statusToggle_;
    }
    return MakeAction(*FindCommand(command));
}

void CMainFrame::BuildMenus() {
    QMenu* edit = nullptr;
    for (const MenuLayout& layout : Menus(&CMainFrame::recentMenu_, &CMainFrame::readMenu_)) {
        QMenu* menu = menuBar()->addMenu(tr(layout.title));
        // The Edit menu is recognised by its first item. EditUndo has to stay first there, or edit
        // stays null for the connections below.
        if (layout.items.front().command == Cmd::EditUndo) edit = menu;
        for (const MenuItem& item : layout.items) {
            if (item.submenu) {
                QMenu* sub = menu->addMenu(tr(item.submenu));
                for (Cmd command : item.items) sub->addAction(MenuAction(command));
                // Remembers the submenu in the frame's member, recentMenu_ or readMenu_. Both must
                // be set by the end of the loop, as the lines after it use them.
                if (item.filled) this->*item.filled = sub;
                continue;
            }
            if (item.command == kSeparator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = MenuAction(item.command);
            // An action with a shortcut of its own is passed over by ShowBoundKeys, so this key is
            // the one its menu item shows.
            if (!item.shortcut.isEmpty()) action->setShortcut(item.shortcut);
            menu->addAction(action);
        }
        // Check marks and the keys bound in Keyboard Settings as they stand
        // when a menu opens.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            UpdateCheckMarks();
            ShowBoundKeys();
        });
    }
    // The recent files are filled in now, while the books read are listed anew each time their
    // submenu opens.
    RebuildRecentMenu();
    connect(readMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildReadMenu);
    // Named after the action they take back or do again. Always enabled
    // outside the open menu, so that their keys reach them at once.
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(true); });
    connect(edit, &QMenu::aboutToHide, this, [this] { UpdateEditMenu(false); });
    ShowBoundKeys();
}

void CMainFrame::ShowBoundKeys() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const CommandRow* row = FindCommand(it.key());
        // Passed over are commands without a row, those with no configurable key, and those with a
        // fixed shortcut. The last group includes Undo and Redo, so the text UpdateEditMenu gives
        // them is not overwritten.
        if (!row || !row->key || !it.value()->shortcut().isEmpty()) continue;
        const QString key = VirtualKeyLabel(row->key(core_));
        // What follows a tab is drawn where menus show keys.
        it.value()->setText(CommandMenuLabel(*row) + (key.isEmpty() ? QString() : QLatin1Char('\t') + key));
    }
}

void CMainFrame::BuildStatusBar() {
    pathPane_ = new PathPane(this);
    // With Ignored the width of a long path does not count, so it cannot force the window wider;
    // the stretch below gives the pane whatever room is left.
    pathPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sizesPane_ = new QLabel(InitialSizesPaneText(), this);
    pagePane_ = new QLabel(InitialPagePaneText(), this);
    statusBar()->addWidget(pathPane_, 1);
    // Permanent widgets sit at the right and stay visible while a status tip covers the path pane.
    statusBar()->addPermanentWidget(sizesPane_);
    statusBar()->addPermanentWidget(pagePane_);
}

// Null is returned just for a value outside the enumeration. SetStatusText uses the result
// unchecked, so it must be given one of the three panes.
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
    // A button number out of range is ignored, as it indexes both quickTargets_ and
    // kQuickCommands.
    if (button < 0 || button >= kQuickButtonCount) return;
    quickTargets_[std::size_t(button)] = folder;
    const Cmd command = kQuickCommands[button];
    // Needs the command's action in actions_ already, so this can be called only once the
    // constructor has built tool bar and menus.
    actions_.value(command)->setToolTip(ToolTipText(command, quickTargets_));
}

void CMainFrame::UpdateCheckMarks() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        // setChecked does not send triggered, so bringing a mark up to date never runs the
        // command.
        if (it.value()->isCheckable()) it.value()->setChecked(core_.IsChecked(it.key()));
    }
    // isHidden and not isVisible: before the window is first shown, as in the constructor, the bar
    // is not visible yet though nobody has hidden it, and the mark would be cleared wrongly.
    if (statusToggle_) statusToggle_->setChecked(!statusBar()->isHidden());
}

// shown is true as the menu opens and false as it closes. While it is open, an item with nothing
// to undo or redo is greyed and bears the command's plain label.
void CMainFrame::UpdateEditMenu(bool shown) {
    const std::pair<Cmd, QString> items[] = {{Cmd::EditUndo, core_.Files().UndoText()},
                                             {Cmd::EditRedo, core_.Files().RedoText()}};
    for (const auto& [command, text] : items) {
        QAction* action = actions_.value(command);
        action->setText(text.isEmpty() ? CommandMenuLabel(*FindCommand(command)) : text);
        // A disabled action does not answer its shortcut. If the closing menu left it grey, Ctrl+Z
        // would stay dead after the next file operation until the menu was opened again.
        action->setEnabled(!shown || !text.isEmpty());
    }
}

// Has to run again whenever recent_ changes, as ClearRecent does, because the entries are a copy
// of the list.
void CMainFrame::RebuildRecentMenu() {
    recentMenu_->clear();
    int number = 1;
    for (const QString& path : recent_.Paths()) {
        QAction* entry = recentMenu_->addAction(NumberedItem(number++, DisplayName(path)));
        // The path is captured by value, so an entry still opens the right file after the list has
        // changed.
        connect(entry, &QAction::triggered, this, [this, path] { handlers_.openDocument(path); });
    }
    // An empty list greys the submenu's title in the File menu.
    recentMenu_->setEnabled(!recent_.Paths().isEmpty());
}

void CMainFrame::RebuildReadMenu() {
    readMenu_->clear();
    int number = 1;
    const QList<ReadingPlace> read = core_.Places().Recent(kRecentlyRead);
    for (const ReadingPlace& place : read) {
        // The part after the last separator. Without one, lastIndexOf gives -1 and mid(0) keeps
        // the whole name.
        const QString name = place.book.mid(place.book.lastIndexOf(PathSeparator()) + 1);
        const QString when = QLocale().toString(QDateTime::fromSecsSinceEpoch(place.readAt), QLocale::ShortFormat);
        QAction* entry = readMenu_->addAction(NumberedItem(
            number++,
            tr("%1 — page %2 of %3 — %4").arg(DisplayName(name)).arg(place.pageNumber).arg(place.pages).arg(when)));
        entry->setStatusTip(DisplayName(place.page));
        // A copy for the lambda: place refers into the local list, which is gone by the time the
        // entry is chosen.
        const QString book = place.book;
        connect(entry, &QAction::triggered, this, [this, book] { handlers_.openDocument(book); });
    }
    // A greyed line in place of an empty submenu; it has no handler.
    if (read.isEmpty()) readMenu_->addAction(tr("(&none yet)"))->setEnabled(false);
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
    // The table is searched only when the core does not take the command. One that neither knows
    // does nothing.
    if (!core_.Run(command)) {
        for (const FrameCommand& own : kFrameCommands) {
            if (own.id == command) (this->*own.run)();
        }
    }
    // Qt has already flipped the mark of a checkable action when it is triggered. Setting the
    // marks from the core puts that right if the command did not change the state.
    UpdateCheckMarks();
}

// Made at the first use and then kept, so what was chosen in the print setup holds for later
// prints. It can be null, which the callers check; creation is then tried again at the next call.
PrintSession* CMainFrame::Printer() {
    if (!printer_) printer_.reset(NewPrintSession());
    return printer_.get();
}

void CMainFrame::PrintSetup() {
    if (PrintSession* printer = Printer()) printer->Setup(this);
}

void CMainFrame::SetDocumentName(const QString& path) {
    // "name - folvane", as desktop applications of this kind title their window.
    const QString name = DisplayName(DocumentName(path));
    setWindowTitle(tr("%1 - folvane").arg(name.isEmpty() ? tr("Untitled") : name));
}

void CMainFrame::About() {
    CAboutDlg(this).exec();
}

void CMainFrame::ClearRecent() {
    recent_.Clear();
    RebuildRecentMenu();
}

// Size and pixel ratio are read from the view at the moment of painting, so the page follows the
// window as it is then.
void CMainFrame::PrintTo(QPaintDevice& printer) {
    QPainter painter(&printer);
    core_.PaintScreenPixels(painter, DeviceSize(view_->size(), view_->devicePixelRatio()));
}

// preview is passed through to the session, which calls back with the device to paint on; preview
// and print are thus painted by the same PrintTo. Without a session nothing happens.
void CMainFrame::Print(bool preview) {
    // Printed with the window's geometry, one screen pixel to one printer dot;
    // the printer set up once is kept for the run.
    if (PrintSession* printer = Printer())
        printer->Print(this, preview, [this](QPaintDevice& target) { PrintTo(target); });
}

void CMainFrame::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        // Everything to be restored is noted before showFullScreen, which changes these very
        // states. A status bar the user had hidden is noted as such and stays hidden on return.
        // normalGeometry gives the rectangle of the unmaximised window even while it is maximised.
        statusBarWasVisible_ = statusBar()->isVisible();
        if (statusBarWasVisible_) statusBar()->hide();
        savedFrameRect_ = normalGeometry();
        wasMaximized_ = isMaximized();
        showFullScreen();
    } else {
        if (statusBarWasVisible_) statusBar()->show();
        // First normal, then the old rectangle, then maximised if it was: in this order the window
        // still has its former size to go back to when the user later unmaximises it.
        showNormal();
        if (savedFrameRect_.isValid()) setGeometry(savedFrameRect_);
        if (wasMaximized_) showMaximized(); // the state it had, maximised included
    }
}

void CMainFrame::OpenDroppedPaths(const QStringList& paths) {
    activateWindow();
    // Taken by value because the trailing separators are cut off. "/books/a/" becomes "/books/a"
    // with the name "a"; left on, the separator would make the name empty. A lone "/" is kept.
    for (QString path : paths) {
        while (path.size() > 1 && path.endsWith(PathSeparator())) path.chop(1);
        const QString name = path.mid(path.lastIndexOf(PathSeparator()) + 1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The extension includes its dot: "a.b.exe" gives ".exe", and a name without a dot gives
        // an empty one, which passes.
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        if (extension == QLatin1String(".exe") || extension == QLatin1String(".chm")) {
            core_.Message(tr("wrong format"));
            // A refused file does not end the drop; the remaining paths are still opened, one
            // after another.
            continue;
        }
        handlers_.openDocument(path);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag with URLs is accepted here; dropEvent then sorts out those that are not local
    // files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Qt writes local paths with forward slashes, while OpenDroppedPaths looks for
        // PathSeparator(), hence the conversion.
        if (url.isLocalFile()) paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    event->acceptProposedAction();
    OpenDroppedPaths(paths);
}

void CMainFrame::RestoreState() {
    QSettings settings;
    // Fails when nothing has been saved yet, as the value is then an empty array; the window
    // starts at 1024 by 768 instead.
    if (!restoreGeometry(settings.value(QStringLiteral("MainFrame/geometry")).toByteArray()))
        resize(1024, 768);
    restoreState(settings.value(QStringLiteral("MainFrame/state")).toByteArray());
}

void CMainFrame::SaveState() {
    QSettings settings;
    // The keys have to match those read in RestoreState.
    settings.setValue(QStringLiteral("MainFrame/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("MainFrame/state"), saveState());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The normal placement is what is saved, whatever the mode at closing.
    if (fullScreen_) ToggleFullScreen();
    // Must follow the return from full screen, since saveGeometry also records whether the window
    // is full screen.
    SaveState();
    event->accept();
}
