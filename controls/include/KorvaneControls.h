#pragma once
// KorvaneControls: the suite's controls library (libKorvaneControls.so), seen from a host.
//
// A host loads the library by path, asks DllGetClassObject for the class factory of a programmatic identifier
// and creates controls from it. A control is a QWidget; its properties are Qt properties and its events are
// signals, so the meta-object is its type library: a host may address any control late-bound by name
// (QObject::setProperty, SIGNAL(Click())), or early-bound through the interfaces below (qobject_cast).
//
//   void* module = quorvel::LoadModule(quorvel::LibraryFolder() + "/" KORVANE_CONTROLS_FILE);
//   auto get = reinterpret_cast<KorvaneGetClassObjectProc>(quorvel::ModuleSymbol(module, "DllGetClassObject"));
//   KorvaneClassFactory* factory = nullptr;
//   if (get && get("KorvaneControlsProject.CoolButton", &factory) == KORVANE_S_OK) {
//       QWidget* button = factory->CreateInstance(form);
//       QObject::connect(button, SIGNAL(Click()), form, SLOT(OnOk()));
//       qobject_cast<_CoolButton*>(button)->setCaption("&OK");
//   }
//
// (ControlsLoader.h does exactly this for the program, finding the library even when it is not registered.)
//
// Events (signals, in the order of the source interface):
//   CoolButton:     Click(), DblClick(), MouseUp(int Button, int Shift, float X, float Y), MouseDown(...),
//                   MouseMove(...), MouseEnter(), MouseExit()
//   KorvaneSlider:  Change(float NewValue), Scroll(), MouseDown(...), MouseMove(...), MouseUp(...)
//   KorvaneExpander: none
// Button: 1 left, 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt. X and Y in the control's scale units.

#include <cstdint>

#include <QFont>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QtPlugin>

class QWidget;

#define KORVANE_CONTROLS_FILE "libKorvaneControls.so"
#define KORVANE_CONTROLS_LIBRARY "KorvaneControlsProject"

// Results of the entry points, with the values COM hosts know them by.
#define KORVANE_S_OK 0
#define KORVANE_S_FALSE 1
#define KORVANE_E_FAIL_HR ((int32_t)0x80004005)
#define KORVANE_E_POINTER ((int32_t)0x80004003)
#define KORVANE_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111)
#define KORVANE_SELFREG_E_CLASS ((int32_t)0x80040201)

// Colours are OLE colours: 0x00BBGGRR, or 0x800000nn for the desktop's system colour nn (its palette).
using OleColour = std::uint32_t;

// Hands out fresh instances of one control class.
class KorvaneClassFactory {
public:
    // A new control (parented to `parent`), or null.
    virtual QWidget* CreateInstance(QWidget* parent) = 0;
    // While locked, the library stays loadable-in-use (DllCanUnloadNow says no).
    virtual void LockServer(bool lock) = 0;

protected:
    ~KorvaneClassFactory() = default;
};

extern "C" {
typedef int32_t (*KorvaneRegisterProc)(void);
// The factory of the class with that programmatic identifier ("KorvaneControlsProject.CoolButton").
typedef int32_t (*KorvaneGetClassObjectProc)(const char* progId, KorvaneClassFactory** factory);
typedef int32_t (*KorvaneCanUnloadNowProc)(void);
}

// A host's property bag: where a control's design-time properties are read from and saved to, key by key and
// in the control's order. A key that was never written is missing.
class KorvanePropertyBag {
public:
    virtual bool ReadProperty(const QString& key, QVariant& value) = 0;
    virtual void WriteProperty(const QString& key, const QVariant& value) = 0;

protected:
    ~KorvanePropertyBag() = default;
};

// An ordered bag in memory (a host's form layout holds one per control).
class KorvaneMemoryPropertyBag final : public KorvanePropertyBag {
public:
    bool ReadProperty(const QString& key, QVariant& value) override {
        for (const auto& [k, v] : entries)
            if (k == key) return value = v, true;
        return false;
    }
    void WriteProperty(const QString& key, const QVariant& value) override {
        for (auto& entry : entries)
            if (entry.first == key) return void(entry.second = value);
        entries.append({key, value});
    }
    QList<QPair<QString, QVariant>> entries;
};

