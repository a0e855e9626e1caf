#pragma once
// Where the read's audio goes: a 16-bit stereo 44100 Hz WAV file (written under a temporary name and renamed
// over the output path at the end, or written in place into a file the caller made), and an encoder plug-in
// fed block by block ("on the fly"). Peaks are gathered on the way.

#include <cstdint>
#include <memory>
#include <vector>

#include "KorvaneACM.h"
#include "cdda/OutputFile.h"

namespace korvane {

constexpr std::uint32_t kWavHeaderBytes = 44;

class ReadOutput {
public:
    ReadOutput() = default;
    ~ReadOutput();
    ReadOutput(const ReadOutput&) = delete;
    ReadOutput& operator=(const ReadOutput&) = delete;

    // Starts the plug-in (when on the fly): CDDA_PLUGIN on any failure.
    std::int32_t StartEncoder(EncoderSettings* settings);
    // Starts the file (in place: the caller's existing file) and writes its header: CDDA_CANNOT_OPEN or
    // CDDA_WRITE_FAILED.
    std::int32_t OpenFile(const char* path, bool inPlace);
    // Batches writes of up to `bytes` into one (0: each block written as it comes).
    bool UseCache(std::size_t bytes);
    void AnalysePeaks(bool on) { peaks_ = on; }

    // One block of audio: written, encoded, analysed. CDDA_OK, CDDA_WRITE_FAILED or CDDA_PLUGIN.
    std::int32_t Block(const std::uint8_t* data, std::uint32_t bytes);
    std::int32_t FlushCache();

    // Ends the output for a read that ends with `result`: the header patched and the file put in place (or, for
    // a read that never got to its data, removed), the plug-in ended. Returns the read's final result.
    std::int32_t Finish(std::int32_t result, bool keepFile);

    // Largest absolute value among the peaks of channels 0 and 1.
    std::int32_t PeakLevel() const;
    const std::int32_t* PeakCells() const { return cells_; }

private:
    std::unique_ptr<OutputFile> file_;
    std::uint64_t bytes_ = 0;  // written to the file, header included
    std::vector<std::uint8_t> cache_;
    std::size_t cached_ = 0;
    bool encoding_ = false;
    PlugInOperations operations_{};
    PlugInInstance instance_ = nullptr;
    bool peaks_ = false;
    std::int32_t cells_[8] = {};
};

}  // namespace korvane
