#pragma once
// The CD ripper page: frame 1 of the main window. It shows the disc in the chosen drive as a track list with
// the album's artist and title, plays the disc with the player buttons and the LCD displays, polls the drive
// for a disc that comes or goes, and starts the extraction of the selected tracks.

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

#include "cd/disc/Msf.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class CdRipperPage : public QWidget {
    Q_OBJECT
public:
    // Track list columns.
    enum Column { ColTrack, ColTitle, ColLength, ColStart, ColEnd, ColSize, ColProtected, ColumnCount };
    // Player buttons by index, as the CD menu's items use them.
    enum PlayerButton { Previous, Rewind, FastForward, Next, Play, Pause, Stop, EjectLoad, PlayerButtonCount };

    explicit CdRipperPage(QWidget* parent = nullptr);

    // The page's one-time preparation: the drive layer, the drive box and the drives' stored options.
    void InitOnce();
    bool Initialised() const { return initialised_; }
    // Brought up when the page is shown, torn down when another is.
    void BringUp();
    void TearDown();
    void RefreshLanguage();

    // Re-reads the disc in the chosen drive and refreshes the page.
    void CDRefreshProc(bool force);
    // The running job's own Refresh TOC (after it reset the drive): the one re-read of the disc while a job
    // runs. The selected tracks stay selected.
    void RefreshTocForJob();
    void FillCDTrackList();
    // One tick of the drive poll.
    void PollTick();
    void RefreshCDStatusBar();
    void SincronizeCDCombos();
    // Fills the speed box with the drive's speeds as it drops down; Enter or leaving it sets the speed typed.
    void ListSpeeds();
    void SpeedEntered();
    QComboBox* SpeedBox() const { return speed_; }
    // Bytes of the selected audio tracks; their count in `tracks`. Data tracks are unselected on the way.
    double SumaTracksSize(int& tracks);
    bool IsTrackSelected(int track) const;

    void PlayerButtonClick(int button);
    void Extract();
    void ExtractAsOne();
    // More than one row selected, in one run: what the list's pop-up offers to extract as one file.
    bool ExtractAsOneAllowed() const;
    void StoreTitles();
    void SendToAudioQueue();

    // Track titles of CurrentDisc; the setters update row n of the list too.
    QString GetTrackTitle(int n) const;
    void SetTrackTitle(int n, const QString& text);
    void SetTrackSongPart(int n, const QString& text);
    void SetTrackArtistPart(int n, const QString& text);
    // CD > Titles: swap the artist and song parts; capitalise titles, artist and album.
    void FlipArtistSong();
    void CapitalizeSongs();
    // Edit > Copy CD Information: 0 track numbers, 1 titles, 2 time lengths.
    void CopyCDInformation(int kind);
    // Places the editor over the selected row's title (F2).
    void EditTrackName();
    QLineEdit* TitleEditor() const { return editor_; }

    // Starts or stops the poll as the page and the settings say.
    void RestartPoll();
    void StopPoll();
    QTimer* PollTimer() const { return poll_; }
    bool ExtractionRunning() const { return extracting_; }

    QTreeWidget* TrackList() const { return list_; }
    QComboBox* DriveBox() const { return drives_; }
    QWidget* PlayerButtonWidget(int button) const { return player_.at(static_cast<std::size_t>(button)); }
    QLabel* PositionDisplay() const { return position_; }
    QLabel* TrackDisplay() const { return trackDisplay_; }

    // What opens the rip window and runs the rip; the default opens the rip progress window.
    using RipRunner = std::function<void(const std::function<void()>& rip)>;
    void SetRipRunner(RipRunner runner) { ripRunner_ = std::move(runner); }

signals:
    void StatusText(const QString& text);
    void SizeText(const QString& text);
    // The disc shown has (or has no) CDDB id: the commands that need one follow.
    void DiscCommandsEnabled(bool enabled);
    void CddbRequested();
    // A rip or an extraction as one file has ended and its window is gone.
    void ExtractionFinished();
    // The page needs more room than before (its track list's columns grew).
    void LeastWidthChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's CDDB, Store Titles and Extract buttons, and through the signal the toolbar and the menus.
    void OfferDiscCommands(bool haveDisc);
    // The least width of the track list: a title and every figure side by side, in the current language.
    void SetLeastListWidth();
    void BuildControls();
    void FitColumns();
    void DriveBoxChanged(int index);
    void ReadModeChanged(int index);
    void TrackClicked();
    void VariousToggled(bool on);
    void ShowTrackMenu(const QPoint& at);
    void StoreEditedTitle();
    void RunExtraction(const std::function<void()>& rip);
    void SeekWhileHeld(int button);
    void DrawPosition(const QString& text);
    void DrawTrack(const QString& text);
    void SetStatusImage(int status);
    int ChosenDrive() const;

    QComboBox* drives_ = nullptr;
    QComboBox* readMode_ = nullptr;
    QComboBox* speed_ = nullptr;
    std::array<QLineEdit*, 2> author_{};
    QCheckBox* various_ = nullptr;
    QLineEdit* separator_ = nullptr;
    QLabel* separatorLabel_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QWidget* refresh_ = nullptr;
    QWidget* extract_ = nullptr;
    QWidget* cddb_ = nullptr;
    QWidget* storeTitles_ = nullptr;
    QWidget* sendToPool_ = nullptr;
    QCheckBox* compress_ = nullptr;
    std::array<QWidget*, PlayerButtonCount> player_{};
    QLabel* position_ = nullptr;
    QLabel* trackDisplay_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* cddbId_ = nullptr;
    QLabel* cdPlayerId_ = nullptr;
    QTimer* poll_ = nullptr;
    QLineEdit* editor_ = nullptr;
    QTreeWidgetItem* editedRow_ = nullptr;
    RipRunner ripRunner_;

    bool initialised_ = false;
    bool tickRunning_ = false;
    bool extracting_ = false;
    bool seekHeld_ = false;
    bool loadTried_ = false;
    bool speedBusy_ = false;
    bool jobRefresh_ = false;
    bool drawnValid_ = false;
    int drawnStatus_ = 0;
    PackedMSF drawnPosition_;
    int drawnTrack_ = -1;
    int drawnIndex_ = -1;
};

}  // namespace quorvel
