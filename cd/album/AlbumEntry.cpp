/*
 * Holds one disc's texts, ids, TOC and tags, and turns them into the INI section that
 * cAlbumDataBase stores. Ids are worked out on demand: reading an empty one runs CalculateIds,
 * which fills both and puts the TOC in the form ComputeTocIds returns. An id already present is
 * kept, so a TOC set later changes it only through CalculateIds.
 */
#include "cd/album/AlbumEntry.h"

#include "cd/album/AlbumText.h"
#include "cd/album/TocText.h"
#include "foundation/ErrorReport.h"
#include "foundation/TextUtils.h"

namespace quorvel {

namespace {

constexpr int kErrorInvalidArgument = 5;

// On false, `value` is still set: 0 for text that is not hexadecimal, the low 32 bits for a number
// that is too large.
bool ReadHex(const QString& text, std::uint32_t& value) {
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok, 16);
    value = static_cast<std::uint32_t>(v);
    return ok && v <= 0xFFFFFFFFull;
}

}  // namespace

void cAlbumEntry::Clear() { *this = cAlbumEntry(); }

// Reaches only the items stored so far; one added later keeps its own album title.
void cAlbumEntry::SetAlbumTitle(const QString& title) {
    albumTitle_ = title;
    for (TAG& item : items_) item.SetAlbumTitle(title);
}

void cAlbumEntry::SetArtist(const QString& artist) {
    artist_ = artist;
    for (TAG& item : items_) item.SetAlbumArtist(artist);
}

QString cAlbumEntry::CDDBId() {
    if (cddbId_.isEmpty()) CalculateIds();
    return cddbId_;
}

void cAlbumEntry::SetCDDBId(const QString& id) {
    std::uint32_t value = 0;
    cddbId_ = ReadHex(id, value) ? HexPad(value, 8) : QStringLiteral("00000000");
}

QString cAlbumEntry::CDPlayerId() {
    if (cdPlayerId_.isEmpty()) CalculateIds();
    return cdPlayerId_;
}

// The result of ReadHex is not checked, so text that is not hexadecimal is stored as "0".
void cAlbumEntry::SetCDPlayerId(const QString& id) {
    std::uint32_t value = 0;
    ReadHex(id, value);
    cdPlayerId_ = QString::number(value, 16).toUpper();
}

void cAlbumEntry::AddItem(const TAG& item, int index) {
    if (index <= 0) index = item.TrackNumber();
    if (index <= 0)
        throw ProgramError(kErrorInvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                           QStringLiteral("cAlbumEntry.AddItem"));
    // With two items, index 5 grows the list to five: items 3 and 4 are empty tags.
    if (index > ItemCount()) items_.resize(static_cast<std::size_t>(index));
    items_[static_cast<std::size_t>(index - 1)] = item;
}

const TAG& cAlbumEntry::ExactItem(int index) const {
    static const TAG kEmpty;
    if (index < 1 || index > ItemCount()) return kEmpty;
    return items_[static_cast<std::size_t>(index - 1)];
}

void cAlbumEntry::CalculateIds(const QString& tocData) {
    const QString text = tocData.isEmpty() ? sourceToc_ : tocData;
    // Without a TOC the ids stay as they are, possibly empty.
    if (text.trimmed().isEmpty()) return;
    const toc::TocIds ids = toc::ComputeTocIds(text);
    cddbId_ = ids.CDDBId;
    cdPlayerId_ = ids.CDPlayerId;
    sourceToc_ = ids.Toc;
}

QStringList cAlbumEntry::CDPlayerAlbumLines() {
    // Both ids are read before any line is built, as reading them may rewrite sourceToc_, which is
    // written below.
    const QString playerId = CDPlayerId();
    const QString cddbId = CDDBId();
    QStringList lines;
    lines << QLatin1Char('[') + OneLine(playerId) + QLatin1Char(']');
    lines << QStringLiteral("artist=") + OneLine(artist_);
    lines << QStringLiteral("title=") + OneLine(albumTitle_);
    lines << QStringLiteral("numtracks=") + QString::number(ItemCount());
    for (int i = 1; i <= ItemCount(); ++i) {
        const TAG& item = items_[static_cast<std::size_t>(i - 1)];
        const QString artist = item.Artist().isEmpty() ? QString() : item.Artist() + QLatin1Char('/');
        // Keys count from 0: track 1 by "A" called "B" gives "0=A/B", or "0=B" without an artist.
        lines << QString::number(i - 1) + QLatin1Char('=') + OneLine(artist + item.SongTitle());
    }
    if (!cddbId.isEmpty()) lines << QStringLiteral("cddbid=0x") + cddbId;
    if (!sourceToc_.isEmpty()) lines << QStringLiteral("sourcetoc=") + OneLine(sourceToc_);
    return lines;
}

QString cAlbumEntry::GetCDPlayerAlbumPacket() {
    QString packet;
    for (const QString& line : CDPlayerAlbumLines()) packet += line + QStringLiteral("\r\n");
    return packet;
}

}  // namespace quorvel