// Loading and saving, which every control of the library offers.
class KorvanePersistentControl {
public:
    virtual ~KorvanePersistentControl() = default;
    // Properties of a new instance on a form; `displayName` is the host's name for it.
    virtual void InitProperties(const QString& displayName) = 0;
    // False (with the reason) when a stored value cannot be converted; the instance is then not loaded.
    virtual bool ReadProperties(KorvanePropertyBag& bag, const QString& displayName, QString* error) = 0;
    virtual void WriteProperties(KorvanePropertyBag& bag) const = 0;
};
Q_DECLARE_INTERFACE(KorvanePersistentControl, "quorvel.KorvanePersistentControl/1")

// CoolButton's enumerations (scoped, since two of them share names).
enum class ePicturePosition : std::int32_t { ciLeft = 0, ciCenter = 1, ciRight = 2, ciTop = 3, ciBottom = 4 };
enum class eVTextPosition : std::int32_t { cTop = 0, cMiddle = 1, cBottom = 2, c3Quarters = 3, cBaseline = 4 };
enum class eHTextPosition : std::int32_t { ciLeft = 0, ciCenter = 1, ciRight = 2 };
enum class eDisableMode : std::int32_t { standard = 0, alternative = 1 };

// The button's default interface, in its own order. Enumerated values are plain 32-bit integers: any value is
// accepted and the drawing says what it does with those outside the enumeration.
class _CoolButton {
public:
    virtual ~_CoolButton() = default;
    virtual void ForceRedraw() = 0;
    virtual bool DrawSelectBox() const = 0;
    virtual void setDrawSelectBox(bool value) = 0;
    virtual bool BevelOnFocus() const = 0;
    virtual void setBevelOnFocus(bool value) = 0;
    virtual QPixmap Picture() const = 0;
    virtual void setPicture(const QPixmap& value) = 0;
    virtual QPixmap PictureOver() const = 0;
    virtual void setPictureOver(const QPixmap& value) = 0;
    virtual QPixmap PictureDown() const = 0;
    virtual void setPictureDown(const QPixmap& value) = 0;
    virtual OleColour colourHighlight() const = 0;
    virtual void setcolourHighlight(OleColour value) = 0;
    virtual OleColour colourLowLight() const = 0;
    virtual void setcolourLowLight(OleColour value) = 0;
    virtual OleColour colourBackColour() const = 0;
    virtual void setcolourBackColour(OleColour value) = 0;
    virtual OleColour colourTextStdColour() const = 0;
    virtual void setcolourTextStdColour(OleColour value) = 0;
    virtual std::int32_t PicturePosition() const = 0;
    virtual void setPicturePosition(std::int32_t value) = 0;
    virtual OleColour colourTextOverColour() const = 0;
    virtual void setcolourTextOverColour(OleColour value) = 0;
    virtual QFont CaptionFont() const = 0;
    virtual void setCaptionFont(const QFont& value) = 0;
    virtual void setSpecialMultiline(bool value) = 0;
    virtual bool SpecialMultiline() const = 0;
    virtual void setDisableMode(std::int32_t value) = 0;
    virtual std::int32_t DisableMode() const = 0;
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& value) = 0;
    virtual bool UseBevels() const = 0;
    virtual void setUseBevels(bool value) = 0;
    virtual bool UsesStandardButton() const = 0;
    virtual void setUsesStandardButton(bool value) = 0;
    virtual bool AutoSize() const = 0;
    virtual void setAutoSize(bool value) = 0;
    virtual bool UseUnderlineOnFocus() const = 0;
    virtual void setUseUnderlineOnFocus(bool value) = 0;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    // The control's identity as a window (pointer-sized, stable for its life).
    virtual std::intptr_t hwnd() const = 0;
    virtual bool AlwaysDrawBevel() const = 0;
    virtual void setAlwaysDrawBevel(bool value) = 0;
    virtual std::int32_t TextPositionV() const = 0;
    virtual void setTextPositionV(std::int32_t value) = 0;
    virtual std::int32_t TextPositionH() const = 0;
    virtual void setTextPositionH(std::int32_t value) = 0;
    virtual OleColour colourIgnore() const = 0;
    virtual void setcolourIgnore(OleColour value) = 0;
};
Q_DECLARE_INTERFACE(_CoolButton, "quorvel.KorvaneControlsProject._CoolButton/1")
