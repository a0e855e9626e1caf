#pragma once
// The VorbisDLL page: sample rate, mode and quality of the Ogg Vorbis library.

#include "shell/options/EncoderPageParts.h"
#include "shell/options/OptionsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace quorvel {

class QualitySlider;

class VorbisPage : public OptionsPage {
    Q_OBJECT
public:
    VorbisPage(frmOptions& form, QWidget* parent);
    void Load() override;
    void Apply() override;

private:
    QComboBox* freq_;
    QComboBox* pan_;
    QualitySlider* slider_;
    QCheckBox* onTheFly_;
    VersionLines lines_;
};

}  // namespace quorvel
