#pragma once

#include "app/DialogService.h"

#include <QStringList>

// Dialogs that answer from a script and record what they were asked.
class ScriptedDialogs : public DialogService {
public:
    QStringList messages;
    QString fileAnswer, folderAnswer;
    QStringList fileStarts, folderStarts;

    void Message(QWidget*, const QString& text) override { messages << text; }
    QString OpenImageFile(QWidget*, const QString& startFolder, const QString&) override {
        fileStarts << startFolder;
        return fileAnswer;
    }
    QString BrowseFolder(QWidget*, const QString& start) override {
        folderStarts << start;
        return folderAnswer;
    }
};
