/*
 * Shows the live audio pool as a list with check marks and lets the user add, remove, reorder and
 * process its items. The pool is the master copy: adding, removing and moving change it first,
 * inside a OneQueueWrite so that the queue file is written once, and then bring the rows, status
 * texts and buttons into line. Rows count from 0 and pool positions from 1, so row r stands for
 * position r + 1. Files come in through the browser's selection or a drop, and both ways end in
 * AddOne. InitOnce connects the page to the browser's file list.
 */
#include "shell/pages/audiopool/AudioPoolPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

#include "audio/compress/CompressDriver.h"
#include "audio/files/AudioFile.h"
#include "audio/files/WavFile.h"
#include "audio/naming/TagInfo.h"
#include "audio/ui/SuiteControls.h"
#include "audio/wav/WavLayout.h"
#include "cd/pool/AudioPool.h"
#include "cd/pool/PoolRunner.h"
#include "cd/pool/QueueJournal.h"
#include "foundation/ErrorReport.h"
#include "foundation/FileChecks.h"
#include "foundation/Paths.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "foundation/ui/ApplyLanguage.h"
#include "shell/browser/FileBrowser.h"
#include "shell/icons/ImageList.h"
#include "shell/main/RunningJob.h"
#include "shell/options/OptionsHost.h"
#include "shell/pages/audiopool/PoolMoveControl.h"
#include "shell/pages/cdripper/ButtonRelay.h"

namespace quorvel {

namespace {

constexpr int kTextTitle = 1276;
constexpr int kTextObject = 1281;
constexpr int kTextInformation = 1280;
constexpr int kTextCd = 1127;
constexpr int kTextTrack = 1075;
constexpr int kTextObjects = 1277;
constexpr int kTextPending = 1278;
constexpr int kTextTime = 1140;
constexpr int kTextIdle = 1500;
constexpr int kTextMoveTip = 1290;
constexpr int kPcmFormat = 1;
// Moved rows beyond this many are not selected again.
constexpr int kMaxMarkedRows = 2000;
constexpr int kObjectColumnShare = 45;  // percent of the list's width
constexpr int kListMinWidth = 160;

// A CoolButton keeps its own Enabled state; a stand-in push button uses the widget's.
bool ButtonEnabled(const QWidget* button) {
    const QVariant own = button->property("Enabled");
    return own.isValid() ? own.toBool() : button->isEnabled();
}

bool IsWavName(const QString& path) { return path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive); }

// Keeps the local files whose names end in .wav, in any letter case; null data or data without
// URLs gives an empty list. Only the name counts here, and AddOne reads the contents later.
QStringList DroppedWavFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && IsWavName(url.toLocalFile())) files << url.toLocalFile();
    return files;
}

// Runs one statement of the batch; an error goes to the error report with no extra text.
void Guarded(const std::function<void()>& step) {
    // Retry runs the whole step again, so a step must bear being repeated. An answer other than
    // Retry or Abort gives the step up and returns, which lets the caller go on with its next one.
    for (;;) {
        try {
            step();
            return;
        } catch (...) {
            const Answer answer = ShowErrorReport(CurrentErrorInfo(QStringLiteral("frmMain")));
            if (answer == Answer::Retry) continue;
            if (answer == Answer::Abort) AbortProgram();
            return;
        }
    }
}

// Pool changes made while this lives write the queue file once, when it goes.
class OneQueueWrite {
public:
    // Reads the old state before switching the journal off. A nested instance therefore finds it
    // off, writes nothing and leaves the write to the outer one.
    OneQueueWrite() : was_(AudioQueueJournalEnabled()) { SetAudioQueueJournalEnabled(false); }
    ~OneQueueWrite() {
        SetAudioQueueJournalEnabled(was_);
        // The code that owns the object has to set changed; while it is false, the file is not
        // written.
        if (changed && was_) SaveLiveAudioQueue();
    }
    OneQueueWrite(const OneQueueWrite&) = delete;
    OneQueueWrite& operator=(const OneQueueWrite&) = delete;
    bool changed = false;

private:
    bool was_;
};

