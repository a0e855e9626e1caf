#pragma once
// A caption bar with a three-dimensional arrow that folds away the control containing it: the container slides
// towards one side until only a strip as deep as the expander remains. Each click slides it out of view or
// back over EffectDelay milliseconds, paced by a timer; a click while it slides, or with no container, does
// nothing.

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "KorvaneControls.h"
#include "common/HooksModule.h"

// Outside any namespace: hosts know the control by its class name.
class KorvaneExpander final : public QWidget, public KorvanePersistentControl {
    Q_OBJECT
    Q_INTERFACES(KorvanePersistentControl)
    Q_PROPERTY(qintptr hwnd READ hwnd)
    Q_PROPERTY(bool IsExpanded READ IsExpanded)
    Q_PROPERTY(bool IsCollapsed READ IsCollapsed)
    Q_PROPERTY(int HideMethod READ HideMethod WRITE setHideMethod)
    Q_PROPERTY(int CaptionLocation READ CaptionLocation WRITE setCaptionLocation)
    Q_PROPERTY(int EffectDelay READ EffectDelay WRITE setEffectDelay)
    Q_PROPERTY(float Width READ Width)
    Q_PROPERTY(float Height READ Height)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int Direction READ Direction WRITE setDirection)
    Q_PROPERTY(int ArrowLocation READ ArrowLocation WRITE setArrowLocation)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QFont Font READ Font)

public:
    enum eDirection { UpDown = 0, RightLeft = 1, DownUp = 2, LeftRight = 3 };
    enum eArrowLocation { lLeft = 0, lRight = 1, lUp = 2, lDown = 3, lCenter = 4 };
    enum eHideMethod { lCompress = 0, lMove = 1 };
    enum eCaptionLocation { lCaptionLeft = 0, lCaptionCenter = 1, lCaptionRight = 2 };
    Q_ENUM(eDirection)

    explicit KorvaneExpander(QWidget* parent = nullptr);

    qintptr hwnd() const { return reinterpret_cast<qintptr>(static_cast<const QWidget*>(this)); }
    bool IsExpanded() const { return !isCollapsed_; }
    bool IsCollapsed() const { return isCollapsed_; }
    int HideMethod() const { return hideMethod_; }
    void setHideMethod(int value) { hideMethod_ = value; }
    int CaptionLocation() const { return captionLocation_; }
    void setCaptionLocation(int value) { captionLocation_ = value; }
    int EffectDelay() const { return effectDelay_; }
    void setEffectDelay(int value) { effectDelay_ = value > kMaxEffectDelay ? 0 : value; }
    float Width() const { return static_cast<float>(width()); }
    float Height() const { return static_cast<float>(height()); }
    OleColour ForeColor() const { return foreColor_; }
    void setForeColor(OleColour value);
    OleColour BackColor() const { return backColor_; }
    void setBackColor(OleColour value);
    int Direction() const { return direction_; }
    void setDirection(int value);
    int ArrowLocation() const { return arrowLocation_; }
    void setArrowLocation(int value);
    QString Caption() const { return caption_; }
    void setCaption(const QString& value);
    QFont Font() const { return font(); }
    Q_INVOKABLE void setFont(const QFont& value);

    Q_INVOKABLE void Expand(int delayMs);
    Q_INVOKABLE void Collapse(int delayMs);

    // The container found when shown (null before and when there is none), and whether it is sliding.
    QWidget* Container() const { return container_; }
    bool IsAnimating() const { return animation_.isActive(); }
    // The arrow's box inside an arrow area (both in pixels, edge rectangles).
    static korvane::RECT ArrowBox(const korvane::RECT& area);

    void InitProperties(const QString&) override {}
    bool ReadProperties(KorvanePropertyBag& bag, const QString& displayName, QString* error) override;
    void WriteProperties(KorvanePropertyBag& bag) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kMaxEffectDelay = 20000;
    enum class Follow { None, Bottom, Right };

    void FindContainer();
    void Animate(const korvane::RECT& from, const korvane::RECT& to, int delayMs, Follow follow, int directionAfter,
                 bool collapsedAfter);
    void Step(double fraction);
    void Finish();

    QString caption_;
    int direction_ = 0, arrowLocation_ = 0, effectDelay_ = 0, hideMethod_ = 0, captionLocation_ = 0;
    OleColour foreColor_ = 0x80000012, backColor_ = 0x8000000F;
    bool isCollapsed_ = false;
    QString containerName_;
    QPointer<QWidget> container_;
    korvane::RECT containerRect_;
    bool placementTaken_ = false;  // the container's unfolded place is known

    // The running slide.
    QTimer animation_;
    QElapsedTimer clock_;
    korvane::RECT from_, to_;
    int delay_ = 0, directionAfter_ = 0;
    bool collapsedAfter_ = false;
    Follow follow_ = Follow::None;
};
