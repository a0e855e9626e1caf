/*
 * Paints and runs a push button that hosts set through _CoolButton and load or save through
 * KorvanePersistentControl. Pointer, key and focus handlers update flags such as hasFocus_,
 * mouseOver_ and pressStarted_ and hand them to DrawButton, which stores them in the drawn fields
 * and calls update(). paintEvent later gives that look to ComputeLayout, which places picture and
 * caption, and paints the result. Caption, colours and pictures are not stored with the look but
 * read when the paint runs. While ready_ is false, DrawButton and paintEvent return at once, so a
 * load can replace many fields without showing half of them.
 */
#pragma once
// The owner-drawn push button. Its outside is the _CoolButton interface with the events of its source
// interface as signals; its inside is a single paint routine fed by the pointer, key and focus handling.
// Nothing is painted on the spot: DrawButton records how the button is to look and asks for a paint, and the
// paint draws the recorded look. A standard QPushButton child stands in for the drawing when asked to.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "KorvaneControls.h"
#include "common/HooksModule.h"

class QPushButton;

// Outside any namespace: hosts recognise the button by its class name, "CoolButton".
class CoolButton final : public QWidget, public _CoolButton, public KorvanePersistentControl {
    Q_OBJECT
    Q_INTERFACES(_CoolButton KorvanePersistentControl)
    Q_PROPERTY(bool DrawSelectBox READ DrawSelectBox WRITE setDrawSelectBox)
    Q_PROPERTY(bool BevelOnFocus READ BevelOnFocus WRITE setBevelOnFocus)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QPixmap PictureOver READ PictureOver WRITE setPictureOver)
    Q_PROPERTY(QPixmap PictureDown READ PictureDown WRITE setPictureDown)
    Q_PROPERTY(uint colourHighlight READ colourHighlight WRITE setcolourHighlight)
    Q_PROPERTY(uint colourLowLight READ colourLowLight WRITE setcolourLowLight)
    Q_PROPERTY(uint colourBackColour READ colourBackColour WRITE setcolourBackColour)
    Q_PROPERTY(uint colourTextStdColour READ colourTextStdColour WRITE setcolourTextStdColour)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(uint colourTextOverColour READ colourTextOverColour WRITE setcolourTextOverColour)
    // A font is set as an object (setCaptionFont), never assigned a value: a font name assigned late-bound
    // fails, as hosts that relabel forms expect.
    Q_PROPERTY(QFont CaptionFont READ CaptionFont)
    Q_PROPERTY(bool SpecialMultiline READ SpecialMultiline WRITE setSpecialMultiline)
    Q_PROPERTY(int DisableMode READ DisableMode WRITE setDisableMode)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool UseBevels READ UseBevels WRITE setUseBevels)
    Q_PROPERTY(bool UsesStandardButton READ UsesStandardButton WRITE setUsesStandardButton)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool UseUnderlineOnFocus READ UseUnderlineOnFocus WRITE setUseUnderlineOnFocus)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(qintptr hwnd READ hwnd)
    Q_PROPERTY(bool AlwaysDrawBevel READ AlwaysDrawBevel WRITE setAlwaysDrawBevel)
    Q_PROPERTY(int TextPositionV READ TextPositionV WRITE setTextPositionV)
    Q_PROPERTY(int TextPositionH READ TextPositionH WRITE setTextPositionH)
    Q_PROPERTY(uint colourIgnore READ colourIgnore WRITE setcolourIgnore)

