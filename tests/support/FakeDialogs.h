/*
 * Stands in for the program's dialogs so that tests run without a user. A test sets answers or
 * scripts first, then runs code that calls the overrides; these note what they were given and
 * return what was set, and the test reads the notes afterwards. The settings and bookmark dialogs
 * run a function when one is set, while the others answer from plain fields. Nothing is reset
 * between calls, so an answer serves again each time, except those queued in folderAnswers.
 */
#pragma once

#include "app/Dialogs.h"

#include "support/QtPrint.h"

// Dialogs that answer from a script and record what they were asked.
class FakeDialogs : public Dialogs {
public:
    QStringList messages;
    QString fileAnswer, folderAnswer;
    QStringList fileStarts, fileFilters, folderStarts;
    QStringList notices;       // "caption: text (ms)"
    QStringList folderAnswers; // answered in turn before folderAnswer, when set
    std::optional<PathRecord> pathsAnswer;
    QList<PathRecord> pathsAsked;
    // The settings dialogs: what they were given, and their scripted ends.
    std::function<std::optional<DialogEnd<DisplaySettings>>(const DisplaySettings&)> displayScript;
    std::function<std::optional<DialogEnd<KeyDialogState>>(const KeyDialogState&)> keysScript;
    std::function<BookmarkEnd(const BookmarkFields&)> bookmarksScript;
    // The callback from the latest EditDisplaySettings call. It outlives that call, so whatever it
    // refers to must still exist when a test runs it later.
    std::function<void(const DisplaySettings&)> displayStore;
    // Go to Page and the Page Overview: what they were given, and the
    // answers they give (nothing: Cancel).
    QList<std::pair<int, int>> pageNumberAsked; // current, count
    std::optional<int> pageNumberAnswer;
    QStringList overviewPages;
    // Stays -1 until ChoosePage is called.
    int overviewCurrent = -1;
    std::optional<int> overviewAnswer;

    void Message(const QString& text) override { messages << text; }
    QString ChooseFolder(const QString& start) override {
        folderStarts << start;
        // With "/a" and "/b" queued and folderAnswer "/c", the calls give /a, /b and then /c from
        // there on.
        return folderAnswers.isEmpty() ? folderAnswer : folderAnswers.takeFirst();
    }
    void Notice(const QString& text, const QString& caption, int timeoutMs) override {
        notices << QString("%1: %2 (%3)").arg(caption, text).arg(timeoutMs);
    }
    std::optional<PathRecord> EditPaths(const PathRecord& paths) override {
        pathsAsked << paths;
        return pathsAnswer;
    }
    std::optional<DialogEnd<DisplaySettings>>
    EditDisplaySettings(const DisplaySettings& record,
                        const std::function<void(const DisplaySettings&)>& store) override {
        // Set before the script runs, so the script can already store through it.
        displayStore = store;
        return displayScript ? displayScript(record) : std::nullopt;
    }
    std::optional<DialogEnd<KeyDialogState>> EditKeys(const KeyDialogState& state) override {
        return keysScript ? keysScript(state) : std::nullopt;
    }
    BookmarkEnd Bookmarks(const BookmarkFields& fields) override {
        // Without a script the fields come back unchanged.
        if (bookmarksScript) return bookmarksScript(fields);
        BookmarkEnd end;
        end.fields = fields;
        return end;
    }
    QStringList passwordAsked;
    std::optional<QString> passwordAnswer;
    std::optional<QString> AskPassword(const QString& book) override {
        passwordAsked << book;
        return passwordAnswer;
    }
    std::optional<int> AskPageNumber(int current, int count) override {
        pageNumberAsked << std::pair{current, count};
        return pageNumberAnswer;
    }
    std::optional<int> ChoosePage(const QStringList& pages, int current, Thumbnailer&) override {
        // Overwritten at each call, so only the latest request can be read back.
        overviewPages = pages;
        overviewCurrent = current;
        return overviewAnswer;
    }
    QString ChooseImageFile(const QString& startFolder, const QString& filters) override {
        fileStarts << startFolder;
        fileFilters << filters;
        return fileAnswer;
    }
};
