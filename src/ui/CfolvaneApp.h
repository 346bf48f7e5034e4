#pragma once

#include "common/SettingsPath.h"

#include "app/RecentFileList.h"
#include "ui/CfolvaneDoc.h"

#include <memory>
#include <optional>

class CMainFrame;
class CfolvaneView;
class Dialogs;

// The program: one document, one main frame with its view, and the
// recent-file list. A new path replaces the document's path and runs the
// view's first update again.
class CfolvaneApp {
public:
    static constexpr const char* kOrganization = kProfileOrganization;
    static constexpr const char* kApplication = kProfileApplication;

    // With openAhead, the path InitInstance will be given (empty: resume)
    // starts opening at once, so that its folder is listed while the main
    // frame is built.
    explicit CfolvaneApp(const std::optional<QString>& openAhead = std::nullopt);
    ~CfolvaneApp();

    // Builds the main frame, opens path (or, without one, a new document,
    // which resumes the remembered image) and shows the window.
    void InitInstance(const QString& path);
    // Opens a path as the document, from its top.
    void OpenDocumentFile(const QString& path, bool saveRecentNow = true);
    // A new document: the same path again, from its top.
    void OnFileNew();
    // Every dialog of the viewer from now on comes from dialogs.
    void SetDialogs(Dialogs& dialogs);

    CMainFrame* Frame() const { return frame_.get(); }
    CfolvaneView* View() const { return view_; }
    const CfolvaneDoc& Doc() const { return doc_; }
    RecentFileList& Recent() { return recent_; }

private:
    CfolvaneDoc doc_;
    RecentFileList recent_;
    std::unique_ptr<CMainFrame> frame_;
    CfolvaneView* view_ = nullptr;
};
