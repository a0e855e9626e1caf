#pragma once
// Resets the device at an address typed by the user (adapter, target id and LUN).

#include <QDialog>

#include <array>

class QLineEdit;

namespace quorvel {

class SCSIReset : public QDialog {
    Q_OBJECT
public:
    explicit SCSIReset(QWidget* parent = nullptr);
    ~SCSIReset() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void Command1_Click();
    void Command2_Click();

private:
    std::array<QLineEdit*, 3> text1_{};
    bool flat_ = false;
};

}  // namespace quorvel
