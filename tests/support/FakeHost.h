#pragma once

#include "app/ViewHost.h"

#include <QMap>
#include <QStringList>

// Records what the core asks of its window.
class FakeHost : public ViewHost {
public:
    QSize clientSize{800, 600};
    int repaints = 0;
    QStringList messages;
    QMap<StatusPane, QString> status;

    void Repaint() override { ++repaints; }
    QSize ClientSize() const override { return clientSize; }
    void ShowMessage(const QString& text) override { messages.append(text); }
    void SetStatusText(StatusPane pane, const QString& text) override { status[pane] = text; }

    // Scripted answers of the dialogs, and what they were asked with.
    QString folderAnswer, fileAnswer;
    QStringList folderStarts, fileStarts, fileFilters;
    int timerStops = 0, fullScreenToggles = 0;

    QString BrowseFolder(const QString& start) override {
        folderStarts << start;
        return folderAnswer;
    }
    QString ChooseImageFile(const QString& startFolder, const QString& filters) override {
        fileStarts << startFolder;
        fileFilters << filters;
        return fileAnswer;
    }
    void StopSliderTimer() override { ++timerStops; }
    void ToggleFullScreen() override { ++fullScreenToggles; }
};
