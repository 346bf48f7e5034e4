#pragma once

#include "app/Dialogs.h"

#include "support/QtPrint.h"

// Dialogs that answer from a script and record what they were asked.
class FakeDialogs : public Dialogs {
public:
    QStringList messages;
    QString fileAnswer, folderAnswer;
    QStringList fileStarts, fileFilters, folderStarts;

    void Message(const QString& text) override { messages << text; }
    QString ChooseFolder(const QString& start) override {
        folderStarts << start;
        return folderAnswer;
    }
    QString ChooseImageFile(const QString& startFolder, const QString& filters) override {
        fileStarts << startFolder;
        fileFilters << filters;
        return fileAnswer;
    }
};
