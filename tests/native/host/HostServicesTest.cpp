// Small host services: MPEG header fields, sync search, file versions, item lists and text conversion.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KorvaneACM.h"
#include "os/Module.h"

namespace {

// The build tree has the shape of an installation: tests/ beside lib/quorvel/.
std::string LibraryPath() { return quorvel::ExecutableFolder() + "/../lib/quorvel/libKorvaneACM.so"; }

TEST(MpegHeader, FieldsOfHeaders) {
    struct Case {
        std::uint32_t header;
        std::uint16_t layer, mpeg25, lsf, bitrate, rateIndex, protection, channelMode, modeExtension, original;
    };
    const Case cases[] = {
        {0xFFFB9064, 3, 0, 0, 9, 0, 1, 1, 2, 1},   // MPEG-1 layer III, 128 kbit/s, 44100 Hz, joint stereo
        {0xFFFDC4C0, 2, 0, 0, 12, 1, 1, 3, 0, 0},  // MPEG-1 layer II, 48000 Hz, mono
        {0xFFF29000, 3, 0, 1, 9, 3, 0, 0, 0, 0},   // MPEG-2, 22050 Hz, with CRC
        {0xFFF28800, 3, 0, 1, 8, 5, 0, 0, 0, 0},   // MPEG-2, 16000 Hz
        {0xFFE28000, 3, 1, 1, 8, 6, 0, 0, 0, 0},   // MPEG 2.5, 11025 Hz
        {0xFFE28400, 3, 1, 1, 8, 7, 0, 0, 0, 0},   // MPEG 2.5, 12000 Hz
        {0xFFE28800, 3, 1, 1, 8, 8, 0, 0, 0, 0},   // MPEG 2.5, 8000 Hz
    };
    for (const auto& c : cases) {
        MPEGHeaderFields f;
        std::memset(&f, 0xEE, sizeof f);
        Korvane_MP3InternalInfo(c.header, &f);
        SCOPED_TRACE(::testing::Message() << std::hex << c.header);
        EXPECT_EQ(f.Layer, c.layer);
        EXPECT_EQ(f.IsMPEG25, c.mpeg25);
        EXPECT_EQ(f.LowSamplingFrequency, c.lsf);
        EXPECT_EQ(f.BitrateIndex, c.bitrate);
        EXPECT_EQ(f.SampleRateIndex, c.rateIndex);
        EXPECT_EQ(f.ProtectionBit, c.protection);
        EXPECT_EQ(f.ChannelMode, c.channelMode);
        EXPECT_EQ(f.ModeExtension, c.modeExtension);
        EXPECT_EQ(f.Original, c.original);
        EXPECT_EQ(f.Reserved, 0xEEEE);
    }
    MPEGHeaderFields f{};
    Korvane_MP3InternalInfo(0xFFFB020F, &f);  // padding, copyright, emphasis
    EXPECT_EQ(f.Padding, 1);
    EXPECT_EQ(f.PrivateBit, 0);
    EXPECT_EQ(f.Copyright, 1);
    EXPECT_EQ(f.Emphasis, 3);
}

TEST(MpegHeader, SearchFindsTheFirstSyncInsideTheRange) {
    std::vector<std::uint8_t> bytes(16, 0);
    bytes[2] = 0xFF;
    bytes[3] = 0xE0;
    bytes[10] = 0xFF;
    bytes[11] = 0xF3;
    EXPECT_EQ(Korvane_SearchMP3HDR(bytes.data(), 0, 16), 2);
    EXPECT_EQ(Korvane_SearchMP3HDR(bytes.data(), 3, 16), 10);
    EXPECT_EQ(Korvane_SearchMP3HDR(bytes.data(), 3, 10), -1);
    EXPECT_EQ(Korvane_SearchMP3HDR(bytes.data(), 3, 11), -1) << "the second byte lies past the range";
    bytes[11] = 0x1F;
    EXPECT_EQ(Korvane_SearchMP3HDR(bytes.data(), 3, 16), -1);
    // A sync byte last in a buffer of exactly that size: nothing past it is read.
    std::vector<std::uint8_t> tail(4, 0);
    tail[3] = 0xFF;
    EXPECT_EQ(Korvane_SearchMP3HDR(tail.data(), 0, 4), -1);
}

TEST(FileVersion, OurLibraryCarriesItsVersionOtherFilesNone) {
    KorvaneFileVersion record;
    std::memset(&record, 0xAB, sizeof record);
    Korvane_GetFileVersion(LibraryPath().c_str(), &record);
    EXPECT_EQ(record.Signature, 0xFEEF04BDu);
    EXPECT_EQ(record.FileVersionMS, (1u << 16) | 60u);
    EXPECT_EQ(record.FileVersionLS, 0u);
    EXPECT_EQ(record.ProductVersionMS, record.FileVersionMS);
    EXPECT_EQ(record.FileType, 2u);

    const std::string plain = ::testing::TempDir() + "plain." + std::to_string(::getpid());
    const std::string cut = plain + ".cut";
    std::ofstream(plain) << "no version here\n";
    {
        // The library's first bytes only: a header whose program headers are missing.
        std::ifstream in(LibraryPath(), std::ios::binary);
        std::vector<char> head(200);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(cut, std::ios::binary).write(head.data(), in.gcount());
    }
    for (const std::string& path : {plain, cut, std::string("/nonexistent/file"), std::string("/")}) {
        std::memset(&record, 0xAB, sizeof record);
        Korvane_GetFileVersion(path.c_str(), &record);
        EXPECT_EQ(record.Signature, 0xABABABABu) << path;
        EXPECT_EQ(record.FileDateLS, 0xABABABABu) << path;
    }
    std::remove(plain.c_str());
    std::remove(cut.c_str());
}

TEST(ShellItem, NamesExistingPathsOnly) {
    const std::string folder = ::testing::TempDir();
    void* item = Shell_GetIDItemFromPath((folder + "/./").c_str());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(item)), std::filesystem::canonical(folder).string());
    EXPECT_EQ(Shell_FreeIDItem(item), -1);
    EXPECT_EQ(Shell_GetIDItemFromPath("/nonexistent/folder"), nullptr);
    EXPECT_EQ(Shell_GetIDItemFromPath(""), nullptr);
}

