#include "common/SettingsPath.h"

#include "common/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& SettingsFolderStorage() {
    static QString folder;
    return folder;
}

} // namespace

QString ChooseSettingsFolder(const QString& executableFolder) {
    if (QFileInfo(executableFolder).isWritable()) return QDir::toNativeSeparators(executableFolder);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(user);
    return QDir::toNativeSeparators(user);
}

void SetSettingsFolder(const QString& folder) {
    SettingsFolderStorage() = folder;
}

QString SettingsFolder() {
    return SettingsFolderStorage();
}

QString SettingsFilePath(const QString& fileName) {
    return JoinPath(SettingsFolderStorage(), fileName);
}

QString ConfigFilePath() {
    return SettingsFilePath(QString::fromLatin1(kConfigFileName));
}
