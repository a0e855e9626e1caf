#pragma once
// The tag editor page: song, artist, album, comment, year, track and genre of the file chosen in the file
// browser, with "Fix" boxes that keep a value from file to file, an automatic track count, renaming the file
// from its tag, and a jump to the next file after saving.

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "audio/tag/Tag.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quorvel {

class FileBrowser;

class TagEditorPage : public QWidget {
    Q_OBJECT
public:
    // Text boxes by their index in the program: song, artist, album, comment, year, file name.
    enum Field { kSong = 0, kArtist, kAlbum, kComment, kYear, kFileName, kFieldCount };
    // "Fix" boxes and options by index: 0..5 song..genre, 6 Rename File, 7 track, 8 Auto increment.
    static constexpr int kPreserveGenre = 5;
    static constexpr int kPreserveRename = 6;
    static constexpr int kPreserveTrack = 7;
    static constexpr int kPreserveAutoIncrement = 8;

    TagEditorPage(FileBrowser* browser, QWidget* parent = nullptr);
    ~TagEditorPage() override;

    // The page's one-time preparation: genre and rename-style lists, the stored rename style.
    void InitOnce();
    void RefreshLanguage();

    // A click on a file of the browser's single list.
    void ChooseFile(const QString& name);
    void TAGToForm(const TAG& tag);
    void FormToTAG(TAG& tag);
    void EnableID3Box(bool disable = false);
public slots:
    // The Save button: the tag, the rename, and the entry to select after it.
    void Save();

public:
    const TAG& EditorTag() const { return *tag_; }
    QString StatusText() const;

    QLineEdit* Text(int field) const { return texts_.at(static_cast<std::size_t>(field)); }
    QSpinBox* TrackBox() const { return track_; }
    QComboBox* GenreList() const { return genre_; }
    QComboBox* RenameStyleList() const { return renameStyle_; }
    QCheckBox* Preserve(int index) const { return preserve_.at(static_cast<std::size_t>(index)); }
    QCheckBox* JumpNext() const { return jumpNext_; }
    QWidget* SaveButton() const { return saveButton_; }
    QLabel* FileNameLed() const { return led_; }

signals:
    void StatusChanged(const QString& text);

private:
    void RefreshFileNameBox();
    void UpdateFileNameLed(const QString& name);
    // False (with the reason told) when the file could not be renamed; the tag keeps its source then.
    bool RenameTaggedFile();

    FileBrowser* browser_;
    std::unique_ptr<TAG> tag_;
    FileNature nature_ = kNatureByExtension;
    std::array<QLineEdit*, kFieldCount> texts_{};
    std::array<QLabel*, kFieldCount> labels_{};
    QSpinBox* track_ = nullptr;
    QComboBox* genre_ = nullptr;
    QComboBox* renameStyle_ = nullptr;
    std::array<QCheckBox*, 9> preserve_{};
    QCheckBox* jumpNext_ = nullptr;
    QWidget* saveButton_ = nullptr;
    QLabel* led_ = nullptr;
    bool filling_ = false;
};

}  // namespace quorvel
