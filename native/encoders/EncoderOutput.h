#pragma once
// The file an encoder plug-in writes. A new or regular file is written the atomic way and appears under its
// name only at Commit; an existing device or pipe cannot be replaced by a rename, so it is written directly.
// Every write is checked, and a failure sticks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/AtomicFile.h"

namespace korvane {

class EncoderOutput {
public:
    explicit EncoderOutput(std::string path) : path_(std::move(path)), file_(path_) {}
    ~EncoderOutput();
    EncoderOutput(const EncoderOutput&) = delete;
    EncoderOutput& operator=(const EncoderOutput&) = delete;

    bool Open();
    bool Write(const void* data, std::size_t size);
    // Where the bytes lie until Commit: a helper that rewrites the file's start (a VBR header) uses it.
    std::string WorkingPath() const;
    // Flushes, closes and puts the file under its name. False when anything failed on the way.
    bool Commit();
    // Drops the unfinished file; the name keeps what it held before.
    void Discard();

private:
    std::string path_;
    quorvel::AtomicFile file_;
    int device_ = -1;
    bool failed_ = false;
};

}  // namespace korvane
