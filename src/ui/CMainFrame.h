#pragma once

#include "app/Commands.h"
#include "app/ViewHost.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Viewer;
class QAction;
class QLabel;
class QMenu;
class QPaintDevice;
class PrintSession;
class QToolBar;
class RecentFileList;

// The main window: menu bar, the 33-button toolbar, the three-pane status
// bar, full screen and dropped files.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const QString&)> openDocument; // a path to open from its top
        std::function<void()> newDocument;                // the same path again
    };

    // view is the central widget; core is the viewer it shows.
    CMainFrame(QWidget* view, Viewer& core, RecentFileList& recent, Handlers handlers);
    ~CMainFrame() override;

    QWidget* View() const { return view_; }
    QToolBar* ToolBar() const { return toolbar_; }
    QAction* Action(Cmd command) const { return actions_.value(command); }
    QLabel* Pane(StatusPane pane) const;

    void SetStatusText(StatusPane pane, const QString& text);
    void SetQuickTargetText(int button, const QString& folder);
    const QString& IdleStatusText() const { return idleStatusText_; }

    bool FullScreen() const { return fullScreen_; }
    void ToggleFullScreen();
    // Opens dropped paths in turn; ".exe" and ".chm" are refused.
    void OpenDroppedPaths(const QStringList& paths);
    // Every checkable action takes its check mark from the view.
    void UpdateCheckMarks();
    void RebuildRecentMenu();
    // Go > Recently Read: the books read last, with their page and date.
    // Writes each bound key beside its menu item.
    void ShowBoundKeys();
    void RebuildReadMenu();
    static constexpr int kRecentlyRead = 20;
    // The Edit menu's items named after what they undo and redo; disabled
    // while the menu shows when there is nothing.
    void UpdateEditMenu(bool shown);
    // The window title names the document.
    void SetDocumentName(const QString& path);
    // Paints what the view shows into a printer, with the view's geometry.
    void PrintTo(QPaintDevice& printer);
    // Puts the toolbar's other buttons and all its icons in, once the first
    // frame is on screen; the first button alone already gives the bar its
    // size.
    void CompleteToolBar();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A new palette (a dark theme chosen) draws the toolbar's icons anew.
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* MakeAction(const CommandRow& row);
    void RunCommand(Cmd command);
    void PrintSetup();
    // The print module's session, made at the first use; nullptr without the module.
    PrintSession* Printer();
    void ClearRecent();
    void BuildMenus();
    void DrawToolbarIcons();
    // The one action of a command in the menus and the toolbar.
    QAction* MenuAction(Cmd command);
    void BuildToolBar();
    void BuildStatusBar();
    void RestoreState();
    void SaveState();
    void Print(bool preview);
    void PrintNow() { Print(false); }
    void PrintPreview() { Print(true); }
    void NewDocument() { handlers_.newDocument(); }
    void About();
    void CloseWindow() { close(); }

    QWidget* view_;
    Viewer& core_;
    RecentFileList& recent_;
    Handlers handlers_;
    QHash<Cmd, QAction*> actions_;
    QToolBar* toolbar_ = nullptr;
    std::vector<std::pair<QAction*, const char*>> laterButtons_; // action, icon name
    std::vector<std::pair<QAction*, const char*>> iconButtons_;  // those with their icons
    QMenu* recentMenu_ = nullptr;
    QMenu* readMenu_ = nullptr;
    QAction* statusToggle_ = nullptr;
    QLabel* pathPane_ = nullptr;
    QLabel* sizesPane_ = nullptr;
    QLabel* pagePane_ = nullptr;
    QString idleStatusText_;
    std::array<QString, kQuickButtonCount> quickTargets_;
    bool fullScreen_ = false;
    QRect savedFrameRect_;
    bool statusBarWasVisible_ = true;
    bool wasMaximized_ = false;
    std::unique_ptr<PrintSession> printer_;
};
