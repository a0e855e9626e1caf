#pragma once
// The file browser the tag editor and the audio pool pages share: the drive box with the folder list under it
// on the left, and on the right the file list of the current page (single selection for the tag editor,
// multiple for the audio pool) in the same place. Folders and files come from the file system model, which
// reads a folder in the background, so a folder of many thousands of files does not hold the window up.

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QStackedWidget;
class QTreeView;

namespace quorvel {

inline constexpr char kNetworkDrivesKey[] = "EXPLORETHENET";

class FileBrowser : public QWidget {
    Q_OBJECT
public:
    explicit FileBrowser(QWidget* parent = nullptr);

    // Fills the drive box (home, root, volumes and the network entry) and goes to the home folder.
    void FillDrives();
    // Chooses the first drive whose key equals `key` ignoring case, and goes to it as a choice by the user.
    void SelectDriveByKey(const QString& key);
    QString GetSelectedDriveKey() const;

    QString Path() const { return path_; }
    void SetPath(const QString& folder);

    // Which file list is shown: the single-selection one (false) or the multiple-selection one (true).
    void ShowMultipleList(bool multiple);
    bool MultipleListShown() const { return multiple_; }
    void SetFilePattern(const QString& pattern, bool multiple);
    QString FilePattern(bool multiple) const;
    // The names of the single list's entries in their shown order (loaded so far).
    QStringList FileNames() const;
    // The chosen entry of the single list, or empty.
    QString SelectedFileName() const;
    // Chooses the first entry of the single list with that name (when the folder holds it), as a click would.
    bool SelectFileName(const QString& name);
    // The chosen entries of the multiple list.
    QStringList SelectedFileNames() const;
    // Captions again in the current language.
    void RefreshLanguage() { UpdateFilesCaption(); }
    // Reads the drives and the current folder again.
    void Refresh();
    // True when the file lists have read the current folder.
    bool FolderLoaded() const { return loaded_; }

    QComboBox* DriveBox() const { return driveBox_; }
    QTreeView* DirBox() const { return dirBox_; }
    QListView* FileBox() const { return fileBox_; }
    QListView* FileBoxM() const { return fileBoxM_; }

signals:
    void FolderChanged(const QString& path);
    // A click (or a move of the current entry) in the single list; `name` is empty when nothing is chosen.
    void FileChosen(const QString& name);
    void FileActivated(const QString& name);
    void FolderLoadedChanged();

private:
    void DriveChosen(int index);
    void UpdateFilesCaption();
    QString RowName(const QListView* view, int row) const;

    QComboBox* driveBox_ = nullptr;
    QTreeView* dirBox_ = nullptr;
    QListView* fileBox_ = nullptr;
    QListView* fileBoxM_ = nullptr;
    QStackedWidget* fileStack_ = nullptr;
    QLabel* folderCaption_ = nullptr;
    QLabel* filesCaption_ = nullptr;
    QFileSystemModel* dirModel_ = nullptr;
    QFileSystemModel* fileModel_ = nullptr;
    QFileSystemModel* fileModelM_ = nullptr;
    QString path_;
    QString pattern_ = QStringLiteral("*.mp3;*.wav;*.ogg");
    QString patternM_ = QStringLiteral("*.wav");
    bool multiple_ = false;
    bool loaded_ = false;
    bool choosingDrive_ = false;
};

// A pattern list as the file lists take it ("*.mp3;*.wav") split into name filters.
QStringList PatternFilters(const QString& pattern);

}  // namespace quorvel
