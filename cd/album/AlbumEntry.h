#pragma once
// One disc as CDDB and CD-Text describe it: album texts, the disc's ids and TOC, and a tag per track. Track n
// is item n (1-based); the list grows to the highest track stored.

#include <QString>
#include <QStringList>

#include <vector>

#include "audio/tag/Tag.h"

namespace quorvel {

class cAlbumEntry {
public:
    void Clear();

    QString AlbumTitle() const { return albumTitle_; }
    void SetAlbumTitle(const QString& title);  // every item's album title too
    QString Artist() const { return artist_; }
    void SetArtist(const QString& artist);  // every item's album artist too
    int Year() const { return year_; }
    void SetYear(int year) { year_ = year; }
    QString Genre() const { return genre_; }
    void SetGenre(const QString& genre) { genre_ = genre; }
    QString SourceTOC() const { return sourceToc_; }
    void SetSourceTOC(const QString& toc) { sourceToc_ = toc; }

    // The id read as hexadecimal, stored as 8 upper-case digits; a text that is not hexadecimal gives "00000000".
    // Reading an empty id computes the ids from the source TOC first.
    QString CDDBId();
    void SetCDDBId(const QString& id);
    // The id read as hexadecimal, stored upper-case without leading zeros.
    QString CDPlayerId();
    void SetCDPlayerId(const QString& id);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Stores a copy at `index`, or at the item's track number when `index` <= 0; the list grows as needed.
    // A resulting index of 0 is an invalid argument (error 5).
    void AddItem(const TAG& item, int index);
    // The stored item, or an empty one when `index` is outside 1..ItemCount.
    const TAG& ExactItem(int index) const;
    // Direct access for editing a stored item; `index` must be within 1..ItemCount.
    TAG& ItemAt(int index) { return items_[static_cast<std::size_t>(index - 1)]; }

    // Computes the three ids from `tocData`, or from SourceTOC when it is empty, and normalises SourceTOC.
    void CalculateIds(const QString& tocData = {});
    // The album's section of the album database, lines without their line breaks.
    QStringList CDPlayerAlbumLines();
    // The same lines, each followed by CR LF.
    QString GetCDPlayerAlbumPacket();

private:
    QString albumTitle_;
    QString artist_;
    int year_ = 0;
    QString genre_;
    QString cddbId_;
    QString cdPlayerId_;
    QString sourceToc_;
    std::vector<TAG> items_;
};

}  // namespace quorvel
