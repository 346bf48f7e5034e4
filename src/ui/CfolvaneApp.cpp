/*
 * Creates the view and the main frame, connects them, and keeps the document path and the
 * recent-file list in step with what is opened. A path from a menu or a drop reaches
 * OpenDocumentFile through the frame's handler, while the view reports its own changes by signals
 * that update the frame.
 */
#include "ui/CfolvaneApp.h"

#include "ui/AppIcon.h"
#include "ui/CMainFrame.h"
#include "ui/CfolvaneView.h"

#include <QTimer>

// The view comes first because the frame takes it and its core. Opening ahead starts before the
// frame is built, so the two can overlap.
CfolvaneApp::CfolvaneApp(const std::optional<QString>& openAhead) {
    view_ = new CfolvaneView;
    if (openAhead) view_->Core().PrepareInitialUpdate(*openAhead);
    CMainFrame::Handlers handlers;
    handlers.openDocument = [this](const QString& path) { OpenDocumentFile(path); };
    handlers.newDocument = [this] { OnFileNew(); };
    frame_ = std::make_unique<CMainFrame>(view_, view_->Core(), recent_, std::move(handlers));
    QObject::connect(view_, &CfolvaneView::StatusTextChanged, frame_.get(),
                     &CMainFrame::SetStatusText);
    QObject::connect(view_, &CfolvaneView::FullScreenRequested, frame_.get(),
                     &CMainFrame::ToggleFullScreen);
    QObject::connect(view_, &CfolvaneView::ShownFolderChanged, frame_.get(),
                     &CMainFrame::SetDocumentName);
    QObject::connect(view_, &CfolvaneView::OpenedByChoice, frame_.get(), [this](const QString& path) {
        recent_.Add(path, true);
        frame_->RebuildRecentMenu();
    });
    QObject::connect(view_, &CfolvaneView::QuickTargetChanged, frame_.get(),
                     &CMainFrame::SetQuickTargetText);
    QObject::connect(view_, &CfolvaneView::FirstFramePainted, frame_.get(), SetApplicationIcon);
    QObject::connect(view_, &CfolvaneView::FirstFramePainted, frame_.get(),
                     &CMainFrame::CompleteToolBar);
}

// Members go in reverse order of declaration, so the frame, which refers to recent_ and owns the
// view, is destroyed before the list.
CfolvaneApp::~CfolvaneApp() = default;

void CfolvaneApp::SetDialogs(Dialogs& dialogs) {
    view_->Core().SetDialogs(dialogs);
}

// An empty path leaves DocumentPath empty for OnFileNew. The false puts off writing the recent
// list to the timer below.
void CfolvaneApp::InitInstance(const QString& path) {
    if (path.isEmpty())
        OnFileNew();
    else
        OpenDocumentFile(path, false);
    frame_->show();
    // The recent-file list is written once the first page is on screen.
    QTimer::singleShot(1000, frame_.get(), [this] { recent_.SavePending(); });
}

void CfolvaneApp::OpenDocumentFile(const QString& path, bool saveRecentNow) {
    doc_.DocumentPath = path;
    recent_.Add(path, saveRecentNow);
    frame_->RebuildRecentMenu();
    view_->Core().InitialUpdate(doc_.DocumentPath);
    frame_->UpdateCheckMarks();
}

void CfolvaneApp::OnFileNew() {
    view_->Core().InitialUpdate(doc_.DocumentPath);
    frame_->UpdateCheckMarks();
}
