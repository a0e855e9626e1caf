/*
 * Replaces one section of the album database and writes the result back. WriteIniSection reads the
 * file, passes its bytes through ReplaceIniSection and stores them atomically, repeating all of it
 * when a step fails. ReplaceIniSection touches no file: it feeds the lines to a LineSink, which
 * alone decides on line ends and blank lines.
 */
#include "cd/album/IniSection.h"

#include <QFile>
#include <QFileInfo>

#include "cd/album/AlbumText.h"
#include "desktop/Wait.h"
#include "foundation/FileChecks.h"
#include "os/AtomicFile.h"

namespace quorvel {

namespace {

QList<QByteArray> SplitLines(const QByteArray& content) {
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the break after the last line
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

// The name between "[" and the first "]" of a header line; empty when the line is no header.
QString HeaderName(const QByteArray& line, bool& isHeader) {
    isHeader = line.startsWith('[');
    if (!isHeader) return {};
    const qsizetype close = line.indexOf(']');
    return DecodeAlbumLine(line.mid(1, close < 0 ? -1 : close - 1));
}

// Collects output lines and normalizes the spacing: blanks at the start and repeated blanks are
// dropped, and a header gets one before it when none is there. "a=1" followed by "[B]" comes out
// with an empty line between them.
class LineSink {
public:
    void Add(const QByteArray& line) {
        if (line.isEmpty() && (previousEmpty_ || out_.isEmpty())) return;
        if (line.startsWith('[') && !previousEmpty_ && !out_.isEmpty()) out_ += "\r\n";
        out_ += line;
        out_ += "\r\n";
        previousEmpty_ = line.isEmpty();
    }
    void AddSection(const QStringList& section) {
        for (const QString& line : section) Add(EncodeStoredText(line));
        // Closes the section with a blank line; a header that follows sees it and adds no second
        // one.
        Add({});
    }
    QByteArray Take() { return std::move(out_); }

private:
    QByteArray out_;
    bool previousEmpty_ = false;
};

}  // namespace

QByteArray ReplaceIniSection(const QByteArray& database, const QString& name, const QStringList& section) {
    LineSink sink;
    bool written = false;
    bool skipping = false;
    for (const QByteArray& line : SplitLines(database)) {
        bool isHeader = false;
        const QString header = HeaderName(line, isHeader);
        if (isHeader) {
            // Any header ends the skipping, also one with the same name, which is then copied
            // because `written` is already set.
            skipping = false;
            if (!written && header.compare(name, Qt::CaseInsensitive) == 0) {
                sink.AddSection(section);
                written = true;
                skipping = true;
                continue;
            }
        }
        if (!skipping) sink.Add(line);
    }
    if (!written) sink.AddSection(section);
    return sink.Take();
}

bool ReadAlbumDatabase(const QString& path, QByteArray& content) {
    content.clear();
    QFile file(path);
    // A missing file counts as an empty database, so the first write can create it.
    if (!file.exists()) return true;
    if (!OpenRegularFile(file, path) || file.size() > kMaxAlbumDatabaseBytes) return false;
    content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool WriteIniSection(const QString& path, const QString& name, const QStringList& section,
                     const AlbumWriteRetry& retry) {
    // Each round makes up to Attempts tries, then asks. The defaults give six tries with five
    // waits of 500 ms, 2.5 seconds of waiting in all.
    for (;;) {
        for (int attempt = 0; attempt < std::max(1, retry.Attempts); ++attempt) {
            if (attempt > 0 && retry.DelayMs > 0) WaitFor(retry.DelayMs);
            // Read again on every try, so what another program stored during the wait is not
            // overwritten with older content.
            QByteArray content;
            if (QFileInfo(path).isDir() || !ReadAlbumDatabase(path, content)) continue;
            const QByteArray updated = ReplaceIniSection(content, name, section);
            if (WriteFileAtomically(QFile::encodeName(path).toStdString(), updated.constData(),
                                    static_cast<std::size_t>(updated.size())))
                return true;
        }
        if (!retry.AskRetry || !retry.AskRetry(path)) return false;
    }
}

}  // namespace quorvel
