/*
 * Gives each test of the options dialog a clean start and short ways to work its controls. A test
 * may first change AppSettings or call UseDrives(), then calls Open(), which builds and loads the
 * dialog from that state, and then reaches controls by object name. The drive layers and the disc
 * image variable are shared by the whole process, so they are reset before and after each test.
 */
#pragma once
// An options dialog over clean settings in a private home, with image drives when a test asks for them.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "ShellFixture.h"
#include "SyntheticDisc.h"
#include "audio/naming/NamePatterns.h"
#include "cd/disc/CurrentDisc.h"
#include "cd/drives/DriveLayer.h"
#include "scsi/Gateway.h"
#include "scsi/PassThrough.h"
#include "shell/options/frmOptions.h"

namespace quorvel::testing {

class OptionsTest : public ShellTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown(), so everything in between can rely
        // on what it provides.
        ShellTest::SetUp();
        ::unsetenv("QUORVEL_DISC_IMAGES");
        Fresh();
        InitNamePatterns();
    }
    void TearDown() override {
        // The dialog is destroyed while the drive layer it works on is still in place.
        dialog_.reset();
        Fresh();
        ::unsetenv("QUORVEL_DISC_IMAGES");
        ShellTest::TearDown();
    }

    static void Fresh() {
        ResetDriveLayerForTesting();
        ResetCurrentDiscForTesting();
        korvane::ResetGatewayForTesting();
        korvane::ResetPassThroughForTesting();
    }
    // `count` image drives, each with a one-track disc, found by the drive layer.
    void UseDrives(int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            // Each disc gets its own name, since all are written to the same folder. Two drives
            // give two cue paths joined by a colon.
            const std::string name = "drive" + std::to_string(i);
            if (!list.empty()) list += ":";
            list += MakeSyntheticDisc(home_.path().toStdString(), {{TrackKind::Music, 150}}, {}, {}, 1, name).cuePath;
        }
        ::setenv("QUORVEL_DISC_IMAGES", list.c_str(), 1);
        // The variable must be set before this call, which looks for the drives.
        ASSERT_TRUE(ASPIInitialize());
        ASPICopyDrivesToSettings();
        AppSettings.CD.DrivesPresent = static_cast<int>(AppSettings.CD.Drives.size());
        ASSERT_EQ(AppSettings.CD.DrivesPresent, count);
    }

    frmOptions& Open() {
        // The new dialog is built before an older one is deleted, and references to the older one
        // are then dead.
        dialog_ = std::make_unique<frmOptions>();
        dialog_->Load();
        return *dialog_;
    }

    template <typename T>
    T* Find(const char* name) const {
        T* widget = dialog_->findChild<T*>(QString::fromLatin1(name));
        // ASSERT_NE cannot be used in a function that returns a value, so a wrong name is reported
        // and null returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QCheckBox* Check(const char* name) const { return Find<QCheckBox>(name); }
    QComboBox* List(const char* name) const { return Find<QComboBox>(name); }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QSpinBox* Spin(const char* name) const { return Find<QSpinBox>(name); }
    QRadioButton* Option(const char* name) const { return Find<QRadioButton>(name); }

    // QSpinBox keeps lineEdit() protected, so the text box is found as a child.
    static QLineEdit* SpinText(QSpinBox* spin) { return spin->findChild<QLineEdit*>(); }
    // Types `text` into a number box as a user would, then leaves it.
    static void TypeNumber(QSpinBox* spin, const QString& text) {
        SpinText(spin)->setText(text);
        spin->interpretText();
        emit spin->editingFinished();
    }
    static void Choose(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Qt sends no change signal if this entry is already the current one.
        list->setCurrentIndex(index);
    }
    bool ShownMessageContains(const QString& part) const {
        for (const auto& m : messages_.shown)
            if (m.text.contains(part)) return true;
        return false;
    }

    std::unique_ptr<frmOptions> dialog_;
};

}  // namespace quorvel::testing
