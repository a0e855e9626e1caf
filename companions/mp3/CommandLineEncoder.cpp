#include "CommandLineEncoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>

#include "WavSource.h"
#include "os/AtomicFile.h"

namespace quorvel::mp3 {

namespace {

constexpr std::size_t kFramesPerRead = 1152 * 16;
constexpr std::uint64_t kSamplesPerFrame = 1152;

// A new or regular output file is written the atomic way. An existing device or pipe (a console, /dev/null)
// cannot be replaced by a rename, so it is written directly, every write still checked.
class Output {
public:
    explicit Output(const std::string& path) : path_(path), file_(path) {}
    ~Output() {
        if (fd_ >= 0) close(fd_);
    }
    bool Open() {
        struct stat st {};
        if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            return fd_ >= 0;
        }
        return file_.Open();
    }
    bool Write(const std::vector<std::uint8_t>& bytes) {
        if (fd_ < 0) return file_.Write(bytes.data(), bytes.size());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Commit() {
        if (fd_ < 0) return file_.Commit();
        const bool ok = close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    std::string path_;
    AtomicFile file_;
    int fd_ = -1;
};

void Fail(const std::string& what) { std::fprintf(stderr, "error: %s\n", what.c_str()); }

}  // namespace

int ParseKbps(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return 0;
    return value >= 1000 ? value / 1000 : value;
}

int RunCommandLineJob(const CommandLineJob& job) {
    WavSource source;
    std::string error;
    if (!source.Open(job.Input, &error)) return Fail(error), kExitInput;

    Mp3Settings settings = job.Settings;
    settings.InputRate = source.Rate();
    settings.InputChannels = source.Channels();
    if (job.DownMix || source.Channels() == 1) settings.Mode = ChannelMode::Mono;
    auto stream = Mp3Stream::Create(settings, &error);
    if (!stream) return Fail(error), kExitEncoder;

    Output output(job.Output);
    if (!output.Open()) return Fail("cannot create " + job.Output), kExitOutput;

    const std::uint64_t outFrames =
        source.Frames() * static_cast<std::uint64_t>(stream->OutputRate()) / static_cast<std::uint64_t>(source.Rate());
    const std::uint64_t total = outFrames / kSamplesPerFrame + 1;
    std::uint64_t read = 0;
    std::vector<std::int16_t> pcm;
    std::vector<std::uint8_t> mp3;
    for (;;) {
        if (!source.Read(kFramesPerRead, pcm)) return Fail("cannot read " + job.Input), kExitInput;
        if (pcm.empty()) break;
        const std::size_t frames = pcm.size() / static_cast<std::size_t>(source.Channels());
        mp3.clear();
        if (!stream->Encode(pcm.data(), frames, mp3)) return Fail("the encoder refused the audio"), kExitEncoder;
        if (!output.Write(mp3)) return Fail("cannot write " + job.Output), kExitOutput;
        read += frames;
        const std::uint64_t done = source.Frames() ? read * total / source.Frames() : total;
        std::printf("\rframe %llu of %llu", static_cast<unsigned long long>(done),
                    static_cast<unsigned long long>(total));
        std::fflush(stdout);
    }
    mp3.clear();
    if (!stream->Finish(mp3)) return Fail("the encoder could not finish"), kExitEncoder;
    if (!output.Write(mp3) || !output.Commit()) return Fail("cannot write " + job.Output), kExitOutput;
    std::printf("\rframe %llu of %llu\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(total));
    return std::fflush(stdout) == 0 ? kExitOk : kExitOutput;
}

}  // namespace quorvel::mp3
