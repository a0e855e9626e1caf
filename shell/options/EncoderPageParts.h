#pragma once
// Pieces several encoder pages share: the version and web-address lines, the program path row of the
// command-line encoders, and the variable-bit-rate quality slider.

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

struct EncoderVersion;

namespace quorvel {

// "Version" and the version text (`LabelCompVersion(index)`), then "Internet" and the link (`lblCompURL(index)`).
struct VersionLines {
    QLabel* Version = nullptr;
    QLabel* Url = nullptr;
    QLabel* Engine = nullptr;
};
VersionLines MakeVersionLines(QWidget* parent, int index, const QString& address, QGridLayout* grid, int row);
// The same for a block encoder library, with a third line for its engine's version (rows 0 to 2 of `grid`);
// `family` names the controls: "lbl<family>Engine" and "Label<family>DLLEngine".
VersionLines MakeLibraryVersionLines(QWidget* parent, int index, const QString& address, QGridLayout* grid,
                                     const QString& family);
// Shows a block encoder library's versions and home page in those lines.
void ShowLibraryVersion(const VersionLines& lines, const EncoderVersion& version);
// A link label's address, shown underlined; a click opens it.
void SetLinkText(QLabel* label, const QString& address);
QString LinkText(const QLabel* label);
// The version text of a block encoder library: "1.02" from 1 and 2.
QString TwoPartVersion(int major, int minor);

// A command-line encoder's program: the path box (`TextCompPath(index)`), Browse and Auto locate.
class ProgramPathRow : public QWidget {
    Q_OBJECT
public:
    // `encoderName` is the name the version reader knows; `programName` the file Browse and Auto locate offer.
    ProgramPathRow(int index, const QString& encoderName, const QString& programName, QWidget* parent);
    QLineEdit* PathBox() const { return path_; }
    QString Path() const;
    void SetPath(const QString& path);
    // Takes a chosen file when it is an executable file, and reads its version. False (nothing changed) else.
    bool AcceptProgramFile(const QString& file);
    // Searches the program in the suite's helper folder, on the PATH, then below the home folder and the root.
    void Locate();
    QString ProgramName() const { return programName_; }

signals:
    // The version of the program now in the box ("" when it has none); the page re-enables its bit rates.
    void VersionRead(const QString& version);

private:
    void Browse();

    QString encoderName_;
    QString programName_;
    QLineEdit* path_;
    QPushButton* browse_;
    QPushButton* locate_;
};

// A vertical quality slider, 1 (top, "High") to 10 (bottom, "Low"), with its three labels.
class QualitySlider : public QWidget {
    Q_OBJECT
public:
    QualitySlider(const char* name, QWidget* parent);
    int Value() const;
    void SetValue(int value);
    QSlider* Slider() const { return slider_; }

private:
    QSlider* slider_;
};

}  // namespace quorvel
