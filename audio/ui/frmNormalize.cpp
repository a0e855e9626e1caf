/*
 * Runs a progress window for a job that works on the same thread as the window. The job calls
 * UpdateInfo repeatedly; each call lets pending events through, and a redraw follows only when the
 * refresh interval has passed. A click on the button just sets AppSettings.Runtime.StopNormalize,
 * which the job has to look at itself. Action 0 feeds the upper row and the peak figures, and
 * other actions feed the lower row. Unload reverses the styling that the constructor applied and
 * then closes the window.
 */
#include "audio/ui/frmNormalize.h"

#include <QCoreApplication>
#include <QGridLayout>

#include <cmath>

#include "foundation/ProgramSettings.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "foundation/ui/FlatLook.h"
#include "foundation/ui/TrayIcon.h"

namespace quorvel {

namespace {

constexpr int kTextCaption = 1273;
constexpr int kTextAnalyse = 1294;
constexpr int kTextNormalizing = 1295;
constexpr int kTextPeak = 1230;
constexpr int kTextMaximum = 1296;
constexpr int kTextMinimum = 1297;
constexpr int kTrayIconA = 24;
constexpr int kTrayIconB = 25;

QString Percent(int value) { return QString::number(value) + QStringLiteral(" %"); }

void Lamp(QLabel* lamp, bool on) {
    lamp->setStyleSheet(on ? QStringLiteral("background: red") : QStringLiteral("background: green"));
}

}  // namespace

frmNormalize::frmNormalize() : NotifyStyleForm(this) {
    setObjectName(QStringLiteral("frmNormalize"));
    setProperty(kTextTagProperty, kTextCaption);
    setWindowTitle(GetText(kTextCaption));
    auto* grid = new QGridLayout(this);
    // These labels are not kept in members: their text is fixed by the id, which is also stored on
    // the label as a property. Their parent is the window, which deletes them.
    const auto caption = [this](int id) {
        auto* label = new QLabel(GetText(id), this);
        label->setProperty(kTextTagProperty, id);
        return label;
    };
    analysisLamp_ = NewLabel("picAnalyse");
    writingLamp_ = NewLabel("picWrite");
    // The lamps carry no text, so without a fixed size there would be hardly any area to show
    // their colour.
    for (auto* lamp : {analysisLamp_, writingLamp_}) lamp->setFixedSize(12, 12);
    readPercent_ = NewLabel("lblReadPercent");
    writePercent_ = NewLabel("lblWritePercent");
    const char* peakNames[] = {"lblPeakPercent", "lblMaximum", "lblMinimum", "lblDecibels"};
    // UpdateInfo writes these labels by number, so the order must stay: 0 percent, 1 maximum, 2
    // minimum, 3 decibels.
    for (int i = 0; i < 4; ++i) peakLabels_[i] = NewLabel(peakNames[i]);
    readBar_ = new QProgressBar(this);
    writeBar_ = new QProgressBar(this);
    for (auto* bar : {readBar_, writeBar_}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    cancel_ = new QPushButton(GetText(kTextCancel), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setProperty(kTextTagProperty, kTextCancel);
    connect(cancel_, &QPushButton::clicked, this, [] { AppSettings.Runtime.StopNormalize = true; });

    grid->addWidget(analysisLamp_, 0, 0);
    grid->addWidget(caption(kTextAnalyse), 0, 1);
    grid->addWidget(readBar_, 0, 2);
    grid->addWidget(readPercent_, 0, 3);
    grid->addWidget(writingLamp_, 1, 0);
    grid->addWidget(caption(kTextNormalizing), 1, 1);
    grid->addWidget(writeBar_, 1, 2);
    grid->addWidget(writePercent_, 1, 3);
    grid->addWidget(caption(kTextPeak), 2, 1);
    grid->addWidget(peakLabels_[0], 2, 2);
    grid->addWidget(peakLabels_[3], 2, 3);
    grid->addWidget(caption(kTextMaximum), 3, 1);
    grid->addWidget(peakLabels_[1], 3, 2);
    grid->addWidget(caption(kTextMinimum), 4, 1);
    grid->addWidget(peakLabels_[2], 4, 2);
    grid->addWidget(cancel_, 5, 3);
    // Runs after the last widget is created, so the whole set of child widgets exists by now.
    ApplyLanguage(this);
    if (AppSettings.General.UseFlatControls) {
        MakeFormFlat(this);
        // Remembers what was really done, so Unload does not depend on the setting still having
        // the same value.
        flat_ = true;
    }
}

QLabel* frmNormalize::NewLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void frmNormalize::Unload() {
    if (flat_) {
        UndoFormFlat(this);
        // Cleared so that a second Unload does not undo the flat look twice.
        flat_ = false;
    }
    NotifyStyleUnload();
    close();
}

void frmNormalize::UpdateInfo(int action, int percent, std::int32_t peak, std::int32_t maxValue, std::int32_t minValue,
                              std::int32_t fullScale) {
    // The job runs on this thread: letting events through is how the Cancel button is heard.
    QCoreApplication::processEvents();
    // The timer is invalid before the first call, so that one draws at once. A call inside the
    // interval is dropped, not queued: its figures are not shown later.
    if (sinceRefresh_.isValid() && sinceRefresh_.elapsed() < kRefreshMs) return;
    sinceRefresh_.start();
    // One flag drives both lamps and the tray icon, so they change together, once per refresh.
    lampOn_ = !lampOn_;
    if (action == 0) {
        Lamp(analysisLamp_, lampOn_);
        readPercent_->setText(Percent(percent));
        readBar_->setValue(percent);
        // Guards the divisions below. With peak 16384 and fullScale 32768 the labels show "50 %"
        // and "-6.0 dB".
        if (fullScale > 0) {
            peakLabels_[0]->setText(Percent(static_cast<int>(std::lround(100.0 * peak / fullScale))));
            // The logarithm of zero has no finite value, so for a silent signal the decibel label
            // keeps its earlier text.
            if (peak > 0)
                peakLabels_[3]->setText(
                    QString::number(20.0 * std::log10(static_cast<double>(peak) / fullScale), 'f', 1) +
                    QStringLiteral(" dB"));
        }
        peakLabels_[1]->setText(QString::number(maxValue));
        peakLabels_[2]->setText(QString::number(minValue));
    } else {
        Lamp(writingLamp_, lampOn_);
        // The last analysis call may have fallen inside the refresh interval, so the upper row is
        // completed here.
        readBar_->setValue(100);
        readPercent_->setText(Percent(100));
        writeBar_->setValue(percent);
        writePercent_->setText(Percent(percent));
    }
    // Paints immediately, because the job keeps the thread busy and a queued update would wait for
    // the next processEvents.
    repaint();
    const auto& runtime = AppSettings.Runtime;
    if (runtime.TrayMode == 1)
        UpdateTrayIcon(lampOn_ ? kTrayIconA : kTrayIconB,
                       runtime.StatusTexts[3] + QStringLiteral(" ") + QString::number(percent) +
                           QStringLiteral("% (T") + QString::number(runtime.CurrentTrackNumber) +
                           QStringLiteral(") \"") + runtime.ItemNames[2] + QStringLiteral("\" "));
}

}  // namespace quorvel
