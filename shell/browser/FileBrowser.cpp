#include "shell/browser/FileBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "foundation/SettingsStore.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"
#include "shell/browser/DriveComboFiller.h"
#include "shell/icons/ImageList.h"

namespace quorvel {

namespace {

constexpr int kTextTreeCaption = 1047;
constexpr int kTextFilesCaption = 1048;
constexpr int kTextNetworkDrives = 1334;
constexpr int kTextUnreadableDrive = 1074;

QListView* MakeFileList(QWidget* parent, const char* name, QAbstractItemModel* model, bool multiple) {
    auto* view = new QListView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    // Uniform rows and batched layout keep a folder of many thousands of files quick to show and scroll.
    view->setUniformItemSizes(true);
    view->setLayoutMode(QListView::Batched);
    view->setBatchSize(500);
    view->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setProperty("controlKind", QStringLiteral("FileListBox"));
    return view;
}

QFileSystemModel* MakeFileModel(QObject* parent) {
    auto* model = new QFileSystemModel(parent);
    model->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    model->setNameFilterDisables(false);
    model->setReadOnly(true);
    // By name, and kept so as files come and go. The model sorts itself: a sorting proxy in front of it lost
    // track of its entries when a folder changed while a choice was being handled, and crashed.
    model->sort(0, Qt::AscendingOrder);
    return model;
}

// Hides the folders among a list's rows and shows everything else. The rows are hidden in the view, not
// filtered out by a proxy model: a proxy in front of the file model lost track of its entries when the folder
// changed while a choice was being handled.
void HideFolders(QListView* view, const QFileSystemModel* model) {
    const QModelIndex root = view->rootIndex();
    if (!root.isValid()) return;
    const int rows = model->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const bool folder = model->isDir(model->index(row, 0, root));
        if (view->isRowHidden(row) != folder) view->setRowHidden(row, folder);
    }
}

}  // namespace

QStringList PatternFilters(const QString& pattern) {
    QStringList filters;
    for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts))
        if (const QString p = part.trimmed(); !p.isEmpty()) filters << p;
    return filters;
}

