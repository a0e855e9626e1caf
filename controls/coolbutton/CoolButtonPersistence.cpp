// CoolButton's persisted form: 24 keys of the host's property bag. Defaults differ between a new instance
// (the constructor) and a loaded one (the read defaults below); a value equal to its save default is not saved.
#include <QPushButton>

#include "common/SystemColours.h"
#include "coolbutton/CoolButton.h"

using namespace korvane;

namespace {

// This and the next two serve both directions: a missing key loads as this value, and
// WriteProperties leaves the key out when the colour equals it. Changing one recolours forms saved
// without the key.
constexpr OleColour kReadHighlight = 0x8000000D;
constexpr OleColour kReadLowLight = 0x80000016;
constexpr OleColour kReadTextOver = 0x80000014;
// Outside 0 to 2, so a form without the key shows its picture at the corner, unplaced.
constexpr std::int32_t kReadPicturePosition = 3;

// Reads one key: the stored value, or the default when the key is missing.
class Reader {
public:
    // Reading goes on after a bad value, which spares a check after each key; ok() is asked once
    // at the end. error may be null.
    Reader(KorvanePropertyBag& bag, QString* error) : bag_(bag), error_(error) {}
    bool ok() const { return ok_; }

    QVariant Raw(const char* key, const QVariant& fallback) {
        QVariant value;
        return bag_.ReadProperty(QString::fromLatin1(key), value) ? value : fallback;
    }
    OleColour Colour(const char* key, OleColour fallback) {
        return static_cast<OleColour>(Integer(key, static_cast<qint64>(fallback)));
    }
    std::int32_t Int32(const char* key, std::int32_t fallback) {
        return static_cast<std::int32_t>(Integer(key, fallback));
    }
    // Accepts a real boolean, then a number or its text with anything but 0 as true, so -1 is
    // true, then the words True and False in any case. Something else, such as "yes", fails the
    // load.
    bool Boolean(const char* key, bool fallback) {
        const QVariant v = Raw(key, fallback);
        if (v.typeId() == QMetaType::Bool) return v.toBool();
        bool converted = false;
        const qlonglong n = v.toLongLong(&converted);
        if (converted) return n != 0;
        const QString text = v.toString().trimmed();
        if (text.compare("True", Qt::CaseInsensitive) == 0) return true;
        if (text.compare("False", Qt::CaseInsensitive) == 0) return false;
        Fail(key);
        return fallback;
    }
    QString Text(const char* key, const QString& fallback) {
        const QVariant v = Raw(key, fallback);
        if (!v.canConvert<QString>()) Fail(key);
        return v.toString();
    }
    // Takes a pixmap, an image or the bytes of an encoded image. A missing key yields a null
    // pixmap, which counts as no picture; bytes that cannot be decoded fail the load.
    QPixmap Pixmap(const char* key) {
        const QVariant v = Raw(key, QPixmap());
        if (v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>();
        if (v.typeId() == QMetaType::QImage) return QPixmap::fromImage(v.value<QImage>());
        if (v.typeId() == QMetaType::QByteArray) {
            QPixmap pixmap;
            if (pixmap.loadFromData(v.toByteArray())) return pixmap;
        }
        if (!v.isNull()) Fail(key);
        return {};
    }
    // A missing key gives nullopt rather than some default font: ReadProperties then skips setFont
    // and the button keeps the font it has.
    std::optional<QFont> Font(const char* key) {
        QVariant v;
        if (!bag_.ReadProperty(QString::fromLatin1(key), v)) return std::nullopt;
        if (v.typeId() == QMetaType::QFont) return v.value<QFont>();
        Fail(key);
        return std::nullopt;
    }

private:
    qint64 Integer(const char* key, qint64 fallback) {
        const QVariant v = Raw(key, fallback);
        bool converted = false;
        const qint64 n = v.toLongLong(&converted);
        // Colours may come back signed (0x8000000F as -2147483633): both spellings are the same 32 bits.
        if (!converted || n < INT32_MIN || n > 0xFFFFFFFFLL) {
            Fail(key);
            return fallback;
        }
        return n;
    }
    void Fail(const char* key) {
        // Keeps the first message, so the error names the earliest bad key in the order
        // ReadProperties asks for them.
        if (ok_ && error_) *error_ = QStringLiteral("Type mismatch in property \"%1\"").arg(QLatin1String(key));
        ok_ = false;
    }

    KorvanePropertyBag& bag_;
    QString* error_;
    bool ok_ = true;
};

}  // namespace

// The host's name for the control serves as caption when there is none; a caption already set
// stays.
void CoolButton::InitProperties(const QString& displayName) {
    if (caption_.isEmpty()) caption_ = displayName;
}

bool CoolButton::ReadProperties(KorvanePropertyBag& bag, const QString& displayName, QString* error) {
    // Holds back DrawButton, ApplyAutoSize and the paint while the fields are half replaced, since
    // calls such as setFont can trigger them. Both ways out must set it again, or the button would
    // no longer draw.
    ready_ = false;
    Reader r(bag, error);
    const std::optional<QFont> font = r.Font("CaptionFont");
    const QPixmap picture = r.Pixmap("Picture");
    const QPixmap pictureDown = r.Pixmap("PictureDown");
    const QPixmap pictureOver = r.Pixmap("PictureOver");
    const OleColour highlight = r.Colour("colourHighlight", kReadHighlight);
    const OleColour lowLight = r.Colour("colourLowlight", kReadLowLight);
    const OleColour backColour = r.Colour("colourBackColour", kSysButtonFace);
    const OleColour textStd = r.Colour("colourTextStdColour", kSysButtonText);
    const OleColour textOver = r.Colour("colourTextOverColour", kReadTextOver);
    const OleColour ignore = r.Colour("colourIgnore", 0);
    const QString caption = r.Text("Caption", displayName);
    const bool useBevels = r.Boolean("UseBevels", true);
    const bool autoSize = r.Boolean("AutoSize", false);
    const bool underline = r.Boolean("UseUnderlineOnFocus", false);
    const bool enabled = r.Boolean("Enabled", true);
    const bool alwaysBevel = r.Boolean("AlwaysDrawBevel", false);
    const std::int32_t textV = r.Int32("TextPositionV", 1);
    const std::int32_t textH = r.Int32("TextPositionH", 1);
    const std::int32_t picturePosition = r.Int32("PicturePosition", kReadPicturePosition);
    const bool multiline = r.Boolean("SpecialMultiline", false);
    const std::int32_t disableMode = r.Int32("DisableMode", 0);
    const bool bevelOnFocus = r.Boolean("BevelOnFocus", true);
    const bool selectBox = r.Boolean("DrawSelectBox", false);
    const bool standardButton = r.Boolean("UsesStandardButton", false);
    // No field but ready_ has been assigned up to here, so a failed load leaves the old settings
    // in place.
    if (!r.ok()) {
        ready_ = true;
        return false;
    }

    // Into the fields directly, without the assignments' side effects.
    if (font) setFont(*font);
    picture_ = picture;
    pictureDown_ = pictureDown;
    pictureOver_ = pictureOver;
    colourHighlight_ = highlight;
    colourLowLight_ = lowLight;
    colourBackColour_ = backColour;
    colourTextStdColour_ = textStd;
    colourTextOverColour_ = textOver;
    colourIgnore_ = ignore;
    caption_ = caption;
    useBevels_ = useBevels;
    autoSize_ = autoSize;
    useUnderlineOnFocus_ = underline;
    enabled_ = enabled;
    alwaysDrawBevel_ = alwaysBevel;
    textPositionV_ = textV;
    textPositionH_ = textH;
    picturePosition_ = picturePosition;
    specialMultiline_ = multiline;
    disableMode_ = disableMode;
    bevelOnFocus_ = bevelOnFocus;
    drawSelectBox_ = selectBox;
    usesStandardButton_ = standardButton;
    standardNeedsSync_ = true;
    // A loaded caption's access key and accessible name work at once, not only after the next relabelling.
    SetAccessKey(caption_);
    setAccessibleName(PlainCaption());
    // In standard mode keyboard focus given to the control goes on to the child; null takes that
    // back.
    setFocusProxy(usesStandardButton_ ? command1_ : nullptr);
    if (accessKeyId_) setShortcutEnabled(accessKeyId_, !usesStandardButton_);

    // Names the base version, since the class's own setEnabled hides it.
    QWidget::setEnabled(enabled_);
    // The size hint depends on caption, picture and AutoSize, so a layout is told to ask for it
    // again.
    updateGeometry();
    // Set before DrawButton, which returns at once while ready_ is false.
    ready_ = true;
    DrawButton(0, false, false);
    return true;
}

void CoolButton::WriteProperties(KorvanePropertyBag& bag) const {
    auto put = [&bag](const char* key, const QVariant& value) { bag.WriteProperty(QString::fromLatin1(key), value); };
    // saveDefault must match the read fallback of the same key, or a colour left out here would
    // come back as another.
    auto putUnlessDefault = [&put](const char* key, OleColour value, OleColour saveDefault) {
        if (value != saveDefault) put(key, value);
    };
    // The font counts as default while it is the one the control inherits.
    if (testAttribute(Qt::WA_SetFont)) put("CaptionFont", font());
    if (!picture_.isNull()) put("Picture", picture_);
    if (!pictureDown_.isNull()) put("PictureDown", pictureDown_);
    if (!pictureOver_.isNull()) put("PictureOver", pictureOver_);
    putUnlessDefault("colourHighlight", colourHighlight_, kReadHighlight);
    // The key is spelled with a small l, unlike the property colourLowLight; reading and writing
    // must agree on it.
    putUnlessDefault("colourLowlight", colourLowLight_, kReadLowLight);
    putUnlessDefault("colourBackColour", colourBackColour_, kSysButtonFace);
    putUnlessDefault("colourTextStdColour", colourTextStdColour_, kSysButtonText);
    putUnlessDefault("colourTextOverColour", colourTextOverColour_, kReadTextOver);
    putUnlessDefault("colourIgnore", colourIgnore_, 0);
    // From here on values are written even when they equal the read fallback, so what is saved
    // here does not depend on those fallbacks.
    put("Caption", caption_);
    put("UseBevels", useBevels_);
    put("AutoSize", autoSize_);
    put("Enabled", enabled_);
    put("UseUnderlineOnFocus", useUnderlineOnFocus_);
    put("AlwaysDrawBevel", alwaysDrawBevel_);
    put("TextPositionV", textPositionV_);
    put("TextPositionH", textPositionH_);
    put("PicturePosition", picturePosition_);
    put("SpecialMultiline", specialMultiline_);
    put("DisableMode", disableMode_);
    put("BevelOnFocus", bevelOnFocus_);
    put("DrawSelectBox", drawSelectBox_);
    put("UsesStandardButton", usesStandardButton_);
}
