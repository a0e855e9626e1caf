/*
 * Flattens the genre names and MPEG tables into one string list, built on first use, and checks it
 * by reading it back item by item. The reads share one cursor, so a read slipped in between two
 * others shifts what follows.
 */
#include "audio/mpeg/MpegTables.h"

#include "audio/mpeg/GenreTable.h"
#include "foundation/Texts.h"
#include "foundation/UserQuestions.h"

namespace quorvel {

namespace {

constexpr int kTextStartupDamaged = 1537;
constexpr int kListedRates = 7;
int cursor = 0;

QStringList BuildList() {
    QStringList list;
    for (int g = 0; g < kGenreCount; ++g) list << QString::fromLatin1(GenreNameOf(g));
    list << QStringLiteral("--");
    for (const auto& lsf : kBitrates)
        for (const auto& layer : lsf)
            for (const int kbits : layer) list << QString::number(kbits);
    list << QString();
    for (int i = 0; i < kListedRates; ++i) list << QString::number(kSampleRates[static_cast<std::size_t>(i)]);
    list << QString();
    for (const char* mode : kModeNames) list << QString::fromLatin1(mode);
    list << QStringLiteral("END");
    return list;
}

}  // namespace

const QStringList& MP3DataList() {
    static const QStringList list = BuildList();
    return list;
}

void FillMP3DataList() { MP3DataList(); }

QString ReadMP3DataItem(int index) {
    cursor = index > 0 ? index : cursor + 1;
    const auto& list = MP3DataList();
    return cursor >= 1 && cursor <= list.size() ? list.at(cursor - 1) : QString();
}

bool LoadMPEGTables(int start) {
    ReadMP3DataItem(start);
    // With 148 genres and "--" ahead, the first bitrate is item 150: the read above takes it,
    // these 95 reach item 245, and item 246 must be the empty separator.
    for (int i = 1; i < 96; ++i) ReadMP3DataItem();
    bool ok = ReadMP3DataItem().isEmpty();
    // Reads past the end are empty too, so a start too far on passes the separator test above and
    // fails here.
    for (int i = 0; ok && i < kListedRates; ++i) ok = !ReadMP3DataItem().isEmpty();
    ok = ok && ReadMP3DataItem().isEmpty();
    if (!ok) CurrentUserQuestions().ShowMessage(QString(), FormatText(kTextStartupDamaged), MessageIcon::Error);
    return ok;
}

}  // namespace quorvel
