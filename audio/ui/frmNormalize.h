#pragma once
// The normalisation window: a lamp and a bar for the analysis, a lamp and a bar for the writing, the peak
// found, and a Cancel button that asks the job to stop. The job reaches it only through NormalizeProgress.

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include "audio/normalise/Normalise.h"
#include "foundation/ui/NotifyStyleForm.h"

namespace quorvel {

class frmNormalize : public QWidget, public NotifyStyleForm, public NormalizeProgress {
    Q_OBJECT
public:
    // The display is refreshed at most this often; other calls only let window events through.
    static constexpr int kRefreshMs = 300;

    frmNormalize();

    void UpdateInfo(int action, int percent, std::int32_t peak, std::int32_t maxValue, std::int32_t minValue,
                    std::int32_t fullScale) override;
    void Unload();

    QLabel* ReadPercent() const { return readPercent_; }
    QLabel* WritePercent() const { return writePercent_; }
    QLabel* PeakLabel(int index) const { return peakLabels_[index]; }  // percent, maximum, minimum, dB
    QPushButton* CancelButton() const { return cancel_; }

private:
    QLabel* NewLabel(const char* name);

    QLabel* analysisLamp_;
    QLabel* writingLamp_;
    QLabel* readPercent_;
    QLabel* writePercent_;
    QLabel* peakLabels_[4];
    QProgressBar* readBar_;
    QProgressBar* writeBar_;
    QPushButton* cancel_;
    QElapsedTimer sinceRefresh_;
    bool lampOn_ = false;
    bool flat_ = false;
};

}  // namespace quorvel
