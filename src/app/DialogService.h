#pragma once

#include <QString>

class QWidget;

// The modal dialogs the viewer opens. Tests replace it with scripted answers
// so that no test waits on a real dialog.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual void Message(QWidget* owner, const QString& text);
    virtual QString OpenImageFile(QWidget* owner, const QString& startFolder,
                                  const QString& filters);
    virtual QString BrowseFolder(QWidget* owner, const QString& start);

    // The instance every view starts with: the real dialogs.
    static DialogService& Default();
};
