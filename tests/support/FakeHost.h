#pragma once

#include "app/ViewHost.h"

#include "support/QtPrint.h"

#include <QMap>

#include <functional>

// Records what the core asks of its window.
class FakeHost : public ViewHost {
public:
    QSize clientSize{800, 600};
    int repaints = 0;
    QMap<StatusPane, QString> status;
    QList<int> timerStarts;
    int timerStops = 0, fullScreenToggles = 0;

    // Runs at every repaint when set: a test paints there as the window would.
    std::function<void()> onRepaint;

    void Repaint() override {
        ++repaints;
        if (onRepaint) onRepaint();
    }
    // Worker ends delivered to the window (when a test runs the event loop).
    int paintsSoon = 0;
    void PaintSoon() override { ++paintsSoon; }
    QSize ClientSize() const override { return clientSize; }
    void SetStatusText(StatusPane pane, const QString& text) override { status[pane] = text; }
    void StartSliderTimer(int intervalMs) override { timerStarts << intervalMs; }
    void StopSliderTimer() override { ++timerStops; }
    void ToggleFullScreen() override { ++fullScreenToggles; }
    QStringList searchedFolders;
    void ShowSearchProgress(const QString& folder) override { searchedFolders << folder; }
    QString shownFolder;
    void SetShownFolder(const QString& folder) override { shownFolder = folder; }
    QStringList openings;
    void RecordOpening(const QString& path) override { openings << path; }
    QMap<int, QString> quickTargets;
    void SetQuickTargetText(int button, const QString& folder) override {
        quickTargets[button] = folder;
    }
};
