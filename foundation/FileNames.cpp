#include "foundation/FileNames.h"

#include <QTextBoundaryFinder>

#include "foundation/ProgramSettings.h"
#include "foundation/TextUtils.h"

namespace quorvel {

namespace {

// Cuts at the last character boundary (a whole grapheme, so no accent loses its letter) that fits.
QString CutToBytes(const QString& text, int maxBytes) {
    if (text.toUtf8().size() <= maxBytes) return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fit = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (text.left(at).toUtf8().size() > maxBytes) break;
        fit = at;
    }
    return text.left(fit);
}

// The characters no name may hold, replaced.
QString CleanCharacters(const QString& text) {
    static const struct {
        const char* from;
        const char* to;
    } kReplacements[] = {{"*", "_"}, {"?", ""},  {"\"", "'"}, {"/", "_"}, {":", "."},
                         {";", ","}, {">", ")"}, {"<", "("},  {"|", "_"}};
    QString name = text;
    for (const auto& r : kReplacements) name = ReplaceAll(name, QLatin1String(r.from), QLatin1String(r.to));
    if (AppSettings.General.ReplaceSpace) name = ReplaceAll(name, QStringLiteral(" "), QStringLiteral("_"));
    // A name is one path component: no folder separators of any system, no control characters.
    for (QChar& c : name)
        if (c == QLatin1Char('\\') || c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char('_');
    return name;
}

// A visible name: never ".", ".." or starting with a dot. May be empty.
QString Unhidden(QString name) {
    if (name == QLatin1String(".") || name == QLatin1String("..")) name.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
    return name;
}

// The longest extension kept apart from a typed name.
constexpr int kMaxTypedExtension = 16;
// What a counter " (999)" takes of the room left beside a stem.
constexpr int kCounterRoom = 6;

}  // namespace

QString SanitizeFileName(const QString& text) {
    const QString name = Unhidden(CutToBytes(CleanCharacters(text), kMaxSanitizedNameBytes));
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString SanitizeFileName(const QString& stem, const QString& extension) {
    return Unhidden(CutToBytes(CleanCharacters(stem), kMaxSanitizedNameBytes)) +
           CutToBytes(CleanCharacters(extension), kNameRoomForSuffix - kCounterRoom);
}

QString SanitizeTypedFileName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot > kMaxTypedExtension) return SanitizeFileName(name);
    const QString stem = name.left(dot);
    const QString cleaned = SanitizeFileName(stem, name.mid(dot));
    // A stem of nothing but removed characters keeps a name of its own.
    return cleaned.startsWith(QLatin1Char('.')) ? QLatin1Char('_') + cleaned : cleaned;
}

QString FitFileName(const QString& stem, const QString& suffix) {
    const int room = kMaxFileNameBytes - static_cast<int>(suffix.toUtf8().size());
    const QString fitted = Unhidden(CutToBytes(stem, room > 0 ? room : 0));
    return (fitted.isEmpty() ? QStringLiteral("_") : fitted) + suffix;
}

}  // namespace quorvel