QLabel* TaggedLabel(QWidget* parent, const QString& name, int textId) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(kTextTagProperty, textId);
    return label;
}

}  // namespace

AudioPoolPage::AudioPoolPage(FileBrowser* browser, QWidget* parent) : QWidget(parent), browser_(browser) {
    setObjectName(QStringLiteral("AppFrame_2"));
    BuildControls();
}

void AudioPoolPage::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    auto* title = TaggedLabel(this, QStringLiteral("PageTitle_2"), kTextTitle);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    outer->addWidget(title);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    outer->addLayout(row, 1);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListAudioPool"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnCount(ColumnCount);
    auto* header = new QTreeWidgetItem;
    header->setData(ColObject, Qt::UserRole, kTextObject);
    header->setData(ColInformation, Qt::UserRole, kTextInformation);
    list_->setHeaderItem(header);
    list_->header()->setStretchLastSection(true);
    list_->header()->setSectionResizeMode(ColObject, QHeaderView::Interactive);
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
    // Drags and drops arrive at the viewport and key releases at the list itself, so the filter
    // goes on both.
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    list_->setMinimumWidth(kListMinWidth);
    row->addWidget(list_, 1);
    connect(list_, &QTreeWidget::itemChanged, this, &AudioPoolPage::RowChanged);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &AudioPoolPage::RefreshAudioPoolStatusBar);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    row->addLayout(side);
    add_ = MakeCoolButton(this, QStringLiteral("ButAddWAVtoPool"), 1279);
    delete_ = MakeCoolButton(this, QStringLiteral("ButDelItemFromPool"), 1005);
    for (QWidget* b : {add_, delete_}) side->addWidget(b);
    move_ = new PoolMoveControl(this);
    move_->setToolTip(QString::number(kTextMoveTip));
    side->addWidget(move_, 0, Qt::AlignHCenter);
    compress_ = new QCheckBox(this);
    compress_->setObjectName(QStringLiteral("CheckSendToCompress_1"));
    compress_->setProperty(kTextTagProperty, 1113);
    side->addWidget(compress_);
    side->addStretch(1);
    auto* counts = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        counts->addWidget(
            TaggedLabel(this, QStringLiteral("LabelFilesInAudioPool_%1").arg(i), i == 0 ? kTextObjects : kTextPending),
            i, 0);
        counts_[static_cast<std::size_t>(i)] = new QLabel(QStringLiteral("0"), this);
        counts_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lblFilesInAudioPool_%1").arg(i));
        counts_[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counts->addWidget(counts_[static_cast<std::size_t>(i)], i, 1);
    }
    side->addLayout(counts);
    process_ = MakeCoolButton(this, QStringLiteral("ButPoolProcess"), 1275);
    side->addWidget(process_);

    new ButtonRelay(add_, [this] { AddSelectedFiles(); });
    new ButtonRelay(delete_, [this] { RemoveSelected(); });
    new ButtonRelay(process_, [this] { ProcessAudioQueue(); });
    connect(move_, &PoolMoveControl::MoveUp, this, &AudioPoolPage::MovePoolItemsUp);
    connect(move_, &PoolMoveControl::MoveDown, this, &AudioPoolPage::MovePoolItemsDown);
    connect(compress_, &QCheckBox::clicked, this, [](bool on) { AppSettings.CompressAudio = on; });
}

// Works only the first time, as a second pass would connect the signals twice. The browser's list
// must already have its model: a view given another model gets a new selection model, and the
// connection made here would stay with the old one.
void AudioPoolPage::InitOnce() {
    if (initialised_) return;
    initialised_ = true;
    QListView* files = browser_->FileBoxM();
    files->setDragEnabled(true);
    files->setDragDropMode(QAbstractItemView::DragOnly);
    connect(files->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AudioPoolPage::FileListClicked);
    connect(files, &QListView::doubleClicked, this, [this] {
        if (ButtonEnabled(add_)) AddSelectedFiles();
    });
    RefreshLanguage();
    RefreshListAudioPool();
}

