#pragma once

#include "app/CommandTable.h"
#include "app/ViewHost.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>

#include <array>
#include <functional>

class CfolvaneView;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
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

    CMainFrame(CfolvaneView* view, RecentFileList& recent, Handlers handlers);

    CfolvaneView* View() const { return view_; }
    QToolBar* ToolBar() const { return toolbar_; }
    QAction* Action(int command) const { return actions_.value(command); }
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
    // Paints what the view shows into a printer, with the view's geometry.
    void PrintTo(QPrinter& printer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* MakeAction(int command, const QString& menuText, bool checkable = false);
    void RunCommand(int command);
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RestoreState();
    void SaveState();
    void Print(bool preview);

    CfolvaneView* view_;
    RecentFileList& recent_;
    Handlers handlers_;
    QHash<int, QAction*> actions_;
    QToolBar* toolbar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QLabel* pathPane_ = nullptr;
    QLabel* sizesPane_ = nullptr;
    QLabel* pagePane_ = nullptr;
    QString idleStatusText_;
    std::array<QString, kQuickButtonCount> quickTargets_;
    bool fullScreen_ = false;
    QRect savedFrameRect_;
    bool statusBarWasVisible_ = true;
};
