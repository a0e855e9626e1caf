/*
 * Gives a host three ways into one slider: Qt properties to read and set by name, a property bag
 * to store and restore it, and signals that tell of changes and mouse input. The fields fall into
 * settings, which the setters write, and derived state, which Redraw rebuilds from them. The
 * rectangles are valid only as of the last Redraw.
 */
#pragma once
// A bitmap slider: a thumb picture moved along a track picture, over a background colour or picture,
// horizontal or vertical, driven by the mouse and the arrow keys. It draws into one back buffer and puts it on
// the screen in one go, so it never flickers.

#include <QPixmap>
#include <QWidget>

#include "KorvaneControls.h"
#include "slider/MemDC.h"

// Q_INTERFACES lets qobject_cast find KorvanePersistentControl on a plain QObject pointer, so a
// host can store the slider without knowing this class.
class KorvaneSlider final : public QWidget, public KorvanePersistentControl {
    Q_OBJECT
    Q_INTERFACES(KorvanePersistentControl)
    Q_PROPERTY(float ShortStep READ ShortStep WRITE setShortStep)
    Q_PROPERTY(float LongStep READ LongStep WRITE setLongStep)
    Q_PROPERTY(float Max READ Max WRITE setMax)
    Q_PROPERTY(float Min READ Min WRITE setMin)
    Q_PROPERTY(float Value READ Value WRITE setValue)
    Q_PROPERTY(QPixmap BackgroundPicture READ BackgroundPicture WRITE setBackgroundPicture)
    Q_PROPERTY(QPixmap SliderBackground READ SliderBackground WRITE setSliderBackground)
    Q_PROPERTY(QPixmap SliderPicture READ SliderPicture WRITE setSliderPicture)
    Q_PROPERTY(uint SliderMaskColor READ SliderMaskColor WRITE setSliderMaskColor)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool IntegerStep READ IntegerStep WRITE setIntegerStep)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool DrawSelectBox READ DrawSelectBox WRITE setDrawSelectBox)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)

public:
    // The numbers are what WriteProperties stores for the orientation, so changing them would turn
    // sliders that are already stored.
    enum KorvaneSliderOrientationEnum { Horizontal = 0, Vertical = 1 };

    explicit KorvaneSlider(QWidget* parent = nullptr);

    float ShortStep() const { return shortStep_; }
    // The steps are not part of the picture, so nothing is redrawn; the next key press or track
    // click uses them.
    void setShortStep(float v) { shortStep_ = v; }
    float LongStep() const { return longStep_; }
    void setLongStep(float v) { longStep_ = v; }
    float Max() const { return max_; }
    void setMax(float v);
    float Min() const { return min_; }
    void setMin(float v);
    float Value() const { return value_; }
    void setValue(float v);
    QPixmap BackgroundPicture() const { return backgroundPicture_; }
    void setBackgroundPicture(const QPixmap& p);
    QPixmap SliderBackground() const { return sliderBackground_; }
    void setSliderBackground(const QPixmap& p);
    QPixmap SliderPicture() const { return sliderPicture_; }
    void setSliderPicture(const QPixmap& p);
    OleColour SliderMaskColor() const { return maskColor_; }
    void setSliderMaskColor(OleColour c);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool b);
    OleColour BackColor() const { return backColor_; }
    void setBackColor(OleColour c);
    bool IntegerStep() const { return integerStep_; }
    void setIntegerStep(bool b);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool b);
    // The flag is kept by QWidget, so it also answers false while a parent is disabled.
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool b);
    bool DrawSelectBox() const { return drawSelectBox_; }
    void setDrawSelectBox(bool b);
    int Orientation() const { return orientation_; }
    void setOrientation(int o);

    // Both rectangles are in widget coordinates and are empty when their picture is missing.
    QRect ThumbRect() const { return thumbRect_; }
    QRect TrackRect() const { return trackRect_; }

    // A new slider needs no set-up here, as the member initialisers below already hold the
    // defaults.
    void InitProperties(const QString&) override {}
    // False means that at least one number could not be converted; the other properties are loaded
    // and the slider is drawn even then.
    bool ReadProperties(KorvanePropertyBag& bag, const QString& displayName, QString* error) override;
    void WriteProperties(KorvanePropertyBag& bag) const override;

signals:
    // Carries the value after clamping, which may differ from the one passed to setValue.
    void Change(float NewValue);
    // Comes from dragging the thumb and follows any Change of the same move; keys and track clicks
    // give Change without it.
    void Scroll();
    // Button is 1 for left, 2 for right and 4 for middle; Shift adds 1 for Shift, 2 for Control
    // and 4 for Alt. X and Y are in widget coordinates.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Redraw();
    int Travel() const;
    void ApplyAutoSize();

    // max_ may lie below min_, which turns the direction of the slider round. These defaults are
    // repeated in ReadProperties and WriteProperties and must match them.
    float max_ = 10, min_ = 0, value_ = 0, shortStep_ = 1, longStep_ = 2;
    int orientation_ = Horizontal;
    QPixmap backgroundPicture_, sliderPicture_, sliderBackground_;
    OleColour maskColor_ = 0x8000000F, backColor_ = 0x8000000F;
    bool useMaskColor_ = false, integerStep_ = false, autoSize_ = false, drawSelectBox_ = true;
    QRect thumbRect_, trackRect_;
    // Pixel copies of sliderPicture_ and sliderBackground_. Redraw takes the sizes from the
    // pixmaps and the pixels from these, so the two must be replaced together, as the setters do.
    korvane::cMemDC thumb_, track_;
    // rangeInverted_ is worked out by Redraw from the bounds and is not a setting; loading_ holds
    // Redraw back while properties are read.
    bool dragging_ = false, hasFocus_ = false, rangeInverted_ = false, loading_ = false;
    // Pointer position relative to the thumb's top left corner, with meaning only while dragging_
    // is true.
    QPoint grabOffset_;
    // The finished picture at widget size; paintEvent makes a new one when the sizes differ.
    QImage buffer_;
};
