/*
 * Carries each block of a read to whichever sinks were set up: the WAV file, the encoder plug-in,
 * the peak analysis. StartEncoder and OpenFile come before the first Block, and Finish closes both
 * sinks. file_ and encoding_ record what is open, so Finish can follow a setup that failed half
 * way. bytes_ counts what was accepted for the file, cached bytes included, and Finish compares it
 * with the file's real size before it writes the sizes into the header.
 */
#include "cdda/ReadOutput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "os/ByteReader.h"

namespace korvane {

namespace {

constexpr std::uint32_t kRiffSizeOffset = 4;
constexpr std::uint32_t kDataSizeOffset = 40;
// Stands in the data-size field until the read ends: a file left with it was never finished.
constexpr std::uint32_t kUnfinishedDataSize = 0x12345678;
constexpr std::uint64_t kFrameBytes = 4;  // one 16-bit stereo sample frame

// Fills all 44 bytes of h. The RIFF size stays 0 and the data size holds the marker until Finish
// patches both. The byte rate follows from the format: 44100 frames x 4 bytes = 176400.
void WavHeader(std::uint8_t* h) {
    std::memcpy(h, "RIFF", 4);
    quorvel::PutU32LE(h + 4, 0);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    quorvel::PutU32LE(h + 16, 16);
    quorvel::PutU16LE(h + 20, 1);  // PCM
    quorvel::PutU16LE(h + 22, 2);
    quorvel::PutU32LE(h + 24, 44100);
    quorvel::PutU32LE(h + 28, 176400);
    quorvel::PutU16LE(h + 32, 4);
    quorvel::PutU16LE(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    quorvel::PutU32LE(h + 40, kUnfinishedDataSize);
}

}  // namespace

// After an explicit Finish this does nothing, as file_ is null and encoding_ false by then.
// Otherwise the file is discarded and the plug-in ended.
ReadOutput::~ReadOutput() { Finish(CDDA_OK, false); }

std::int32_t ReadOutput::StartEncoder(EncoderSettings* settings) {
    if (!settings || !settings->PlugInInit) return CDDA_PLUGIN;
    settings->InputRate = 44100;
    settings->InputBits = 16;
    settings->InputChannels = 2;
    const auto init = reinterpret_cast<PlugInInitProc>(settings->PlugInInit);
    // A failed init leaves encoding_ false, so Finish makes no call into the plug-in.
    if (init(&operations_, &instance_, settings) != 0) return CDDA_PLUGIN;
    encoding_ = true;  // from here on the plug-in is ended whatever happens
    if (!operations_.SetUp || !operations_.StartEncode || !operations_.EncodeBlock || !operations_.EndEncode ||
        !operations_.DeInit)
        return CDDA_PLUGIN;
    if (operations_.SetUp(&instance_, nullptr) != 0) return CDDA_PLUGIN;
    if (operations_.StartEncode(&instance_, nullptr) != 0) return CDDA_PLUGIN;
    return CDDA_OK;
}

std::int32_t ReadOutput::OpenFile(const char* path, bool inPlace) {
    if (!path || !*path) return CDDA_CANNOT_OPEN;
    file_ = std::make_unique<OutputFile>();
    if (!file_->Open(path, inPlace)) {
        // Dropped here so that Finish doesn't treat a file that never opened as one to discard.
        file_.reset();
        return CDDA_CANNOT_OPEN;
    }
    std::uint8_t header[kWavHeaderBytes];
    WavHeader(header);
    if (!file_->Write(header, sizeof header)) return CDDA_WRITE_FAILED;
    bytes_ = kWavHeaderBytes;
    return CDDA_OK;
}

bool ReadOutput::UseCache(std::size_t bytes) {
    try {
        // Call this while nothing is batched: the old contents are overwritten and cached_ is
        // zeroed without a flush.
        cache_.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    cached_ = 0;
    return true;
}

std::int32_t ReadOutput::FlushCache() {
    if (cached_ == 0) return CDDA_OK;
    const bool ok = file_->Write(cache_.data(), cached_);
    // Emptied even when the write failed, so the same bytes are never sent twice. bytes_ already
    // counts them, and Finish sees the difference from the file's size.
    cached_ = 0;
    return ok ? CDDA_OK : CDDA_WRITE_FAILED;
}

std::int32_t ReadOutput::Block(const std::uint8_t* data, std::uint32_t bytes) {
    if (bytes == 0) return CDDA_OK;
    if (file_) {
        if (!cache_.empty() && bytes <= cache_.size()) {
            // With a 10000-byte cache holding 9000, a block of 2000 flushes the 9000 first and
            // then lands at offset 0.
            if (cached_ + bytes > cache_.size() && FlushCache() != CDDA_OK) return CDDA_WRITE_FAILED;
            std::memcpy(cache_.data() + cached_, data, bytes);
            cached_ += bytes;
        } else {
            // A block larger than the cache goes straight to the file, after the batched bytes so
            // that the audio stays in order.
            if (FlushCache() != CDDA_OK || !file_->Write(data, bytes)) return CDDA_WRITE_FAILED;
        }
        bytes_ += bytes;
    }
    // Only a negative return is a failure here, while the plug-in's other calls fail on any
    // nonzero value.
    if (encoding_ && operations_.EncodeBlock(&instance_, data, static_cast<std::int32_t>(bytes), nullptr) < 0)
        return CDDA_PLUGIN;
    if (peaks_) Korvane_AnalizeAudioData(data, 16, 2, static_cast<std::int32_t>(bytes / 4), cells_);
    return CDDA_OK;
}

std::int32_t ReadOutput::Finish(std::int32_t result, bool keepFile) {
    if (file_) {
        // The flush must precede the size check below, since bytes_ includes bytes still in the
        // cache. An earlier failure in result is kept over a write failure.
        if (keepFile && FlushCache() != CDDA_OK && result == CDDA_OK) result = CDDA_WRITE_FAILED;
        if (keepFile) {
            // After a failed write the file holds more or less than the blocks handed to it (a write may stop
            // part way): the header tells what it holds, in whole frames.
            std::uint64_t total = bytes_;
            if (file_->Size() != total) {
                // For a file of 1051 bytes, held is 1007, which is 251 whole frames or 1004 bytes.
                // total becomes 1048, the RIFF size 1040 and the data size 1004.
                const std::uint64_t held = file_->Size() > kWavHeaderBytes ? file_->Size() - kWavHeaderBytes : 0;
                total = kWavHeaderBytes + held / kFrameBytes * kFrameBytes;
                file_->CutTo(total);
            }
            std::uint8_t size[4];
            quorvel::PutU32LE(size, static_cast<std::uint32_t>(total - 8));
            bool ok = file_->WriteAt(kRiffSizeOffset, size, 4);
            quorvel::PutU32LE(size, static_cast<std::uint32_t>(total - kWavHeaderBytes));
            // Commit runs only once both sizes are in the header.
            ok = ok && file_->WriteAt(kDataSizeOffset, size, 4) && file_->Commit();
            if (!ok && result == CDDA_OK) result = CDDA_WRITE_FAILED;
        } else {
            file_->Discard();
        }
        file_.reset();
    }
    if (encoding_) {
        encoding_ = false;
        // Either pointer may be null, because StartEncoder sets encoding_ before it checks the
        // table.
        const bool ended = !operations_.EndEncode || operations_.EndEncode(&instance_, nullptr) == 0;
        const bool released = !operations_.DeInit || operations_.DeInit(&instance_, nullptr) == 0;
        if ((!ended || !released || !operations_.EndEncode || !operations_.DeInit) && result == CDDA_OK)
            result = CDDA_PLUGIN;
    }
    return result;
}

std::int32_t ReadOutput::PeakLevel() const {
    std::int32_t level = 0;
    // Cells 0 to 3 hold the maxima and 4 to 7 the minima. A maximum of 1200 and a minimum of -3000
    // give 3000.
    for (int i : {0, 1, 4, 5}) level = std::max(level, std::abs(cells_[i]));
    return level;
}

}  // namespace korvane
