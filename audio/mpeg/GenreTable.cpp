#include "audio/mpeg/GenreTable.h"

#include <algorithm>
#include <numeric>

namespace quorvel {

namespace {

constexpr const char* kGenreNames[kGenreCount] = {"Blues",
                                                  "Classic Rock",
                                                  "Country",
                                                  "Dance",
                                                  "Disco",
                                                  "Funk",
                                                  "Grunge",
                                                  "Hip-Hop",
                                                  "Jazz",
                                                  "Metal",
                                                  "New Age",
                                                  "Oldies",
                                                  "Other",
                                                  "Pop",
                                                  "R&B",
                                                  "Rap",
                                                  "Reggae",
                                                  "Rock",
                                                  "Techno",
                                                  "Industrial",
                                                  "Alternative",
                                                  "Ska",
                                                  "Death Metal",
                                                  "Pranks",
                                                  "Soundtrack",
                                                  "Euro-Techno",
                                                  "Ambient",
                                                  "Trip-Hop",
                                                  "Vocal",
                                                  "Jazz+Funk",
                                                  "Fusion",
                                                  "Trance",
                                                  "Classical",
                                                  "Instrumental",
                                                  "Acid",
                                                  "House",
                                                  "Game",
                                                  "Sound Clip",
                                                  "Gospel",
                                                  "Noise",
                                                  "Alt. Rock",
                                                  "Bass",
                                                  "Soul",
                                                  "Punk",
                                                  "Space",
                                                  "Meditative",
                                                  "Instrumental Pop",
                                                  "Instrumental Rock",
                                                  "Ethnic",
                                                  "Gothic",
                                                  "Darkwave",
                                                  "Techno-Industrial",
                                                  "Electronic",
                                                  "Pop-Folk",
                                                  "Euro dance",
                                                  "Dream",
                                                  "Southern Rock",
                                                  "Comedy",
                                                  "Cult",
                                                  "Gangsta Rap",
                                                  "Top 40",
                                                  "Christian Rap",
                                                  "Pop/Funk",
                                                  "Jungle",
                                                  "Native American",
                                                  "Cabaret",
                                                  "New Wave",
                                                  "Psychedelic",
                                                  "Rave",
                                                  "Showtunes",
                                                  "Trailer",
                                                  "Lo-Fi",
                                                  "Tribal",
                                                  "Acid Punk",
                                                  "Acid Jazz",
                                                  "Polka",
                                                  "Retro",
                                                  "Musical",
                                                  "Rock & Roll",
                                                  "Hard Rock",
                                                  "Folk",
                                                  "Folk/Rock",
                                                  "National Folk",
                                                  "Swing",
                                                  "Fast-Fusion",
                                                  "Bebob",
                                                  "Latin",
                                                  "Revival",
                                                  "Celtic",
                                                  "Bluegrass",
                                                  "Avantgarde",
                                                  "Gothic Rock",
                                                  "Progressive Rock",
                                                  "Psychedelic Rock",
                                                  "Symphonic Rock",
                                                  "Slow Rock",
                                                  "Big Band",
                                                  "Chorus",
                                                  "Easy Listening",
                                                  "Acoustic",
                                                  "Humour",
                                                  "Speech",
                                                  "Chanson",
                                                  "Opera",
                                                  "Chamber Music",
                                                  "Sonata",
                                                  "Symphony",
                                                  "Booty Bass",
                                                  "Primus",
                                                  "Porn Groove",
                                                  "Satire",
                                                  "Slow Jam",
                                                  "Club",
                                                  "Tango",
                                                  "Samba",
                                                  "Folklore",
                                                  "Ballad",
                                                  "Power Ballad",
                                                  "Rhythmic Soul",
                                                  "Freestyle",
                                                  "Duet",
                                                  "Punk Rock",
                                                  "Drum Solo",
                                                  "A Cappella",
                                                  "Euro-House",
                                                  "Dance Hall",
                                                  "Goa",
                                                  "Drum & Bass",
                                                  "Club-House",
                                                  "Hardcore",
                                                  "Terror",
                                                  "Indie",
                                                  "BritPop",
                                                  "Negerpunk",
                                                  "Polsk Punk",
                                                  "Beat",
                                                  "Christian Gangsta Rap",
                                                  "Heavy Metal",
                                                  "Black Metal",
                                                  "Crossover",
                                                  "Contemporary Christian",
                                                  "Christian Rock",
                                                  "Merengue",
                                                  "Salsa",
                                                  "Thrash Metal",
                                                  "Anime",
                                                  "JPop",
                                                  "Synthpop"};

GenreTable BuildTable() {
    GenreTable table;
    std::array<int, kGenreTableSize> order{};
    std::iota(order.begin(), order.end(), 0);  // genre number + 1; 0 is "Unknown"
    const auto nameOf = [](int key) {
        return key == 0 ? QStringLiteral("Unknown") : QString::fromLatin1(kGenreNames[key - 1]);
    };
    // Plain character-code order, as the genre box has always listed them.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return nameOf(a) < nameOf(b); });
    for (int entry = 0; entry < kGenreTableSize; ++entry) {
        table.Names[static_cast<std::size_t>(entry)] = nameOf(order[static_cast<std::size_t>(entry)]);
        table.NumberOf[static_cast<std::size_t>(entry)] = order[static_cast<std::size_t>(entry)];
        table.EntryOf[static_cast<std::size_t>(order[static_cast<std::size_t>(entry)])] = entry;
    }
    return table;
}

}  // namespace

const char* GenreNameOf(int number) { return number >= 0 && number < kGenreCount ? kGenreNames[number] : nullptr; }

const GenreTable& Genres() {
    static const GenreTable table = BuildTable();
    return table;
}

QString GenreName(int number) {
    const char* name = GenreNameOf(number);
    return name ? QString::fromLatin1(name) : QStringLiteral("Unknown");
}

int GenreNumber(const QString& name, bool ignoreCase) {
    const auto& table = Genres();
    const auto sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int entry = 0; entry < kGenreTableSize; ++entry) {
        if (table.Names[static_cast<std::size_t>(entry)].compare(name, sensitivity) != 0) continue;
        const int number = table.NumberOf[static_cast<std::size_t>(entry)] - 1;
        return number < 0 ? kNoGenre : number;
    }
    return kNoGenre;
}

}  // namespace quorvel
