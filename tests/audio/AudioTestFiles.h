#pragma once
// Fixtures of the audio tests: files written into a fresh temporary folder, the outside programs that make
// and judge audio, and a hash of a byte range so "no audio byte changed" can be checked.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toPercentEncoding().toStdString() << '"';
}

namespace quorvel::test {

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
// SHA-256 of bytes [from, from + count) of the file.
QByteArray HashRange(const QString& path, std::int64_t from, std::int64_t count);

// Runs a program to its end; true on exit status 0. `output` receives its standard output.
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);
bool HaveProgram(const QString& program);

struct ProbedStream {
    int SampleRate = 0;
    int Channels = 0;
    double Duration = 0;
};
// The md5 of the decoded audio as ffmpeg gives it: equal before and after a save that left the audio alone.
QByteArray AudioMd5(const QString& path);
// ffprobe's view of the first audio stream.
ProbedStream Probe(const QString& path);

// A canonical PCM WAV file: a 16-byte "fmt " chunk, optional extra chunks before "data", then `samples`.
QByteArray MakeWav(int channels, int rate, int bits, const QByteArray& samples,
                   const QByteArray& chunksBeforeData = {});
// 16-bit samples from a list of values, interleaved as given.
QByteArray Samples16(const std::vector<std::int16_t>& values);
// A tone of `seconds` at `rate`, 16-bit stereo, with `silentSeconds` of zeros before and after.
QByteArray ToneWithSilence(int rate, double seconds, double silentSeconds, int amplitude = 12000);

}  // namespace quorvel::test
