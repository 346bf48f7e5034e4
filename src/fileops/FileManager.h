#pragma once

#include <QStringList>
#include <QUrl>

// Showing a folder in the desktop's file manager, selected in its parent.
// The path travels as data: one URL in a D-Bus call, or one URL handed to
// the desktop's opener; never through a shell.
struct FileManagerRequest {
    QStringList items; // for org.freedesktop.FileManager1.ShowItems
    QUrl fallback;     // the parent folder, for the default handler
};
FileManagerRequest FileManagerRequestFor(const QString& folder);

// Asks the session's file manager over D-Bus; without one answering, opens
// the parent folder with the desktop's default handler. False when neither
// could be asked.
bool ShowInFileManager(const QString& folder);
