#pragma once
// The audio pool page: frame 2 of the main window. It shows the batch queue as a list with check boxes, adds
// WAV files from the browser's multiple file list or by dropping them on the list, removes and reorders items,
// and runs the checked ones as a batch. Every change goes through the pool's operations, so the queue file
// follows the list.

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class FileBrowser;
class PoolMoveControl;

class AudioPoolPage : public QWidget {
    Q_OBJECT
public:
    enum Column { ColObject = 0, ColInformation = 1, ColumnCount };

    AudioPoolPage(FileBrowser* browser, QWidget* parent = nullptr);

    // The page's one-time preparation.
    void InitOnce();
    bool Initialised() const { return initialised_; }
    void RefreshLanguage();

    // Rebuilds the list; `refreshWithoutClear` replaces every row in place; `noDisplay` only recounts.
    void RefreshListAudioPool(bool noDisplay = false, bool refreshWithoutClear = false);
    // The two status texts (see StatusTexts) and the Add and Delete buttons' states.
    void RefreshAudioPoolStatusBar();
    void MovePoolItemsUp();
    void MovePoolItemsDown();

    // Adds the WAV files among `paths` that are not in the pool yet, with one rebuild of the list and one write
    // of the queue file however many there are. Beeps when none was added; true when any was.
    bool AddFiles(const QStringList& paths);
    // The Add button: the chosen entries of the browser's multiple file list.
    void AddSelectedFiles();
    // The Delete button: every selected row's item.
    void RemoveSelected();
    // The Process button: runs the checked items as a batch.
    void ProcessAudioQueue();

    // What the page turns off while a batch runs and restores on every way out (the CD poll, the screen
    // saver): called with true before the batch and false after it.
    void SetBatchGuard(std::function<void(bool running)> guard) { batchGuard_ = std::move(guard); }
    bool BatchRunning() const { return running_; }

    QTreeWidget* PoolList() const { return list_; }
    QWidget* AddButton() const { return add_; }
    QWidget* DeleteButton() const { return delete_; }
    QWidget* ProcessButton() const { return process_; }
    QCheckBox* CompressCheck() const { return compress_; }
    PoolMoveControl* MoveControl() const { return move_; }
    QLabel* Counter(int index) const { return counts_.at(static_cast<std::size_t>(index)); }

signals:
    // Panel 2 (what the pool holds) and panel 3 (its playing time) of the main window's status bar.
    void StatusTexts(const QString& state, const QString& time);
    // A batch has ended: the main window updates its view and runs the power action.
    void BatchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FitObjectColumn();
    void FillRow(QTreeWidgetItem* row, int position) const;
    void RowChanged(QTreeWidgetItem* row, int column);
    bool AddOne(const QString& path);
    void FileListClicked();

    FileBrowser* browser_;
    QTreeWidget* list_ = nullptr;
    QWidget* add_ = nullptr;
    QWidget* delete_ = nullptr;
    QWidget* process_ = nullptr;
    QCheckBox* compress_ = nullptr;
    PoolMoveControl* move_ = nullptr;
    std::array<QLabel*, 2> counts_{};
    std::function<void(bool)> batchGuard_;
    bool initialised_ = false;
    bool running_ = false;
    bool addAllowed_ = false;
};

}  // namespace quorvel
