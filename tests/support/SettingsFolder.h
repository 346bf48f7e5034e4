/*
 * Points the settings folder at a temporary directory for one test and then restores the previous
 * one. Derived fixtures that override SetUp or TearDown call these too, SetUp first and TearDown
 * last.
 */
#pragma once

#include "common/SettingsPath.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh, empty settings folder for one test.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SettingsFolder();
        SetSettingsFolder(dir_.path());
    }
    void TearDown() override { SetSettingsFolder(previous_); }

    QString ConfigPath() const { return SettingsFilePath("config.ini"); }
    void WriteConfig(const QByteArray& bytes) const {
        QFile f(ConfigPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadConfig() const {
        // A file that cannot be opened reads as empty.
        QFile f(ConfigPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};