public:
    explicit CoolButton(QWidget* parent = nullptr);
    ~CoolButton() override;

    // _CoolButton
    Q_INVOKABLE void ForceRedraw() override;
    bool DrawSelectBox() const override { return drawSelectBox_; }
    void setDrawSelectBox(bool value) override { drawSelectBox_ = value; }
    bool BevelOnFocus() const override { return bevelOnFocus_; }
    void setBevelOnFocus(bool value) override { bevelOnFocus_ = value; }
    QPixmap Picture() const override { return picture_; }
    void setPicture(const QPixmap& value) override;
    QPixmap PictureOver() const override { return pictureOver_; }
    void setPictureOver(const QPixmap& value) override;
    QPixmap PictureDown() const override { return pictureDown_; }
    void setPictureDown(const QPixmap& value) override { pictureDown_ = value; }
    OleColour colourHighlight() const override { return colourHighlight_; }
    void setcolourHighlight(OleColour value) override { colourHighlight_ = value; }
    OleColour colourLowLight() const override { return colourLowLight_; }
    void setcolourLowLight(OleColour value) override { colourLowLight_ = value; }
    OleColour colourBackColour() const override { return colourBackColour_; }
    void setcolourBackColour(OleColour value) override;
    OleColour colourTextStdColour() const override { return colourTextStdColour_; }
    void setcolourTextStdColour(OleColour value) override;
    std::int32_t PicturePosition() const override { return picturePosition_; }
    void setPicturePosition(std::int32_t value) override;
    OleColour colourTextOverColour() const override { return colourTextOverColour_; }
    void setcolourTextOverColour(OleColour value) override { colourTextOverColour_ = value; }
    // The widget's own font is the storage, so a caption font nobody set follows the parent's.
    // WriteProperties tells the two cases apart by Qt::WA_SetFont.
    QFont CaptionFont() const override { return font(); }
    Q_INVOKABLE void setCaptionFont(const QFont& value) override;
    void setSpecialMultiline(bool value) override;
    bool SpecialMultiline() const override { return specialMultiline_; }
    void setDisableMode(std::int32_t value) override;
    std::int32_t DisableMode() const override { return disableMode_; }
    QString Caption() const override { return caption_; }
    void setCaption(const QString& value) override;
    bool UseBevels() const override { return useBevels_; }
    void setUseBevels(bool value) override;
    bool UsesStandardButton() const override { return usesStandardButton_; }
    void setUsesStandardButton(bool value) override;
    bool AutoSize() const override { return autoSize_; }
    void setAutoSize(bool value) override;
    bool UseUnderlineOnFocus() const override { return useUnderlineOnFocus_; }
    void setUseUnderlineOnFocus(bool value) override { useUnderlineOnFocus_ = value; }
    bool Enabled() const override { return enabled_; }
    // Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer changes
    // the widget's state but not enabled_, the flag the input handlers test.
    void setEnabled(bool value) override;
    // The address of the QWidget part, not a window system handle. The class has several bases, so
    // the inner cast picks the one the number can be cast back to, in this process and while the
    // button lives.
    std::intptr_t hwnd() const override { return reinterpret_cast<std::intptr_t>(static_cast<const QWidget*>(this)); }
    bool AlwaysDrawBevel() const override { return alwaysDrawBevel_; }
    void setAlwaysDrawBevel(bool value) override;
    std::int32_t TextPositionV() const override { return textPositionV_; }
    void setTextPositionV(std::int32_t value) override;
    std::int32_t TextPositionH() const override { return textPositionH_; }
    void setTextPositionH(std::int32_t value) override;
    OleColour colourIgnore() const override { return colourIgnore_; }
    void setcolourIgnore(OleColour value) override { colourIgnore_ = value; }

    // KorvanePersistentControl
    void InitProperties(const QString& displayName) override;
    // All or nothing: on a value of the wrong type it returns false with the settings as they
    // were, and *error, if given, names the first bad key.
    bool ReadProperties(KorvanePropertyBag& bag, const QString& displayName, QString* error) override;
    void WriteProperties(KorvanePropertyBag& bag) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The key sequence the caption's "&" asked for (empty when none has been).
    QKeySequence AccessKey() const { return accessKey_; }
    // The caption as a reader hears it: without the access key marks.
    QString PlainCaption() const;
    QPushButton* StandardButton() const { return command1_; }

