/*
 * Finds out which version of an encoder is installed. For command-line encoders ReadBannerText
 * scans the program file for the text between two markers, without running it; MSAudio and Xing
 * use the version stored in their library file, and the last three functions ask the encoder
 * library directly. An empty text means that no version was found, and PrepareEncoder's helpers
 * act on that. Psytel versions are brought into one padded form before they are returned.
 */
#include "audio/encoders/EncoderVersions.h"

#include <QFile>
#include <QStringList>

#include <cstring>

#include "foundation/FileChecks.h"
#include "foundation/FileSearch.h"
#include "foundation/Paths.h"
#include "foundation/SystemInfo.h"
#include "os/Module.h"
#include "os/QuorvelVersion.h"

namespace quorvel {

namespace {

// A banner's text between its markers is a version, a few words at most; a start marker with nothing like an
// end marker within this many bytes is no banner.
constexpr int kMaxBannerText = 4096;
// PsyTEL banners this long are those of the newer encoder, which words its version differently.
constexpr int kLongPsytelBanner = 41;

// Ignores surrounding blanks and stops at the first non-digit: " 0198)" gives 198, and a text
// without leading digits gives 0.
long long LeadingNumber(const QString& text) {
    long long value = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Pads the minor number to two digits and the build to four, so 1, 0 and 136 give "1.00.0136", the
// form used by the thresholds in CapabilityTable.cpp.
QString FormatPsytel(long long major, long long minor, long long build) {
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(build, 4, 10, QLatin1Char('0'));
}

QString XingServerPath() {
    return QString::fromStdString(LibraryFolder()) + QStringLiteral("/") +
           QString::fromStdString(ModuleFileName("xingmp3.dll"));
}

}  // namespace

// Reads the file piece by piece and carries over only what a marker or banner might still need, so
// a large program is never held in memory whole.
QString ReadBannerText(const QString& path, const QByteArray& start, const QByteArray& end) {
    if (path.isEmpty() || !FileExists(path) || start.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray carried;
    for (;;) {
        const QByteArray piece = file.read(kBannerPieceBytes);
        // An empty piece means the end of the file or a read error; a banner whose end marker
        // never came counts as not found.
        if (piece.isEmpty()) return {};
        carried += piece;
        const qsizetype at = carried.indexOf(start);
        if (at >= 0) {
            const qsizetype from = at + start.size();
            // The search for the end starts behind the start marker, because the end may occur
            // inside it: "Layer-3 Encoder V" itself contains the blank that ends its version.
            const qsizetype stop = carried.indexOf(end, from);
            if (stop >= 0) return QString::fromLatin1(carried.mid(from, stop - from)).trimmed();
            if (carried.size() - from < kMaxBannerText) {
                // Cutting at the start marker, and not behind it, lets the next round find it
                // again.
                carried = carried.mid(at);  // the end marker may be in the next piece
                continue;
            }
        }
        // A start marker split between two pieces is found in the carried tail next time.
        carried = carried.right(start.size() - 1);
    }
}

// Missing parts count as 0, so "1.5" becomes "1.05.0000"; a text without a dot stays a single
// number, and "2" gives "2".
QString PsytelVersionText(const QString& text) {
    if (text.isEmpty()) return {};
    if (!text.contains(QLatin1Char('.'))) return QString::number(LeadingNumber(text));
    const QStringList parts = text.split(QLatin1Char('.'));
    return FormatPsytel(LeadingNumber(parts.value(0)), LeadingNumber(parts.value(1)), LeadingNumber(parts.value(2)));
}

QString GetEncoderVersion(const QString& name, const QString& path) {
    if (name == QLatin1String("L3Enc")) return ReadBannerText(path, "****  L3ENC V", " ISO/MPEG");
    if (name == QLatin1String("MP3Enc")) return ReadBannerText(path, "Layer-3 Encoder V", " ");
    if (name == QLatin1String("Psytel MP4")) {
        const QString text = ReadBannerText(path, "PsyTEL(R) MPEG-4 Command Line Encoder\nVersion ", " ");
        // An unreadable program gives an empty text, which is short as well, so it leaves here
        // with an empty version.
        if (text.size() < kLongPsytelBanner) return PsytelVersionText(text);
        const QString longer = ReadBannerText(path, "AAC Encoder\nVersion ", ")");
        const QStringList parts = longer.split(QLatin1Char('.'));
        // Leaving out the first letter finds both "Build" and "build"; the 5 below skips "uild"
        // and the character after it. "1.0 (Build 0198" gives "1.00.0198".
        const qsizetype build = longer.indexOf(QLatin1String("uild"));
        return FormatPsytel(LeadingNumber(parts.value(0)), LeadingNumber(parts.value(1)),
                            build < 0 ? 0 : LeadingNumber(longer.mid(build + 5)));
    }
    if (name == QLatin1String("MSAudio")) {
        // Tries the given path, then the library folder, then the search path; the first file
        // found supplies the version.
        QString file = path;
        if (!FileExists(file))
            file = QString::fromStdString(LibraryFolder()) + QStringLiteral("/") +
                   QString::fromStdString(ModuleFileName("WMAUDSDK.DLL"));
        if (!FileExists(file)) file = FindInSearchPath(QStringLiteral("wmaudsdk.so"));
        return file.isEmpty() ? QString() : GetFileVersionText(file);
    }
    // The encoder's class server is registered by living in the library folder.
    if (name == QLatin1String("Xing"))
        return FileExists(XingServerPath()) ? GetFileVersionText(XingServerPath()) : QString();
    // Callers see the same empty text for an unknown name as for an encoder that was not found.
    return {};
}

int GetBladeVersion(EncoderVersion& version) {
    const int result = BladeVersion(&version);
    // The home page is replaced only after a successful call and only for DLL version 1.0;
    // otherwise it stays as BladeVersion left it.
    if (result == 0 && version.DLLMajorVersion == 1 && version.DLLMinorVersion == 0)
        std::strncpy(version.HomePage, QUORVEL_WEB_ADDRESS "encoders/blade", KORVANE_HOME_PAGE_SIZE - 1);
    return result;
}

int GetLameVersion(EncoderVersion& version) {
    const int result = LameVersion(&version);
    std::strncpy(version.HomePage, QUORVEL_WEB_ADDRESS "encoders/lame", KORVANE_HOME_PAGE_SIZE - 1);
    // strncpy adds no terminator when the address fills the space it is given, so the last byte is
    // set by hand.
    version.HomePage[KORVANE_HOME_PAGE_SIZE - 1] = 0;
    return result;
}

int GetVorbisVersion(EncoderVersion& version) { return VorbisVersion(&version); }

}  // namespace quorvel
