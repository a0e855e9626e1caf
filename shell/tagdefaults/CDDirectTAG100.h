#pragma once
// The tag-defaults dialog: for the song, artist, album, comment and year of ripped tracks either a fixed
// text or the automatic value, a default genre, and whether ripped tracks are tagged at all.

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace quorvel {

class CDDirectTAG100 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFieldCount = 5;

    explicit CDDirectTAG100(QWidget* owner = nullptr);
    ~CDDirectTAG100() override;

    // Shows the Cancel button (before showing the dialog).
    void SetCancelButtonVisible(bool visible);
    bool DialogCancelled() const { return cancelled_; }

    // The value a field shows while its "Automatic" box is ticked.
    static QString AutomaticValue(int index);
    // Writes the dialog's state into the tag settings.
    void Store();

    QLineEdit* TextTAG(int i) const { return text_.at(static_cast<std::size_t>(i)); }
    QCheckBox* CheckAuto(int i) const { return auto_.at(static_cast<std::size_t>(i)); }
    QComboBox* ComboEstilo() const { return genre_; }
    QCheckBox* CheckDontTAG() const { return dontTag_; }
    QWidget* OkButton() const { return ok_; }
    QWidget* CancelButton() const { return cancel_; }

protected:
    // Enter accepts and Esc cancels, as the two buttons do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DontTagClicked();
    void RefreshFields();
    // The Accept button: stores the fields, then closes the dialog through QDialog::accept.
    void Accept();  // NOLINT(bugprone-virtual-near-miss)
    void CancelDialog();

    std::array<QLineEdit*, kFieldCount> text_{};
    std::array<QCheckBox*, kFieldCount> auto_{};
    QComboBox* genre_ = nullptr;
    QCheckBox* dontTag_ = nullptr;
    QWidget* ok_ = nullptr;
    QWidget* cancel_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace quorvel
