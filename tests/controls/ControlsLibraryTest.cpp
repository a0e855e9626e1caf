/*
 * Loads the controls library as a module and drives it through its exported entry points, and
 * through the loader's CreateControl. One test creates controls with no class table on disk and
 * watches when the library counts as in use; the other follows the table through registering and
 * unregistering. Both delete the table under the user's data folder before they use it, so they
 * must not run at the same time against the same folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QWidget>

#include "ControlsTestApp.h"
#include "KorvaneControls.h"
#include "loader/ControlsLoader.h"
#include "os/Module.h"

namespace {

// Looks up the four entry points by name. There is no destructor, so the module stays loaded after
// a test ends, and code of controls that are still alive stays mapped.
struct Library {
    Library() {
        module = quorvel::LoadModule(quorvel::LibraryFolder() + "/" KORVANE_CONTROLS_FILE);
        get = reinterpret_cast<KorvaneGetClassObjectProc>(quorvel::ModuleSymbol(module, "DllGetClassObject"));
        reg = reinterpret_cast<KorvaneRegisterProc>(quorvel::ModuleSymbol(module, "DllRegisterServer"));
        unreg = reinterpret_cast<KorvaneRegisterProc>(quorvel::ModuleSymbol(module, "DllUnregisterServer"));
        canUnload = reinterpret_cast<KorvaneCanUnloadNowProc>(quorvel::ModuleSymbol(module, "DllCanUnloadNow"));
    }
    void* module = nullptr;
    KorvaneGetClassObjectProc get = nullptr;
    KorvaneRegisterProc reg = nullptr, unreg = nullptr;
    KorvaneCanUnloadNowProc canUnload = nullptr;
};

// Has to name the same file the library writes, since the registration test reads the library's
// output from here.
QString TablePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quorvel/classes.json";
}

}  // namespace

TEST(ControlsLibrary, CreatesEveryClassByIdentifierWithoutRegistration) {
    ControlsTestApp();
    // With no table on disk, the controls created below can't have been found through a
    // registration.
    QFile::remove(TablePath());
    Library library;
    ASSERT_NE(library.get, nullptr);
    KorvaneClassFactory* factory = nullptr;
    EXPECT_EQ(library.get("KorvaneControlsProject.Nothing", &factory), KORVANE_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(library.get("KorvaneControlsProject.CoolButton", nullptr), KORVANE_E_POINTER);

    QWidget form;
    for (const char* name : {"CoolButton", "KorvaneSlider", "KorvaneExpander"}) {
        QString error;
        // The form owns these controls and lives to the end of the test, which is why they still
        // count in the last check.
        QWidget* control = quorvel::CreateControl(QString(KORVANE_CONTROLS_LIBRARY ".") + name, &form, &error);
        ASSERT_NE(control, nullptr) << name << " " << error.toStdString();
        EXPECT_STREQ(control->metaObject()->className(), name);
        EXPECT_EQ(control->parentWidget(), &form);
    }
    // The early-bound interface and the late-bound type library reach the same button.
    QWidget* button = quorvel::CreateControl("KorvaneControlsProject.CoolButton", nullptr);
    auto* cool = qobject_cast<_CoolButton*>(button);
    ASSERT_NE(cool, nullptr);
    cool->setCaption("&Eject");
    EXPECT_EQ(button->property("Caption").toString(), "&Eject");
    EXPECT_GE(button->metaObject()->indexOfSignal("Click()"), 0);

    // The loader and this handle share the library; it stays in use while a control lives or a lock holds.
    EXPECT_EQ(library.canUnload(), KORVANE_S_FALSE);
    delete button;
    ASSERT_EQ(library.get("KorvaneControlsProject.CoolButton", &factory), KORVANE_S_OK);
    factory->LockServer(true);
    EXPECT_EQ(library.canUnload(), KORVANE_S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(library.canUnload(), KORVANE_S_FALSE);  // the form's three controls
}

TEST(ControlsLibrary, RegistrationWritesAndRemovesItsOwnClasses) {
    ControlsTestApp();
    Library library;
    ASSERT_TRUE(library.reg && library.unreg);
    // Starts from no table, so the three entries counted below come from this registration alone.
    QFile::remove(TablePath());
    ASSERT_EQ(library.reg(), KORVANE_S_OK);
    QFile file(TablePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject classes = QJsonDocument::fromJson(file.readAll()).object().value("classes").toObject();
    file.close();
    EXPECT_EQ(classes.size(), 3);
    const QString served = classes.value("KorvaneControlsProject.CoolButton").toObject().value("library").toString();
    EXPECT_TRUE(served.endsWith("/lib/quorvel/" KORVANE_CONTROLS_FILE)) << served.toStdString();

    // Another library's class survives both registering again and unregistering.
    classes.insert("Other.Thing", QJsonObject{{"library", "/elsewhere/libother.so"}});
    // The foreign entry is written next to the library's own three, and the file is closed before
    // the library reads it again.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{"classes", classes}}).toJson());
    file.close();
    EXPECT_EQ(library.reg(), KORVANE_S_OK);
    EXPECT_EQ(library.unreg(), KORVANE_S_OK);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    classes = QJsonDocument::fromJson(file.readAll()).object().value("classes").toObject();
    file.close();
    // Unregistering took out three of the four entries and kept the file, because one class was
    // left in it.
    EXPECT_EQ(classes.keys(), QStringList{"Other.Thing"});

    // With no foreign class in the table, unregistering leaves nothing behind and the file itself
    // must go.
    file.remove();
    EXPECT_EQ(library.reg(), KORVANE_S_OK);
    EXPECT_EQ(library.unreg(), KORVANE_S_OK);
    EXPECT_FALSE(QFile::exists(TablePath()));
}
