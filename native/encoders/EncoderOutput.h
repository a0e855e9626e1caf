#pragma once
// The file an encoder plug-in writes. A new or regular file is written the atomic way and appears under its
// name only at Commit; an existing device or pipe is written where it is. Every write is checked, and a
// failure sticks.

#include <cstddef>
#include <string>

#include "os/AtomicFile.h"

namespace korvane {

class EncoderOutput {
public:
    explicit EncoderOutput(std::string path) : file_(std::move(path)) {}
    EncoderOutput(const EncoderOutput&) = delete;
    EncoderOutput& operator=(const EncoderOutput&) = delete;

    bool Open() { return file_.Open(); }
    bool Write(const void* data, std::size_t size) { return file_.Write(data, size); }
    // Where the bytes lie until Commit: a helper that rewrites the file's start (a VBR header) uses it.
    std::string WorkingPath() const;
    // Flushes, closes and puts the file under its name. False when anything failed on the way.
    bool Commit() { return file_.Commit(); }
    // Drops the unfinished file; the name keeps what it held before.
    void Discard() { file_.Discard(); }

private:
    quorvel::AtomicFile file_;
};

}  // namespace korvane
