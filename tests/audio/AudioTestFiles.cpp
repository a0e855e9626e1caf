/*
 * Builds small WAV files in memory, reads and writes whole files, and runs ffmpeg and ffprobe to
 * judge audio independently of the code under test. Samples16 and MakeWav write their numbers
 * through the same little-endian helpers, and ToneWithSilence returns bare samples that still need
 * MakeWav around them. File errors throw, while a failed outside program gives false, an empty
 * hash or a zeroed result that the caller has to check.
 */
#include "AudioTestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <stdexcept>

namespace quorvel::test {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // write may only fill the buffer, so the flush is checked too; otherwise a full disk could go
    // unnoticed until the file closes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray HashRange(const QString& path, std::int64_t from, std::int64_t count) {
    // mid cuts the range at the end of the file: from 90, count 20 in a 100-byte file hashes 10
    // bytes without an error.
    return QCryptographicHash::hash(ReadAll(path).mid(from, count), QCryptographicHash::Sha256);
}

bool Run(const QString& program, const QStringList& arguments, QByteArray* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // A missing program fails at the start, and one still running after two minutes counts as
    // failed; QProcess kills it when destroyed.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) return false;
    // Filled before the exit status is judged, so a failing program's output is available as well.
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool HaveProgram(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QByteArray AudioMd5(const QString& path) {
    QByteArray out;
    if (!Run(QStringLiteral("ffmpeg"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
              QStringLiteral("0:a"), QStringLiteral("-f"), QStringLiteral("md5"), QStringLiteral("-")},
             &out))
        return {};
    // A successful run prints a line of text, so an empty result means that ffmpeg failed.
    return out.trimmed();
}

ProbedStream Probe(const QString& path) {
    QByteArray out;
    ProbedStream probed;
    if (!Run(QStringLiteral("ffprobe"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
              QStringLiteral("-show_entries"), QStringLiteral("stream=sample_rate,channels:format=duration"),
              QStringLiteral("-of"), QStringLiteral("json"), path},
             &out))
        return probed;
    const auto json = QJsonDocument::fromJson(out).object();
    const auto stream = json.value(QStringLiteral("streams")).toArray().at(0).toObject();
    // ffprobe writes the sample rate and duration as JSON strings but the channel count as a
    // number, hence the different conversions. A missing value or stream ends up as 0.
    probed.SampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
    probed.Channels = stream.value(QStringLiteral("channels")).toInt();
    probed.Duration =
        json.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    return probed;
}

namespace {
void PutU32(QByteArray& out, std::uint32_t v) {
    // Lowest byte first on any host: 44100, or 0xAC44, becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>(v >> (8 * i)));
}
void PutU16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v));
    out.append(static_cast<char>(v >> 8));
}
}  // namespace

QByteArray MakeWav(int channels, int rate, int bits, const QByteArray& samples, const QByteArray& chunksBeforeData) {
    QByteArray body = "WAVE";
    body += "fmt ";
    PutU32(body, 16);
    PutU16(body, 1);
    PutU16(body, static_cast<std::uint16_t>(channels));
    PutU32(body, static_cast<std::uint32_t>(rate));
    // Bits are rounded up to whole bytes, so 12-bit stereo takes 4 bytes a frame, as 16-bit does.
    const int align = (bits + 7) / 8 * channels;
    PutU32(body, static_cast<std::uint32_t>(rate * align));
    PutU16(body, static_cast<std::uint16_t>(align));
    PutU16(body, static_cast<std::uint16_t>(bits));
    // Inserted as given: the caller supplies complete chunks, with their headers and any padding.
    body += chunksBeforeData;
    body += "data";
    PutU32(body, static_cast<std::uint32_t>(samples.size()));
    body += samples;
    // Chunks start on even offsets. The pad byte counts in the RIFF size but not in the data size:
    // 3 sample bytes give a data size of 3, a RIFF size of 40 and a file of 48 bytes.
    if (samples.size() % 2) body.append('\0');
    QByteArray out = "RIFF";
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

QByteArray Samples16(const std::vector<std::int16_t>& values) {
    QByteArray out;
    for (const auto v : values) PutU16(out, static_cast<std::uint16_t>(v));
    return out;
}

QByteArray ToneWithSilence(int rate, double seconds, double silentSeconds, int amplitude) {
    // Counts are frames of two values: at rate 8000, 2 seconds with 0.5 silent give 4000 + 16000 +
    // 4000 frames, or 96000 bytes.
    const auto silent = static_cast<int>(rate * silentSeconds);
    const auto tone = static_cast<int>(rate * seconds);
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(2 * (2 * silent + tone)));
    for (int i = 0; i < silent; ++i) values.insert(values.end(), {0, 0});
    for (int i = 0; i < tone; ++i) {
        const auto v = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * 440.0 * i / rate));
        // Never a zero sample inside the tone, so the audible part's edges are exact.
        const auto s = static_cast<std::int16_t>(v == 0 ? 1 : v);
        // The right channel is the left one negated, so mixing both to mono cancels the tone.
        values.insert(values.end(), {s, static_cast<std::int16_t>(-s)});
    }
    for (int i = 0; i < silent; ++i) values.insert(values.end(), {0, 0});
    return Samples16(values);
}

}  // namespace quorvel::test
