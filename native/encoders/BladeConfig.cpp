// The stream configuration of each block encoder family, built from the settings record.
#include <cstring>

#include "BladeFamilies.h"

namespace korvane {

namespace {

const EncoderOptions* OptionsOf(const EncoderSettings& s) { return reinterpret_cast<const EncoderOptions*>(s.Options); }

uint32_t MpegVersionOf(int rate) {
    switch (rate) {
        case 32000:
        case 44100:
        case 48000:
            return 1;
        case 16000:
        case 22050:
        case 24000:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

BladeConfig BuildConfig(const BladeFamily& family, const EncoderSettings& s) {
    BladeConfig c;
    std::memset(&c, 0, sizeof c);
    c.Kind = family.ConfigKind;
    const EncoderOptions* o = OptionsOf(s);
    if (family.ConfigKind == BLADE_CONFIG_MP3) {
        c.Format.Mp3.SampleRate = static_cast<uint32_t>(s.OutputRate);
        c.Format.Mp3.Mode = static_cast<uint8_t>(s.ChannelMode);
        c.Format.Mp3.Bitrate = static_cast<uint16_t>(s.Bitrate / 1000);
        if (o) {
            c.Format.Mp3.Private = o->Private;
            c.Format.Mp3.CRC = o->CRC;
            c.Format.Mp3.Copyright = o->Copyright;
            c.Format.Mp3.Original = o->Original;
        }
    } else if (family.ConfigKind == BLADE_CONFIG_LAME) {
        BladeLameConfig& l = c.Format.Lame;
        l.StructVersion = BLADE_LAME_STRUCT_VERSION;
        l.StructSize = BLADE_CONFIG_SIZE;
        l.SampleRate = static_cast<uint32_t>(s.OutputRate);
        l.ResampleRate = 0;
        l.Mode = s.ChannelMode >= 0 && s.ChannelMode <= 3 ? s.ChannelMode : 0;
        l.Bitrate = static_cast<uint32_t>(s.Bitrate / 1000);
        l.MaxBitrate = o ? static_cast<uint32_t>(o->MaxBitrate / 1000) : 0;
        l.Preset = s.Preset >= 0 && s.Preset <= 3 ? s.Preset : 0;
        l.MpegVersion = MpegVersionOf(s.OutputRate);
        // The library takes this kind's private flag inverted.
        l.Private = o ? !o->Private : 1;
        if (o) {
            l.CRC = o->CRC;
            l.Copyright = o->Copyright;
            l.Original = o->Original;
        }
        l.WriteVBRHeader = s.VBRQuality > 0;
        l.EnableVBR = s.VBRQuality > 0;
        l.VBRQuality = s.VBRQuality - 1;
    } else {
        BladeVorbisConfig& v = c.Format.Vorbis;
        v.Channels = static_cast<uint32_t>(s.OutputChannels);
        v.SampleRate = static_cast<uint32_t>(s.OutputRate);
        v.Title = s.Title;
        v.Album = s.Album;
        v.Artist = s.Artist;
        v.Quality = s.VBRQuality;
    }
    return c;
}

}  // namespace korvane
