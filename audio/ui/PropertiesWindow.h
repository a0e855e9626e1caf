#pragma once
// The small tool window beside the tag editor that shows the technical properties of the selected file: a
// general panel for content that was not recognised, and one panel each for MPEG audio, WAV and Ogg Vorbis.

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

#include <map>

#include "foundation/ui/NotifyStyleForm.h"

namespace quorvel {

class AudioFormatObject;
class cFile;

class MP3Propiedades : public QWidget, public NotifyStyleForm {
    Q_OBJECT
public:
    enum Panel { kPanelGeneral = 0, kPanelMpeg = 1, kPanelWav = 2, kPanelOgg = 3 };

    MP3Propiedades();

    // Shows the properties of a file (its current object when the content was recognised); null clears the
    // window. False when nothing was shown.
    bool UpdateWindowWithObject(const cFile* file);
    bool UpdateWindowWithObject(const AudioFormatObject* object);

    int CurrentPanel() const { return panels_->currentIndex(); }
    // The value label of a row, by the row's key ("MPEG", "Bitrate", ...) on a panel.
    QString Value(Panel panel, const QString& row) const;
    QString DateText() const { return date_->text(); }
    // Unloading gives the current place back to the owner.
    void Unload();

private:
    void AddRow(Panel panel, const QString& key, const QString& caption, int textId);
    void SetValue(Panel panel, const QString& row, const QString& text);
    void ClearValues();
    void KeepOnScreen();
    void ShowDate(const QString& path);

    QStackedWidget* panels_;
    QLabel* date_;
    std::map<std::pair<int, QString>, QLabel*> values_;
};

}  // namespace quorvel
