#include "common/SettingsPath.h"
#include "ui/CfolvaneApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Widget tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName(QString::fromLatin1(CfolvaneApp::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(CfolvaneApp::kApplication));
    QApplication app(argc, argv);
    // Settings and the user profile never land outside a temporary folder.
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