FileBrowser::FileBrowser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FileBrowser"));

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(4);
    folderCaption_ = new QLabel(left);
    folderCaption_->setObjectName(QStringLiteral("lblTitle_0"));
    folderCaption_->setProperty("tag", kTextTreeCaption);
    driveBox_ = new QComboBox(left);
    driveBox_->setObjectName(QStringLiteral("DriveBox"));
    driveBox_->setProperty("controlKind", QStringLiteral("DriveListBox"));
    driveBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    driveBox_->setMinimumContentsLength(8);
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setReadOnly(true);
    dirModel_->setRootPath(QStringLiteral("/"));
    dirBox_ = new QTreeView(left);
    dirBox_->setObjectName(QStringLiteral("DirBox"));
    dirBox_->setProperty("controlKind", QStringLiteral("DirListBox"));
    dirBox_->setModel(dirModel_);
    dirBox_->setHeaderHidden(true);
    for (int column = 1; column < dirModel_->columnCount(); ++column) dirBox_->hideColumn(column);
    dirBox_->setUniformRowHeights(true);
    dirBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(folderCaption_);
    leftLayout->addWidget(driveBox_);
    leftLayout->addWidget(dirBox_, 1);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(4);
    filesCaption_ = new QLabel(right);
    filesCaption_->setObjectName(QStringLiteral("lblTitle_1"));
    fileModel_ = MakeFileModel(this);
    fileModelM_ = MakeFileModel(this);
    fileBox_ = MakeFileList(right, "FileBox", fileModel_, false);
    fileBoxM_ = MakeFileList(right, "FileBoxM", fileModelM_, true);
    fileStack_ = new QStackedWidget(right);
    fileStack_->addWidget(fileBox_);
    fileStack_->addWidget(fileBoxM_);
    rightLayout->addWidget(filesCaption_);
    rightLayout->addWidget(fileStack_, 1);

    // The splitter between the two halves belongs to the main window, which stores its place.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(right);
    left->setObjectName(QStringLiteral("BrowserFolders"));
    right->setObjectName(QStringLiteral("BrowserFiles"));

    fileModel_->setNameFilters(PatternFilters(pattern_));
    fileModelM_->setNameFilters(PatternFilters(patternM_));
    UpdateFilesCaption();

    connect(driveBox_, &QComboBox::activated, this, &FileBrowser::DriveChosen);
    connect(dirBox_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid()) SetPath(dirModel_->filePath(current));
    });
    connect(fileBox_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        emit FileChosen(current.isValid() ? current.data().toString() : QString());
    });
    connect(fileBox_, &QListView::activated, this,
            [this](const QModelIndex& index) { emit FileActivated(index.data().toString()); });
    // The folders above the current one arrive in the background and are sorted as they come; the current
    // folder is brought back into view each time one of them has been read.
    connect(dirModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        if (path_ != folder && !path_.startsWith(folder == u"/" ? folder : folder + u'/')) return;
        const QModelIndex current = dirModel_->index(path_);
        if (!current.isValid()) return;
        const QSignalBlocker block(dirBox_->selectionModel());
        dirBox_->setCurrentIndex(current);
        dirBox_->scrollTo(current, QAbstractItemView::PositionAtCenter);
    });
    // The models hide folders from the file lists; when the folders above the current one are read and hidden,
    // a list loses its place and would show the top of the file system. It is put back on the current folder.
    for (const auto& list : {std::pair{fileBox_, fileModel_}, {fileBoxM_, fileModelM_}}) {
        QListView* view = list.first;
        QFileSystemModel* model = list.second;
        const auto keepRoot = [this, view, model] {
            if (path_.isEmpty() || view->rootIndex().isValid()) return;
            view->setRootIndex(model->index(path_));
        };
        connect(model, &QAbstractItemModel::rowsRemoved, this, keepRoot);
        connect(model, &QAbstractItemModel::layoutChanged, this, keepRoot);
        connect(model, &QAbstractItemModel::modelReset, this, keepRoot);
    }
    // The file model keeps, whatever its filter, the folders on the way to every folder it was once set to, and
    // shows them among the files of their parent: the lists hide every folder, so they show files only.
    for (const auto& list : {std::pair{fileBox_, fileModel_}, {fileBoxM_, fileModelM_}}) {
        QListView* view = list.first;
        QFileSystemModel* model = list.second;
        const auto hide = [view, model] { HideFolders(view, model); };
        connect(model, &QAbstractItemModel::rowsInserted, this, hide);
        connect(model, &QAbstractItemModel::layoutChanged, this, hide);
        connect(model, &QAbstractItemModel::modelReset, this, hide);
        connect(model, &QFileSystemModel::directoryLoaded, this, hide);
    }
    connect(fileModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
        if (folder != path_) return;
        loaded_ = true;
        emit FolderLoadedChanged();
    });
}

void FileBrowser::FillDrives() {
    const QSignalBlocker block(driveBox_);
    driveBox_->clear();
    KorvaneNewDriveCombo::DriveComboAddLocalDrives(driveBox_);
    const ImageList& images = StandardImageList();
    driveBox_->addItem(images.Icon(images.IndexOf(QStringLiteral("WAITLOGO"))), GetText(kTextNetworkDrives),
                       QString::fromLatin1(kNetworkDrivesKey));
}

QString FileBrowser::GetSelectedDriveKey() const { return driveBox_->currentData().toString(); }

void FileBrowser::SelectDriveByKey(const QString& key) {
    for (int i = 0; i < driveBox_->count(); ++i) {
        if (driveBox_->itemData(i).toString().compare(key, Qt::CaseInsensitive) != 0) continue;
        {
            const QSignalBlocker block(driveBox_);
            driveBox_->setCurrentIndex(i);
        }
        DriveChosen(i);
        return;
    }
}

void FileBrowser::DriveChosen(int index) {
    if (index < 0 || choosingDrive_) return;
    choosingDrive_ = true;
    QString key = driveBox_->itemData(index).toString();
    if (key == QLatin1String(kNetworkDrivesKey)) {
        const QSignalBlocker block(driveBox_);
        driveBox_->removeItem(index);
        KorvaneNewDriveCombo::DriveComboAddNetworkDrives(driveBox_, false);
        // The network entries take the place the network item had; the old entries stay before them.
        const int chosen = std::min(index, driveBox_->count() - 1);
        driveBox_->setCurrentIndex(chosen);
        key = driveBox_->itemData(chosen).toString();
    }
    if (!key.isEmpty() && QDir(key).isReadable()) {
        SetPath(key);
    } else {
        CurrentUserQuestions().ShowMessage(QString::fromUtf8(kProgramTitle), GetText(kTextUnreadableDrive),
                                           MessageIcon::Warning);
        // Back to the drive the folder list is on.
        const QSignalBlocker block(driveBox_);
        for (int i = 0; i < driveBox_->count(); ++i)
            if (path_.startsWith(driveBox_->itemData(i).toString())) driveBox_->setCurrentIndex(i);
    }
    choosingDrive_ = false;
}

