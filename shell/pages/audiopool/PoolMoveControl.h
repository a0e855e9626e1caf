#pragma once
// The pool page's move control: an up/down pair in one narrow box. Holding a half down moves the selection at
// once, again after 500 ms and then every 100 ms until the button is let go. The arrow keys move it once.

#include <QTimer>
#include <QWidget>

namespace quorvel {

class PoolMoveControl : public QWidget {
    Q_OBJECT
public:
    enum Direction { None = 0, Up = 1, Down = 2 };
    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 100;

    explicit PoolMoveControl(QWidget* parent = nullptr);

    Direction Held() const { return held_; }
    QTimer* RepeatTimer() { return &timer_; }
    QSize sizeHint() const override;

signals:
    void MoveUp();
    void MoveDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MoveOnce();
    void Tick();
    void Release();

    QTimer timer_;
    Direction held_ = None;
};

}  // namespace quorvel
