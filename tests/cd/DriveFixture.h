#pragma once
// A private settings and state folder, a log at level 5, and a drive layer, gateway and pass-through that
// start afresh for every test: image drives come from QUORVEL_DISC_IMAGES, set by the test before it first
// asks for drives.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "CdFixtures.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "foundation/Log.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SettingsStore.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"

namespace quorvel::testing {

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            qputenv(v, QFile::encodeName(home_.filePath(QString::fromLatin1(v))));
        ::unsetenv("QUORVEL_DISC_IMAGES");
        ForgetLoadedSettings();
        CloseLogFile();
        AppSettings = ProgramSettings{};
        AppSettings.General.LogFilePath = DefaultLogFilePath();
        AppSettings.General.LogLevel = 5;
        AppSettings.General.LogSizeLimit = kMinLogSizeLimit;
        Fresh();
    }
    void TearDown() override {
        Fresh();
        ::unsetenv("QUORVEL_DISC_IMAGES");
        CloseLogFile();
        ForgetLoadedSettings();
    }
    static void Fresh() {
        ResetDriveLayerForTesting();
        ResetCurrentDiscForTesting();
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
    }
    static void UseImages(const std::string& list) { ::setenv("QUORVEL_DISC_IMAGES", list.c_str(), 1); }
    static QString LogText() {
        CloseLogFile();
        QFile f(AppSettings.General.LogFilePath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    std::string Folder() const { return home_.path().toStdString(); }

    QTemporaryDir home_;
};

}  // namespace quorvel::testing