signals:
    void Click();
    void DblClick();
    // Button is 1 for left, 2 for right and 4 for middle; MouseMove adds up the buttons held, so
    // left and right together are 3 and none is 0. Shift adds 1 for Shift, 2 for Ctrl and 4 for
    // Alt. X and Y are logical pixels.
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseEnter();
    void MouseExit();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Layout;

    // Returns what AutoSize needs: the content's rectangle in owner-drawn mode (empty when
    // AutoSize is off), the whole button in standard mode. pressed is 1 for the pressed look, 0
    // otherwise.
    korvane::RECT DrawButton(int pressed, bool focus, bool over);
    Layout ComputeLayout(int pressed, bool over) const;
    void ApplyAutoSize();
    void Repaint() { DrawButton(0, hasFocus_, mouseOver_); }
    // Asks which widget is topmost under the cursor, so it is false where another window or the
    // standard button covers this one; Inside compares coordinates alone.
    bool IsMouseOver() const;
    void SyncStandardButton();
    void SetAccessKey(const QString& caption);
    void HandleMouseMove(int button, int shift, QPointF at);
    void PaintOwnerDrawn(QPainter& painter, const Layout& layout) const;
    // The pressed look, then Click 50 ms later (Space, Enter and the access key).
    void PressBriefly();
    bool Inside(QPointF at) const;

    QString caption_;
    QPixmap picture_, pictureOver_, pictureDown_;
    OleColour colourHighlight_ = 0, colourLowLight_ = 0, colourBackColour_ = 0, colourTextStdColour_ = 0;
    OleColour colourTextOverColour_ = 0, colourIgnore_ = 0;
    // Numbers beyond those named fall to the last case. picturePosition_: 0 left, 1 centre, 2
    // right, else the top left corner. textPositionV_: 1 middle, 2 bottom, else top.
    // textPositionH_: 1 centre, 2 right, else left. disableMode_: 0 the style's disabled look, 1 a
    // gray wash, else no change.
    std::int32_t picturePosition_ = 0, textPositionV_ = 1, textPositionH_ = 1, disableMode_ = 0;
    bool useBevels_ = true, alwaysDrawBevel_ = false, bevelOnFocus_ = false, autoSize_ = false;
    bool useUnderlineOnFocus_ = false, specialMultiline_ = false, drawSelectBox_ = false;
    bool usesStandardButton_ = false, enabled_ = true;
    // leftHeld_ and pressStarted_ both begin with a left press, but pressing another button clears
    // only pressStarted_, and Click needs that one at the release. previousOver_ is the hover
    // state after the last move, so moves inside the button with no press running redraw it only
    // on a change.
    bool mouseOver_ = false, hasFocus_ = false, leftHeld_ = false, pressStarted_ = false, previousOver_ = false;
    // autoSizing_ stops resize() from re-entering ApplyAutoSize through resizeEvent.
    // standardNeedsSync_ makes the next DrawButton in standard mode refresh command1_ even if it
    // is already visible.
    bool autoSizing_ = false, ready_ = false, standardNeedsSync_ = false;
    // Key code of the last press that was not a repeat. PressBriefly sets it back to 0 after
    // Click; until then the same key, Space or Enter, is ignored when pressed again.
    int lastKeyDown_ = 0;
    // Logical pixels kept free around the content. On a 100 by 30 button the content runs from 2
    // to 97 across and 2 to 27 down, right and bottom excluded; each margin grows by one while the
    // focus rectangle shows.
    int marginLeft_ = 2, marginTop_ = 2, marginRight_ = 3, marginBottom_ = 3;

    // The look DrawButton last asked for.
    int drawnPressed_ = 0;
    bool drawnFocus_ = false, drawnOver_ = false;

    // DrawButton uses it without a null check, so it must exist before ready_ becomes true.
    QPushButton* command1_ = nullptr;
    QTimer tmrCheck_;
    QKeySequence accessKey_;
    int accessKeyId_ = 0;
};