void AudioPoolPage::RefreshLanguage() {
    ApplyLanguage(this);
    // The command column is never narrower than its longest caption in this language.
    for (QWidget* b : {add_, delete_, process_}) b->setMinimumWidth(b->sizeHint().width());
    // The rows contain translated words, so they are filled again; doing it in place keeps the
    // selection.
    RefreshListAudioPool(false, true);
}

void AudioPoolPage::FitObjectColumn() {
    // File names can be long: the object column fits them up to a share of the list, the rest for information.
    list_->resizeColumnToContents(ColObject);
    // A viewport 400 pixels wide gives 400 * 45 / 100 = 180: a column fitted to 250 is cut to 180,
    // and one of 120 stays as it is.
    const int most = list_->viewport()->width() * kObjectColumnShare / 100;
    if (list_->columnWidth(ColObject) > most) list_->setColumnWidth(ColObject, most);
}

void AudioPoolPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const QSignalBlocker block(compress_);
    compress_->setChecked(AppSettings.CompressAudio);
    RefreshListAudioPool();
}

// The position counts from 1. Changing a row that is already in the list raises itemChanged, so
// the caller has to block the list's signals, as RefreshListAudioPool does.
void AudioPoolPage::FillRow(QTreeWidgetItem* row, int position) const {
    const AudioPoolItem& item = LiveAudioPool().At(position);
    const ImageList& images = StandardImageList();
    QString info;
    if (item.Kind == kPoolRipTrack) {
        row->setText(ColObject, GetText(kTextCd) + u' ' + QString::number(item.TrackInfo.Drive) + u' ' +
                                    GetText(kTextTrack) + u' ' + QString::number(item.TrackInfo.TrackNumber));
        row->setIcon(ColObject, images.Icon(images.IndexOf(QStringLiteral("CD"))));
        info = QStringLiteral("(");
    } else {
        row->setText(ColObject, QFileInfo(item.WavFileInfo.Path).fileName());
        row->setIcon(ColObject, images.Icon(images.IndexOf(QStringLiteral("WAV"))));
        // Track number 0 counts as unknown and is left out: 5 gives a text like "Track 5 (Album)
        // Artist-Title", 0 gives "(Album) Artist-Title".
        if (item.TagInfo.TrackNumber != 0)
            info = GetText(kTextTrack) + u' ' + QString::number(item.TagInfo.TrackNumber) + u' ';
        info += u'(';
    }
    info += item.TagInfo.AlbumTitle + QStringLiteral(") ") + item.TagInfo.Artist + u'-' + item.TagInfo.SongTitle;
    row->setText(ColInformation, info);
    row->setToolTip(ColObject, item.Kind == kPoolRipTrack ? QString() : item.WavFileInfo.Path);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(ColObject, item.Checked ? Qt::Checked : Qt::Unchecked);
}

