#include "foundation/Texts.h"

#include <QFile>

#include <array>
#include <atomic>

#include "foundation/Languages.h"

// The built-in texts are compiled into the library as a resource; naming it here keeps the linker from
// dropping it out of the static library.
static void InitBuiltInTextsResource() { Q_INIT_RESOURCE(Texts); }

namespace quorvel {

namespace {

constexpr int kFirstResourceId = 1000;
constexpr int kLastResourceId = 2999;
constexpr int kEnglishOffset = 1000;

using ResourceTable = std::array<QString, kLastResourceId - kFirstResourceId + 1>;

// One line per id: the id, a tab, the English text, a tab, the Spanish text. Lines starting with "#" and
// lines that do not have that shape are skipped.
ResourceTable ParseBuiltInTexts(const QString& source) {
    ResourceTable table;
    for (const QStringView line : QStringView(source).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype tab1 = line.indexOf(u'\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(u'\t', tab1 + 1);
        if (tab2 < 0) continue;
        bool ok = false;
        const int id = line.first(tab1).toInt(&ok);
        if (!ok || id < kFirstResourceId || id + kEnglishOffset > kLastResourceId) continue;
        QStringView spanish = line.sliced(tab2 + 1);
        if (spanish.endsWith(u'\r')) spanish.chop(1);
        table[static_cast<std::size_t>(id - kFirstResourceId)] = spanish.toString();
        table[static_cast<std::size_t>(id + kEnglishOffset - kFirstResourceId)] =
            line.sliced(tab1 + 1, tab2 - tab1 - 1).toString();
    }
    return table;
}

const ResourceTable& BuiltInTexts() {
    static const ResourceTable table = [] {
        InitBuiltInTextsResource();
        QFile file(QStringLiteral(":/quorvel/strings/Texts.tsv"));
        if (!file.open(QIODevice::ReadOnly)) return ResourceTable{};
        return ParseBuiltInTexts(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

std::atomic<int> languageBase{0};

}  // namespace

QString BuiltInText(int resourceId) {
    if (resourceId < kFirstResourceId || resourceId > kLastResourceId) return {};
    return BuiltInTexts()[static_cast<std::size_t>(resourceId - kFirstResourceId)];
}

QString GetText(int id) {
    const long long n = static_cast<long long>(id) + languageBase.load();
    if (n <= kLastResourceId) return BuiltInText(static_cast<int>(n));
    return LanguageTableEntry(static_cast<int>(n % 1000));
}

QString FormatTextPattern(const QString& text, const QString& a1, const QString& a2, const QString& a3) {
    const QString* args[] = {&a1, &a2, &a3};
    QString result;
    result.reserve(text.size());
    qsizetype p = 0;
    // One search position serves all three placeholders, so each is replaced only after the lower ones.
    for (int k = 0; k < 3; ++k) {
        const QString placeholder = QLatin1Char('%') + QString::number(k + 1);
        for (qsizetype q = text.indexOf(placeholder, p); q >= 0; q = text.indexOf(placeholder, p)) {
            result += QStringView(text).sliced(p, q - p);
            result += *args[k];
            p = q + 2;
        }
    }
    result += QStringView(text).sliced(p);
    result.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return result;
}

QString FormatText(int id, const QString& a1, const QString& a2, const QString& a3) {
    return FormatTextPattern(GetText(id), a1, a2, a3);
}

QString BoolToYesNo(bool value) { return GetText(value ? kTextYes : kTextNo); }

int LanguageBase() { return languageBase.load(); }
void SetLanguageBase(int base) { languageBase.store(base); }

}  // namespace quorvel
