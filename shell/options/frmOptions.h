#pragma once
// The options dialog: six pages of settings, the fifth holding one page per encoder. The drive settings take
// effect as soon as they are entered and Cancel restores them; everything else reaches AppSettings on Accept,
// which also saves all settings.

#include <QDialog>

#include "foundation/ProgramSettings.h"

class QPushButton;
class QTabWidget;

namespace quorvel {

class frmNotify;
class GeneralPage;
class RipperPage;
class DspPage;
class CompressionPage;
class CddbPage;
class WindowsPage;
class L3EncPage;
class MP3EncPage;
class BladePage;
class PsytelPage;
class MSAudioPage;
class XingPage;
class LamePage;
class VorbisPage;
class OptionsPage;

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* owner = nullptr);
    ~frmOptions() override;

    // The dialog asks its opener to close it.
    bool PleaseCloseMe = false;
    // Shown modally: Accept and Cancel close the dialog themselves.
    bool ImRunningInModalMode = false;
    // False until every page has been filled; the combination rules wait for it.
    bool LoadComplete = false;
    // While set, the combination rules move choices without telling the user.
    bool SuppressComboChecks = false;
    // The drive settings as they were when the dialog loaded.
    CDRipperSettings DriveBackup;

    // Fills every page from AppSettings. `loadingBox`: the notification box shown while loading, if any.
    void Load(frmNotify* loadingBox = nullptr);
    frmNotify* LoadingBox() const { return loadingBox_; }

    // Shows the page of the selected tab.
    void tbsOptions_Click();
    // Selects tab `index` (0-based) and shows it.
    void SelectPage(int index);
    // Selects the encoder tab of a name of the compression list and marks it as the one in use.
    void SelectEncoderTab(const QString& softwareName);
    void HighlightEncoderTab(const QString& softwareName);

    void WindowsLoad();
    void XingLoad();
    void PsyTELMP4Load();
    void MSAudioLoad();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();

    QTabWidget* Tabs() const { return tbsOptions_; }
    QTabWidget* EncoderTabs() const { return tbsCompression_; }
    CddbPage* Cddb() const { return cddb_; }
    RipperPage* Ripper() const { return ripper_; }
    L3EncPage* L3Enc() const { return l3enc_; }
    MP3EncPage* MP3Enc() const { return mp3enc_; }
    PsytelPage* Psytel() const { return psytel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySection(const char* label, OptionsPage* page);
    void FitToScreen();

    QTabWidget* tbsOptions_;
    QTabWidget* tbsCompression_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QPushButton* cmdApply_;
    GeneralPage* general_;
    RipperPage* ripper_;
    DspPage* dsp_;
    CompressionPage* compression_;
    CddbPage* cddb_;
    WindowsPage* windows_;
    L3EncPage* l3enc_;
    MP3EncPage* mp3enc_;
    BladePage* blade_;
    PsytelPage* psytel_;
    MSAudioPage* msaudio_;
    XingPage* xing_;
    LamePage* lame_;
    VorbisPage* vorbis_;
    frmNotify* loadingBox_ = nullptr;
};

// Opens the dialog modeless over `mainWindow`: the main window takes no input and window events run until the
// dialog asks to be closed, then the dialog is unloaded. The opener then re-selects its CD drive.
void ShowOptionsModeless(QWidget* mainWindow, frmNotify* loadingBox = nullptr);
// Opens the dialog modally on the CDDB page with the focus in the e-mail address.
void ShowOptionsForCddbAddress(QWidget* owner);

}  // namespace quorvel