// With noDisplay the rows are left alone and just the counts and the move control are renewed.
// With refreshWithoutClear the existing rows are filled in place, which keeps the selected row
// numbers; if the number of rows differs from the pool, the list is rebuilt all the same, and then
// the selection is lost and earlier row pointers are invalid.
void AudioPoolPage::RefreshListAudioPool(bool noDisplay, bool refreshWithoutClear) {
    const AudioPool& pool = LiveAudioPool();
    move_->setEnabled(pool.Count() > 0);
    if (!noDisplay) {
        // Holds back itemChanged, which would call RowChanged for the rows being filled, and also
        // itemSelectionChanged. The Delete button is therefore not adjusted when a rebuild drops
        // the selection; RefreshAudioPoolStatusBar does that.
        const QSignalBlocker block(list_);
        if (refreshWithoutClear && list_->topLevelItemCount() == pool.Count()) {
            for (int i = 1; i <= pool.Count(); ++i) FillRow(list_->topLevelItem(i - 1), i);
        } else {
            list_->clear();
            QList<QTreeWidgetItem*> rows;
            rows.reserve(pool.Count());
            for (int i = 1; i <= pool.Count(); ++i) {
                auto* row = new QTreeWidgetItem;
                FillRow(row, i);
                rows << row;
            }
            list_->addTopLevelItems(rows);
        }
        FitObjectColumn();
    }
    counts_[0]->setText(QString::number(pool.Count()));
    counts_[1]->setText(QString::number(AudioPoolCheckedCount(pool)));
}

void AudioPoolPage::RefreshAudioPoolStatusBar() {
    const AudioPool& pool = LiveAudioPool();
    const QString time = GetText(kTextTime) + QStringLiteral(": ");
    // The total is rounded to whole seconds before it becomes text, so 61.5 counts as 62.
    if (pool.Count() == 0)
        emit StatusTexts(GetText(kTextIdle), time + SecondsToText(0));
    else
        emit StatusTexts(QString::number(pool.Count()) + u' ' + GetText(kTextObjects),
                         time + SecondsToText(std::llround(AudioPoolTotalSeconds(pool))));
    SetButtonEnabled(add_, addAllowed_ && !browser_->SelectedFileNames().isEmpty());
    SetButtonEnabled(delete_, !list_->selectedItems().isEmpty());
}

// Add is allowed when something is selected, unless the current file is a WAV file with a format
// code other than 1, which is plain PCM. Just the current file is opened; the rest of a multiple
// selection is not read until AddOne.
void AudioPoolPage::FileListClicked() {
    const QModelIndex current = browser_->FileBoxM()->currentIndex();
    const QString path = current.isValid() ? JoinPath(browser_->Path(), current.data().toString()) : QString();
    addAllowed_ = !browser_->SelectedFileNames().isEmpty();
    if (!path.isEmpty() && FileExists(path)) {
        cFile file;
        file.SetFullFileName(path);
        if (file.Identify() == kNatureWav)
            if (auto* wav = dynamic_cast<const cFileWAV*>(file.CurrentObject()))
                addAllowed_ = addAllowed_ && wav->FormatCode() == kPcmFormat;
    }
    RefreshAudioPoolStatusBar();
}

// Puts one file into the pool and returns true only if it was added. The list and the status bar
// are not refreshed here; the callers do that once for the whole batch.
bool AudioPoolPage::AddOne(const QString& path) {
    AudioPoolItem item;
    item.Kind = kPoolCompressFile;
    item.Checked = true;
    // ReadWavFileInfo gives its failure flag: true when the file is no WAV file or the user gave up on it.
    if (ReadWavFileInfo(path, item.WavFileInfo)) return false;
    ReadAttachInfo(path, item.TagInfo);
    // The search compares the complete item, so it comes after both reads. A result other than 0
    // counts as already present, and the file is turned down.
    if (AudioPoolFind(LiveAudioPool(), item) != 0) return false;
    AudioPoolAdd(LiveAudioPool(), item);
    return true;
}

bool AudioPoolPage::AddFiles(const QStringList& paths) {
    bool added = false;
    {
        OneQueueWrite write;
        // AddOne stands before || so that it runs for every WAV name; the other way round, the
        // first success would skip the files after it.
        for (const QString& path : paths)
            if (IsWavName(path)) added = AddOne(path) || added;
        write.changed = added;
    }
    if (added)
        RefreshListAudioPool();
    else
        QApplication::beep();
    RefreshAudioPoolStatusBar();
    return added;
}

