/*
 * Keeps the list of selectable languages and a table of texts for the file language in use, both
 * in one state object behind a mutex. FindLanguageIndex scans the folders and stores the list that
 * indexes refer to; LoadFileLanguage turns an index into a name, and ReadLanguageFile lays that
 * file's texts over the table, which LanguageTableEntry reads. Until FindLanguageIndex has run,
 * the list holds just the two built-in languages. The mutex is not recursive, so a function lets
 * go of it before calling another that locks.
 */
#include "foundation/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/FileChecks.h"
#include "foundation/LanguageFile.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Texts.h"

namespace quorvel {

namespace {

constexpr int kTableSize = 1000;
// Slot i of the table stands for text id 1000 + i and starts as built-in text 2000 + i: slot 5
// holds id 1005 and is first filled from 2005.
constexpr int kEnglishResourceBase = 2000;
// The English version and credit line do not stand for a file language.
constexpr int kVersionEntry = kTextLanguageVersion - 1000;
constexpr int kCreditEntry = kTextTranslatorCredit - 1000;
// Locale ids whose users read Spanish when no language matches: Catalan, Basque, Spanish.
constexpr int kSpanishFallbackLocales[] = {1027, 1069, kSpanishLocaleId};

struct LanguageEntry {
    QString name;
    int localeId = 0;
    QString path;  // empty for the built-in languages
};

// Both members are read and written with `lock` held.
struct LanguageState {
    std::mutex lock;
    std::vector<LanguageEntry> languages;
    std::array<QString, kTableSize> table;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

std::vector<LanguageEntry> BuiltInLanguages() {
    return {{QStringLiteral("Español"), kSpanishLocaleId, {}}, {QStringLiteral("English"), kEnglishLocaleId, {}}};
}

// The built-in languages, then every language file of the folders, each name once; a later folder's file
// replaces an earlier one of the same name.
std::vector<LanguageEntry> ScanLanguages() {
    // The built-in languages must come first and in this order, since kSpanishLanguage and
    // kEnglishLanguage are their indexes.
    std::vector<LanguageEntry> languages = BuiltInLanguages();
    const QString suffix = QLatin1String(kLanguageFileSuffix);
    for (const QString& folder : LanguageFolders()) {
        const QDir dir(folder);
        if (!dir.exists()) continue;
        const QFileInfoList files =
            dir.entryInfoList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            const QString fileName = file.fileName();
            // The name filter ignores case, so the suffix is looked for in a lowercased copy while
            // the language name keeps its own capitals.
            const QString name = fileName.left(fileName.toLower().indexOf(suffix));
            if (name.isEmpty()) continue;
            // The search starts behind the two built-in entries, so a file does not take the place
            // of either, whatever its name.
            auto same = std::find_if(languages.begin() + 2, languages.end(), [&](const LanguageEntry& e) {
                return e.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (same != languages.end())
                same->path = file.absoluteFilePath();
            else
                languages.push_back({name, 0, file.absoluteFilePath()});
        }
    }
    return languages;
}

// Gives an empty list its built-in languages without reading the disk. The caller holds the lock.
void EnsureScanned(LanguageState& state) {
    if (state.languages.empty()) state.languages = BuiltInLanguages();
}

}  // namespace

QStringList LanguageFolders() {
    return {ProgramFolder() + QStringLiteral("/Languages"), DataFolder() + QStringLiteral("/Languages")};
}

QStringList LanguageNames() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    EnsureScanned(state);
    QStringList names;
    for (const auto& language : state.languages) names << language.name;
    return names;
}

// Runs parallel to LanguageNames, but each call locks on its own: a FindLanguageIndex between the
// two calls can change the list.
QList<int> LanguageLocaleIds() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    EnsureScanned(state);
    QList<int> ids;
    for (const auto& language : state.languages) ids << language.localeId;
    return ids;
}

int FindLanguageIndex(int localeId, const QString& languageName) {
    const QString key = LanguageNameKey(languageName).toLower();
    // The folders are read before the lock is taken and the loop below uses the local copy, so
    // other threads wait only for the assignment.
    std::vector<LanguageEntry> languages = ScanLanguages();
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        state.languages = languages;
    }
    for (std::size_t j = 0; j < languages.size(); ++j) {
        const LanguageEntry& language = languages[j];
        // The listed name is the text and the wanted name the pattern: "Español" becomes
        // "espa?ol", whose "?" accepts any one character. The first entry that fits by name or by
        // id wins, so id 1033 gives English before any file language is tried. File languages
        // carry id 0, and the test for 0 keeps an unknown locale from matching them.
        if (MatchesLanguagePattern(LanguageNameKey(language.name).toLower(), key) ||
            (language.localeId != 0 && language.localeId == localeId))
            return static_cast<int>(j);
    }
    // Reached by Catalan (1027) and Basque (1069), which have no entry of their own. Id 3082 has
    // already matched the built-in Spanish above.
    for (const int spanish : kSpanishFallbackLocales)
        if (localeId == spanish) return kSpanishLanguage;
    return kEnglishLanguage;
}

