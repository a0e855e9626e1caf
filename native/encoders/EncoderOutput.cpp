#include "EncoderOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace korvane {

EncoderOutput::~EncoderOutput() { Discard(); }

bool EncoderOutput::Open() {
    struct stat st {};
    if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        device_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        return device_ >= 0;
    }
    return file_.Open();
}

bool EncoderOutput::Write(const void* data, std::size_t size) {
    if (failed_) return false;
    if (device_ < 0) return (failed_ = !file_.Write(data, size)), !failed_;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(device_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return (failed_ = true), false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string EncoderOutput::WorkingPath() const { return device_ >= 0 ? path_ : file_.TempPath(); }

bool EncoderOutput::Commit() {
    if (device_ >= 0) {
        const bool closed = close(device_) == 0;
        device_ = -1;
        return closed && !failed_;
    }
    if (failed_) {
        file_.Discard();
        return false;
    }
    return file_.Commit();
}

void EncoderOutput::Discard() {
    if (device_ >= 0) {
        close(device_);
        device_ = -1;
    }
    file_.Discard();
}

}  // namespace korvane
