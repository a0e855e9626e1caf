#pragma once
// Encoding while ripping: the encoder settings record the reader hands each block to, built from the options
// of the encoder in use, and what the end of the read does with the encoder's file.

#include <QString>

#include <array>
#include <string>

#include "KorvaneACM.h"
#include "audio/naming/TagInfo.h"
#include "foundation/Paths.h"

namespace quorvel {

// What an on-the-fly encoding keeps while it runs: the texts and the options block the settings point into,
// and the encoder's file, which is written under a working name until the rip is finished.
struct OnTheFlyState {
    bool Active = false;
    QString EncoderName;
    QString FinalFile;    // empty when no output could be named
    QString WorkingFile;  // what the encoder writes
    std::string OutputFile;
    std::array<std::string, 6> Texts;  // title, artist, album, comment, year, genre
    void* OptionsBlock = nullptr;      // a block of ours from vbMalloc; never the ACM number in Options
};

inline constexpr int kEncoderOptionsBlockSize = 220;

// Fills the settings for `encoderName` and names its output; false for an encoder that cannot run on the
// fly or an output that cannot be named.
bool OnTheFlySetUp(const QString& encoderName, const PathParts& wavParts, CDDAReadRequest& request,
                   EncoderSettings& settings, int trackNumber, const TagInfo& tag, OnTheFlyState& state);
// After the read: on success the MP3 is tagged and the file put under its own name; on failure the working
// file goes. The options block is given back either way. False when a successful read's file could not be
// put in place (the encoder left none, or the rename failed): the rip has then failed after all.
bool OnTheFlyTearDown(EncoderSettings& settings, const TagInfo& tag, OnTheFlyState& state, bool readOk);

void BuildWMASettings(EncoderSettings& s, const TagInfo& tag, OnTheFlyState& state);
void BuildACMSettings(EncoderSettings& s);
void BuildXingSettings(EncoderSettings& s, OnTheFlyState& state);
void BuildBladeSettings(EncoderSettings& s, OnTheFlyState& state);
void BuildLameSettings(EncoderSettings& s, OnTheFlyState& state);
void BuildVorbisSettings(EncoderSettings& s);

// Whether the options dialog's Windows Media Audio and Xing pages can use their plug-in.
bool ValidatePlugIn(const QString& name);

}  // namespace quorvel