QString LanguageFilePath(const QString& name) {
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        for (const auto& language : state.languages)
            if (!language.path.isEmpty() && language.name.compare(name, Qt::CaseInsensitive) == 0) return language.path;
    }
    // Not listed yet: the user's own file first, then the program's.
    const QStringList folders = LanguageFolders();
    // LanguageFolders puts the user's folder last, hence the walk from the back.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        const QString path = *folder + QLatin1Char('/') + name + QLatin1String(kLanguageFileSuffix);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

void ReadLanguageFile(const QString& name) {
    if (name.isEmpty()) return;
    QFile file;
    if (!OpenRegularFile(file, LanguageFilePath(name))) return;
    // One byte more than the limit is asked for, so that an oversized file arrives as 1048577
    // bytes and the parser turns it down; reading just the limit would pass off its beginning as a
    // whole file.
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxLanguageFileBytes) + 1);
    const auto texts = ParseLanguageFile(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    auto& state = State();
    std::lock_guard guard(state.lock);
    // The parser gives only ids from 1000 to 1999, so the slot is always within 0..999. Slots the
    // file does not mention keep their text.
    for (const auto& [id, text] : texts) state.table[static_cast<std::size_t>(id - 1000)] = text;
}

void LoadFileLanguage(int index) {
    QString name;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        EnsureScanned(state);
        // The table is filled with English once per run; later languages overwrite what they hold.
        if (state.table[0].isEmpty())
            for (int i = 0; i < kTableSize; ++i)
                state.table[static_cast<std::size_t>(i)] = BuiltInText(kEnglishResourceBase + i);
        // Cleared on every load, so that a file without its own version or credit line shows none
        // instead of the one left by English or by the language before.
        state.table[kVersionEntry].clear();
        state.table[kCreditEntry].clear();
        if (index >= 0 && static_cast<std::size_t>(index) < state.languages.size())
            name = state.languages[static_cast<std::size_t>(index)].name;
    }
    // Called after the lock is released, because ReadLanguageFile and LanguageFilePath take it
    // themselves. An index outside the list leaves the name empty, and nothing is read.
    if (index > kEnglishLanguage) ReadLanguageFile(name);
}

QString LanguageTableEntry(int index) {
    if (index < 0 || index >= kTableSize) return {};
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.table[static_cast<std::size_t>(index)];
}

void ResetLanguageTable() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    // An empty slot 0 is what makes the next LoadFileLanguage fill in the English texts again.
    state.table = {};
    state.languages.clear();
}

QString LanguageNameKey(const QString& text) {
    // Without a blank, indexOf gives -1 and left(-1) returns the whole text.
    QString key = text.left(text.indexOf(QLatin1Char(' ')));
    for (QChar& c : key)
        if (c.unicode() < 32 || c.unicode() > 127) c = QLatin1Char('?');
    return key;
}

QString ToAsciiText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 32 || c.unicode() > 127) c = QLatin1Char('_');
    return out;
}

bool MatchesLanguagePattern(QStringView text, QStringView pattern) {
    // Classic wildcard matching with one remembered "*" to fall back to; linear in practice.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    // Tests one character against the pattern item at `pi` and moves `pi` past that item only on
    // success. A "[" with no closing bracket counts as an ordinary character.
    auto matchOne = [&](qsizetype& pi, QChar c) -> bool {
        const QChar pc = pattern[pi];
        if (pc == u'?') return ++pi, true;
        if (pc == u'#') return c.isDigit() ? (++pi, true) : false;
        if (pc == u'[') {
            const qsizetype close = pattern.indexOf(u']', pi + 1);
            if (close > pi) {
                const bool in = pattern.sliced(pi + 1, close - pi - 1).contains(c);
                if (in) pi = close + 1;
                return in;
            }
        }
        return pc == c ? (++pi, true) : false;
    };
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starT = t;
        } else if (p < pattern.size() && matchOne(p, text[t])) {
            ++t;
        } else if (starP >= 0) {
            // The remembered "*" takes in one more character and matching resumes behind it. With
            // "abcb" and "*b", the "b" at 1 uses up the pattern too early, so the "*" grows until
            // the "b" at 3 ends both.
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

void UseToolkitTranslation(int index) {
    // Installing a translator does not hand over ownership, so this pointer keeps it alive while
    // the application uses it.
    static std::unique_ptr<QTranslator> translator;
    if (!QCoreApplication::instance()) return;
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    if (index != kSpanishLanguage) return;
    // Kept only once loaded and installed; on failure it is destroyed here and the toolkit stays
    // with its built-in English.
    auto spanish = std::make_unique<QTranslator>();
    if (spanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(spanish.get()))
        translator = std::move(spanish);
}

}  // namespace quorvel
