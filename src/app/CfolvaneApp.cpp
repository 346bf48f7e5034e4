/*
 * Joins the view, the recent list and the main frame, and carries out the frame's two requests.
 * Opening stores the path, updates the recent menu and loads the path into the core; the
 * new-document request loads the stored path again.
 */
#include "app/CfolvaneApp.h"

#include "app/CMainFrame.h"
#include "app/CfolvaneView.h"

CfolvaneApp::CfolvaneApp() {
    // Made without a parent; the frame takes it over as its central widget.
    view_ = new CfolvaneView;
    CMainFrame::Handlers handlers;
    handlers.openDocument = [this](const QString& path) { OpenDocumentFile(path); };
    handlers.newDocument = [this] { OnFileNew(); };
    frame_ = std::make_unique<CMainFrame>(view_, recent_, std::move(handlers));
}

CfolvaneApp::~CfolvaneApp() = default;

void CfolvaneApp::InitInstance(const QString& path) {
    if (path.isEmpty())
        OnFileNew();
    else
        OpenDocumentFile(path);
    frame_->show();
}

void CfolvaneApp::OpenDocumentFile(const QString& path) {
    doc_.DocumentPath = path;
    recent_.Add(path);
    frame_->RebuildRecentMenu();
    view_->Core().InitialUpdate(doc_.DocumentPath);
    frame_->UpdateCheckMarks();
}

void CfolvaneApp::OnFileNew() {
    view_->Core().InitialUpdate(doc_.DocumentPath);
    frame_->UpdateCheckMarks();
}