void AudioPoolPage::AddSelectedFiles() {
    QStringList paths;
    for (const QString& name : browser_->SelectedFileNames()) paths << JoinPath(browser_->Path(), name);
    bool added = false;
    {
        OneQueueWrite write;
        for (const QString& path : paths) added = AddOne(path) || added;
        write.changed = added;
    }
    if (added)
        RefreshListAudioPool();
    else
        QApplication::beep();
    RefreshAudioPoolStatusBar();
}

void AudioPoolPage::RemoveSelected() {
    QList<int> rows;
    for (QTreeWidgetItem* item : list_->selectedItems()) rows << list_->indexOfTopLevelItem(item);
    if (rows.isEmpty()) return;
    // Sorting puts the lowest row first, which the new selection below relies on, and lets the
    // removal run from the end.
    std::sort(rows.begin(), rows.end());
    {
        OneQueueWrite write;
        // From the last row up, so the earlier positions stay as they were.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) AudioPoolRemove(LiveAudioPool(), *it + 1);
        write.changed = true;
    }
    RefreshListAudioPool();
    const int count = list_->topLevelItemCount();
    if (count > 0) {
        // Selects the row above the first one removed. Taking rows 3 and 5 out of 8 leaves 6 rows
        // and selects row 2; taking row 0 gives -1, which is raised to 0. The count must be above
        // 0, as clamp needs a lower bound no higher than the upper one.
        const int select = std::clamp(rows.first() - 1, 0, count - 1);
        QTreeWidgetItem* row = list_->topLevelItem(select);
        list_->setCurrentItem(row);
        row->setSelected(true);
        list_->scrollToItem(row);
    }
    RefreshAudioPoolStatusBar();
}

void AudioPoolPage::RowChanged(QTreeWidgetItem* row, int column) {
    if (column != ColObject) return;
    const int position = list_->indexOfTopLevelItem(row) + 1;
    const bool value = row->checkState(ColObject) == Qt::Checked;
    // Nothing is written when the pool already agrees, for instance when something other than the
    // check mark changed in this column.
    if (AudioPoolItemChecked(LiveAudioPool(), position) == value) return;
    AudioPoolItemChecked(LiveAudioPool(), position, &value);
    // The rows are left alone because this one is in the middle of its own change signal and
    // already shows the right mark; only the counts need renewing.
    RefreshListAudioPool(true, false);
    RefreshAudioPoolStatusBar();
}

void AudioPoolPage::MovePoolItemsUp() {
    const int count = list_->topLevelItemCount();
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (list_->topLevelItem(i)->isSelected()) first = i;
    // With the top row selected nothing moves at all, which keeps the other selected rows from
    // closing up against it.
    if (first <= 0) return;
    list_->setUpdatesEnabled(false);
    std::vector<int> marked;
    {
        OneQueueWrite write;
        // Goes from top to bottom, because the list still shows the old order while the pool
        // changes. With B and C selected in A B C D, B moves from position 2 to 1 and C from 3 to
        // 2, giving B C A D. Starting with C would push B to position 3, and the move from 2 would
        // then take C again.
        for (int i = first; i < count; ++i) {
            if (!list_->topLevelItem(i)->isSelected()) continue;
            AudioPoolMoveItem(LiveAudioPool(), i + 1, i);
            if (i - 1 < kMaxMarkedRows) marked.push_back(i - 1);
        }
        write.changed = true;
    }
    // The number of rows is the same, so they are filled in place. The selection still lies on the
    // old row numbers and is set anew from marked.
    RefreshListAudioPool(false, true);
    list_->clearSelection();
    for (int r : marked) list_->topLevelItem(r)->setSelected(true);
    list_->setUpdatesEnabled(true);
    if (!marked.empty()) list_->scrollToItem(list_->topLevelItem(marked.front()));
    RefreshAudioPoolStatusBar();
}

