#pragma once
// How code below the shell reaches the main window: its caption, the track selection of the CD ripper page and
// the refreshes of the audio pool page. The main window installs itself; tests install a recording fake.

#include <QString>

namespace quorvel {

class MainFormLink {
public:
    virtual ~MainFormLink() = default;
    // The window's caption without any job status (what progress texts are put after).
    virtual QString MainWindowCaption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Whether the track (1-based) is selected in the CD ripper page's track list.
    virtual bool IsTrackSelected(int track) const = 0;
    virtual void RefreshListAudioPool() = 0;
    virtual void RefreshAudioPoolStatusBar() = 0;
};

// Installs the main window (null while there is none). The caller keeps ownership.
void SetMainForm(MainFormLink* form);
// The main window, or null before it is loaded and after it is unloaded.
MainFormLink* MainForm();

}  // namespace quorvel
