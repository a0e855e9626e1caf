#include "shell/icons/StandardImages.h"

#include "shell/icons/ImageList.h"
#include "shell/lcd/LcdGlyphs.h"

static void InitIconsResource() { Q_INIT_RESOURCE(Icons); }

namespace quorvel {

namespace {

struct ImageEntry {
    const char* key;
    const char* artwork;  // file under :/quorvel/icons, without ".svg"
};

// In index order: the first 25 places are addressed by number (StandardImages.h), the rest by key. Menu items
// that are keyed by their menu name find their image under that name.
constexpr ImageEntry kImages[] = {
    {"Stop", "Stop"},
    {"Play", "Play"},
    {"Pause", "Pause"},
    {"Eject", "Eject"},
    {"Music", "Music"},
    {"Data", "Data"},
    {"CD", "CD"},
    {"WAV", "WAV"},
    {"Tick", "Tick"},
    {"ID3Tools", "ID3Tools"},
    {"AudioPool", "AudioPool"},
    {"LampLongName", "LedRed"},
    {"LampNameOk", "LedGreen"},
    {"Options", "Options"},
    {"RIP", "RIP"},
    {"Quorvel", "Quorvel"},
    {"QuorvelRipping", "QuorvelRip"},
    {"CDDB", "CDDB"},
    {"About", "About"},
    {"Compress1", "Compress1"},
    {"Compress2", "Compress2"},
    {"Compress3", "Compress3"},
    {"Compress4", "Compress4"},
    {"Normalize1", "Normalize1"},
    {"Normalize2", "Normalize2"},
    {"Search", "Search"},
    {"DeleteFile", "DeleteFile"},
    {"Copy", "Copy"},
    {"Paste", "Paste"},
    {"Cut", "Cut"},
    {"Refresh", "Refresh"},
    {"CopyTrackNumber", "CopyTrackNumber"},
    {"CopyTrackTitle", "CopyTrackTitle"},
    {"CopyTrackTime", "CopyTrackTime"},
    {"mnuCDPlayerEject", "Eject"},
    {"mnuCDPlayer", "Player"},
    {"mnuCDPlayerCommand(0)", "Previous"},
    {"mnuCDPlayerCommand(3)", "Next"},
    {"mnuCDPlayerCommand(4)", "Play"},
    {"mnuCDPlayerCommand(5)", "Pause"},
    {"mnuCDPlayerCommand(6)", "Stop"},
    {"mnuCDCDDB", "CDDB"},
    {"mnuCDStoreTitles", "StoreTitles"},
    {"mnuCDRefreshTOC", "RefreshTOC"},
    {"mnuCDRIP", "RIP"},
    {"mnuCDTitles", "Titles"},
    {"mnuHelpContents", "HelpContents"},
    {"mnuWEBLinks", "WebLinks"},
    {"mnuQuorvelWEBPage", "WebHome"},
    {"mnuSelectedWEBLinks", "Link"},
    {"mnuSelectedWebPages(0)", "WebLinks"},
    {"mnuTechSupport", "TechSupport"},
    // Flags of the language menu, keyed by the language's upper-case name in plain letters.
    {"ENGLISH", "FlagEnglish"},
    {"ESPA_OL", "FlagSpanish"},
    {"DEUTSCH", "FlagGerman"},
    {"FRAN_AIS", "FlagFrench"},
    {"ITALIANO", "FlagItalian"},
    // The drive box's kinds of drive.
    {"DISKETTEDRIVE", "DisketteDrive"},
    {"REMOVABLEDRIVE", "RemovableDrive"},
    {"HARDDISKDRIVE", "HardDiskDrive"},
    {"NETDRIVE", "NetDrive"},
    {"CDROMDRIVE", "CdRomDrive"},
    {"WAITLOGO", "WaitLogo"},
};

ImageList BuildStandardImageList() {
    InitIconsResource();
    ImageList list;
    for (const ImageEntry& e : kImages)
        list.Add(QString::fromLatin1(e.key),
                 QIcon(QStringLiteral(":/quorvel/icons/%1.svg").arg(QString::fromLatin1(e.artwork))));
    // The LCD run ends the list: digits, colon, blank, minus, then the letters.
    for (const LcdGlyph& glyph : LcdGlyphs()) list.Add(QString::fromLatin1(glyph.key), LcdGlyphIcon(glyph));
    return list;
}

}  // namespace

const ImageList& StandardImageList() {
    static const ImageList list = BuildStandardImageList();
    return list;
}

}  // namespace quorvel
