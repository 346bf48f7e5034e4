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

bool IsInstalledExecutableFolder(const QString& executableFolder) {
    return QFileInfo::exists(executableFolder +
                             QStringLiteral("/../share/applications/" FOLVANE_APP_ID ".desktop"));
}

QString ChooseSettingsFolder(const QString& executableFolder) {
    // An installed binary keeps its settings per user even where its folder
    // can be written (by root, or in a prefix of one's own).
    if (!IsInstalledExecutableFolder(executableFolder) && QFileInfo(executableFolder).isWritable())
        return QDir::toNativeSeparators(executableFolder);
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
