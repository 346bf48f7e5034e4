/*
 * Turns a folder into two URLs, its own and its parent's, tries the first over D-Bus and opens the
 * second when no normal reply comes.
 */
#include "fileops/FileManager.h"

#include "common/Paths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>

FileManagerRequest FileManagerRequestFor(const QString& folder) {
    FileManagerRequest request;
    const QString path =
        QDir::fromNativeSeparators(folder.isEmpty() ? QString(PathSeparator()) : folder);
    request.items << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // For "/a" the parent is empty text, so "/" stands in below.
    const QString parent = FolderOf(folder);
    request.fallback = QUrl::fromLocalFile(
        QDir::fromNativeSeparators(parent.isEmpty() ? QString(PathSeparator()) : parent));
    return request;
}

bool ShowInFileManager(const QString& folder) {
    const FileManagerRequest request = FileManagerRequestFor(folder);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems expects a second argument, the startup id, even when empty.
    call << request.items << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Blocks for up to 3 seconds; an error or timeout falls through to the opener.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage) return true;
    }
    return QDesktopServices::openUrl(request.fallback);
}