void FileBrowser::SetPath(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    if (clean == path_) return;
    path_ = clean;
    loaded_ = false;
    const QModelIndex dirIndex = dirModel_->index(path_);
    if (dirIndex.isValid() && dirBox_->currentIndex() != dirIndex) {
        const QSignalBlocker block(dirBox_->selectionModel());
        dirBox_->setCurrentIndex(dirIndex);
        dirBox_->expand(dirIndex);
        dirBox_->scrollTo(dirIndex, QAbstractItemView::PositionAtCenter);
    }
    fileBox_->setRootIndex(fileModel_->setRootPath(path_));
    fileBoxM_->setRootIndex(fileModelM_->setRootPath(path_));
    HideFolders(fileBox_, fileModel_);
    HideFolders(fileBoxM_, fileModelM_);
    emit FolderChanged(path_);
}

void FileBrowser::ShowMultipleList(bool multiple) {
    multiple_ = multiple;
    fileStack_->setCurrentWidget(multiple ? fileBoxM_ : fileBox_);
    UpdateFilesCaption();
}

void FileBrowser::SetFilePattern(const QString& pattern, bool multiple) {
    (multiple ? patternM_ : pattern_) = pattern;
    (multiple ? fileModelM_ : fileModel_)->setNameFilters(PatternFilters(pattern));
    UpdateFilesCaption();
}

QString FileBrowser::FilePattern(bool multiple) const { return multiple ? patternM_ : pattern_; }

void FileBrowser::UpdateFilesCaption() {
    // The caption keeps its text up to its colon and names the pattern of the list shown.
    QString caption = GetText(kTextFilesCaption);
    if (const qsizetype colon = caption.indexOf(u':'); colon >= 0) caption.truncate(colon + 1);
    filesCaption_->setText(caption + u' ' + (multiple_ ? patternM_ : pattern_));
}

QString FileBrowser::RowName(const QListView* view, int row) const {
    return view->model()->index(row, 0, view->rootIndex()).data().toString();
}

QStringList FileBrowser::FileNames() const {
    QStringList names;
    const int rows = fileModel_->rowCount(fileBox_->rootIndex());
    names.reserve(rows);
    for (int row = 0; row < rows; ++row)
        if (!fileBox_->isRowHidden(row)) names << RowName(fileBox_, row);
    return names;
}

QString FileBrowser::SelectedFileName() const {
    const QModelIndex current = fileBox_->currentIndex();
    return current.isValid() ? current.data().toString() : QString();
}

bool FileBrowser::SelectFileName(const QString& name) {
    const QModelIndex index = fileModel_->index(QDir(path_).filePath(name));
    if (!index.isValid() || index.parent() != fileBox_->rootIndex() || fileModel_->isDir(index)) return false;
    // Into view first: what the choice sets off may change the folder (an extension put right, a conversion),
    // after which `index` points at nothing.
    fileBox_->scrollTo(index);
    if (fileBox_->currentIndex() == index)
        emit FileChosen(name);  // choosing the chosen entry again reloads it
    else
        fileBox_->setCurrentIndex(index);
    return true;
}

QStringList FileBrowser::SelectedFileNames() const {
    QStringList names;
    // A list selects only the name column of its rows: selectedRows() would ask for every column of the model.
    for (const QModelIndex& index : fileBoxM_->selectionModel()->selectedIndexes())
        if (index.column() == 0) names << index.data().toString();
    return names;
}

void FileBrowser::Refresh() {
    const QString key = GetSelectedDriveKey();
    FillDrives();
    const QSignalBlocker block(driveBox_);
    for (int i = 0; i < driveBox_->count(); ++i)
        if (driveBox_->itemData(i).toString() == key) driveBox_->setCurrentIndex(i);
    UpdateFilesCaption();
}

}  // namespace quorvel
