#pragma once

#include "app/Dialogs.h"

#include "support/QtPrint.h"

// Dialogs that answer from a script and record what they were asked.
class FakeDialogs : public Dialogs {
public:
    QStringList messages;
    QString fileAnswer, folderAnswer;
    QStringList fileStarts, fileFilters, folderStarts;
    QStringList notices; // "caption: text (ms)"
    QStringList folderAnswers; // answered in turn before folderAnswer, when set
    std::optional<PathRecord> pathsAnswer;
    QList<PathRecord> pathsAsked;

    void Message(const QString& text) override { messages << text; }
    QString ChooseFolder(const QString& start) override {
        folderStarts << start;
        return folderAnswers.isEmpty() ? folderAnswer : folderAnswers.takeFirst();
    }
    void Notice(const QString& text, const QString& caption, int timeoutMs) override {
        notices << QString("%1: %2 (%3)").arg(caption, text).arg(timeoutMs);
    }
    std::optional<PathRecord> EditPaths(const PathRecord& paths) override {
        pathsAsked << paths;
        return pathsAnswer;
    }
    QString ChooseImageFile(const QString& startFolder, const QString& filters) override {
        fileStarts << startFolder;
        fileFilters << filters;
        return fileAnswer;
    }
};
