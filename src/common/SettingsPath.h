#pragma once

#include <QString>

// Settings files live in one folder: the executable's, or one set by tests.
// The executable's folder when it can be written and is not an installed
// one, otherwise the per-user configuration folder.
QString ChooseSettingsFolder(const QString& executableFolder);
// Whether the install rules put the executable there: its desktop entry lies
// beside it, in ../share/applications.
bool IsInstalledExecutableFolder(const QString& executableFolder);
void SetSettingsFolder(const QString& folder);
QString SettingsFolder();
QString SettingsFilePath(const QString& fileName);

inline const char* const kConfigFileName = "config.ini";
inline const char* const kBookmarkFileName = "bookmark.ini";
// config.ini in the settings folder.
QString ConfigFilePath();

// The names the user profile (QSettings) is kept under.
inline constexpr const char* kProfileOrganization = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "folvane";