TEST(CharToUnicode, Utf8ElseWindows1252) {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> units;
    };
    const Case cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC", {0x41, 0xE9, 0x20AC, 0}},        // UTF-8
        {"\xF0\x9F\x8E\xB5", {0xD83C, 0xDFB5, 0}},                 // beyond the basic plane
        {"A\xE9t\x80\x9F", {0x41, 0xE9, 0x74, 0x20AC, 0x178, 0}},  // not UTF-8: Windows-1252
        {"\xC0\xAF", {0xC0, 0xAF, 0}},                             // overlong: not UTF-8
        {"", {0}},
    };
    for (const auto& c : cases) {
        std::uint16_t out[16];
        const int n = Korvane_CharToUnicode(out, c.text, 16);
        ASSERT_EQ(n, static_cast<int>(c.units.size())) << c.text;
        EXPECT_EQ(std::vector<std::uint16_t>(out, out + n), c.units) << c.text;
    }
    std::uint16_t small[3] = {7, 7, 7};
    EXPECT_EQ(Korvane_CharToUnicode(small, "abc", 3), 0);
    EXPECT_EQ(small[0], 7);
}

// The shared library offers the C exports by name, as its callers look them up.
TEST(LibraryExports, PublicExportsAreVisible) {
    void* library = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name :
         {"Korvane_SendASPI32Command", "Korvane_GetBuffer", "Korvane_MAPBufferType", "NTSCSIInit", "NTSCSIDeInit",
          "NTSCSIGetASPI32SupportInfo", "NTSCSISendASPI32Command", "IsUsingNTSCSI", "vbMalloc", "vbRealloc", "vbFree",
          "Korvane_GetFileVersion", "Shell_GetIDItemFromPath", "Shell_FreeIDItem", "Korvane_CharToUnicode",
          "Korvane_MP3InternalInfo", "Korvane_SearchMP3HDR"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    EXPECT_EQ(dlsym(library, "_ZN7korvane14BoundTransportEv"), nullptr) << "an internal name is visible";
    dlclose(library);
}

}  // namespace
