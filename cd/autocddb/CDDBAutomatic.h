#pragma once
// The queue of discs waiting for an automatic CDDB lookup, "AutoCDDB.qrv" in the state folder. Every
// operation reads the file and, when it changes something, writes it anew beside itself and renames it into
// place. A file with another header or version is left alone.

#include <QString>

namespace quorvel {

class cAlbumEntry;

inline constexpr char kAutoCddbFileName[] = "AutoCDDB.qrv";

// The queue file of the running program.
QString DefaultAutoCddbPath();

class cCDDBAutomatic {
public:
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    // The header's all-items count as last read or written.
    int AllItemsCount() const { return allItems_; }

    // Queues the disc, or refreshes its record when it waits already. The id "00000000" is never queued.
    // False when the file could not be used or written.
    bool AddItem(cAlbumEntry& album);
    // Marks the disc's record done. False when it is not queued or the file could not be written.
    bool RemoveItem(const QString& cddbId);
    // Marks the disc's record failed with `failCode`. False when it is not queued.
    bool MarkItemFail(const QString& cddbId, int failCode);
    // Drops done records (and failed ones with `purgeFails`), counts the rest anew and cuts the file.
    bool Purge(bool purgeFails);
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    QString fileName_;
    int allItems_ = 0;
    bool cancelled_ = false;
};

}  // namespace quorvel
