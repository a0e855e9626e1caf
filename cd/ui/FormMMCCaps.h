#pragma once
// The list of what the selected drive says it can do ("More information" in the drive options).

#include <QDialog>

#include "cd/parse/DriveAnswers.h"

class QTreeWidget;

namespace quorvel {

class FormMMCCaps : public QDialog {
    Q_OBJECT
public:
    explicit FormMMCCaps(QWidget* parent = nullptr);
    ~FormMMCCaps() override;

    // Fills the list from the selected drive; a drive without a readable capabilities page leaves it empty.
    void UpdateInfoCurrentDrive();
    void ShowCapabilities(const MMCCapabilities& caps);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void Command1_Click();

private:
    QTreeWidget* list_;
    QWidget* close_;
    bool flat_ = false;
};

}  // namespace quorvel
