#pragma once
// A label that stands for an address: drawn as a link (underlined, in the palette's link colour, a hand
// pointer) and opened with the desktop's program for it when clicked.

#include <QLabel>

namespace quorvel {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    // The address the label opens; the label shows it without a "mailto:" in front.
    void SetAddress(const QString& address);
    QString Address() const { return address_; }

signals:
    void Clicked(const QString& address);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateColour();

    QString address_;
};

}  // namespace quorvel
