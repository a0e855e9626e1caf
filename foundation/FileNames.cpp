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

}  // namespace

QString SanitizeFileName(const QString& text) {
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
    name = CutToBytes(name, kMaxSanitizedNameBytes);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (name.isEmpty()) name = QStringLiteral("_");
    return name;
}

}  // namespace quorvel