void AudioPoolPage::MovePoolItemsDown() {
    const int count = list_->topLevelItemCount();
    int last = -1;
    for (int i = count - 1; i >= 0 && last < 0; --i)
        if (list_->topLevelItem(i)->isSelected()) last = i;
    if (last < 0 || last == count - 1) return;
    list_->setUpdatesEnabled(false);
    std::vector<int> marked;
    {
        OneQueueWrite write;
        // Goes from bottom to top for the mirrored reason: with B and C selected in A B C D, C
        // moves from position 3 to 4 and B from 2 to 3, giving A D B C, and marked holds rows 3
        // and 2.
        for (int i = last; i >= 0; --i) {
            if (!list_->topLevelItem(i)->isSelected()) continue;
            AudioPoolMoveItem(LiveAudioPool(), i + 1, i + 2);
            if (i + 1 < kMaxMarkedRows) marked.push_back(i + 1);
        }
        write.changed = true;
    }
    RefreshListAudioPool(false, true);
    list_->clearSelection();
    // NoUpdate takes the current row along with the moved block without selecting anything; the
    // marked rows are selected next.
    list_->setCurrentItem(list_->topLevelItem(last + 1), 0, QItemSelectionModel::NoUpdate);
    for (int r : marked) list_->topLevelItem(r)->setSelected(true);
    if (!marked.empty()) list_->scrollToItem(list_->topLevelItem(marked.front()));
    list_->setUpdatesEnabled(true);
    RefreshAudioPoolStatusBar();
}

void AudioPoolPage::ProcessAudioQueue() {
    // A request that comes during a batch, or while another job is running, is dropped and not
    // queued.
    if (running_ || JobRunning()) return;
    running_ = true;
    RuntimeState& rt = AppSettings.Runtime;
    // The shut-down stops the batch after the item in hand; the compression of that item is cancelled.
    SetRunningJobStop([&rt] {
        rt.StopCompress = true;
        rt.StopRip = true;
        CancelCompression();
    });
    // Read once, so the start and the end act alike even if the option changes during the batch.
    const bool screenSaver = AppSettings.General.ScreenSaverTurnOff;
    if (batchGuard_) batchGuard_(true);
    // Every way out gives the poll and the screen saver back and clears the job.
    const auto restore = qScopeGuard([&] {
        if (screenSaver) CurrentOptionsHost().SetScreenSaverSuspended(true);
        if (batchGuard_) batchGuard_(false);
        ClearRunningJob();
        running_ = false;
    });
    if (screenSaver) Guarded([] { CurrentOptionsHost().SetScreenSaverSuspended(false); });
    // Each step has its own Guarded, so after an error in the batch the list can still be
    // refreshed and BatchFinished sent. running_ is still set while directly connected handlers
    // run, so a call from there to ProcessAudioQueue returns at once.
    Guarded([] { ProcessAudioPool(LiveAudioPool()); });
    Guarded([this] { RefreshListAudioPool(); });
    Guarded([this] { emit BatchFinished(); });
    Guarded([this] { RefreshAudioPoolStatusBar(); });
}

bool AudioPoolPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport()) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // The drag enter event is derived from the drag move event, so this cast fits both
                // cases. Returning true below keeps the list's own drag handling from deciding
                // again.
                auto* drag = static_cast<QDragMoveEvent*>(event);
                if (!DroppedWavFiles(drag->mimeData()).isEmpty()) {
                    drag->setDropAction(Qt::CopyAction);
                    drag->accept();
                } else {
                    drag->ignore();
                }
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QStringList files = DroppedWavFiles(drop->mimeData());
                if (files.isEmpty()) {
                    drop->ignore();
                    QApplication::beep();
                    return true;
                }
                // Reports a copy to the source, so a drag begun as a move does not lead it to
                // delete the files.
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                AddFiles(files);
                return true;
            }
            default:
                break;
        }
    } else if (watched == list_ && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is not tested, so the Del key of the number pad works as well.
        if (key->key() == Qt::Key_Delete &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            RemoveSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvel
