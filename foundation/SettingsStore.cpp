#include "foundation/SettingsStore.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <map>
#include <mutex>

#include "foundation/FileChecks.h"
#include "foundation/ProgramFolders.h"
#include "os/AtomicFile.h"

namespace quorvel {

namespace {

// Section and key reach Qt's INI codec with its own separators escaped, so a drive named "A/B" stays one
// section and a key stays one key.
QString EscapeName(QString name) {
    name.replace(QLatin1Char('%'), QStringLiteral("%25"));
    name.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    name.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return name;
}

QString UnescapeName(QString name) {
    name.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    name.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    name.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return name;
}

using Values = SettingsListing;

// The section that Qt's INI codec keeps apart: its keys are written under "[General]" and read back as keys of
// no section. A file written before held them under "[%General]", which reads back as this section too.
constexpr char kGeneralSection[] = "General";

// Qt's INI codec works on files only, so each read and write goes through a scratch copy of its own in the
// temporary folder, made and removed within the call: nothing is left for the end of the run to tidy. The
// settings file itself is only ever replaced whole, by the atomic writer.
class ScratchFile {
public:
    ScratchFile() : file_(QDir::tempPath() + QStringLiteral("/quorvel-ini-XXXXXX.ini")) {}
    ~ScratchFile() { QFile::remove(Path()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool Create(const QByteArray& bytes) {
        if (!file_.open()) return false;
        const bool ok = file_.write(bytes) == bytes.size() && file_.flush();
        file_.close();
        return ok;
    }
    QString Path() const { return file_.fileName(); }

private:
    QTemporaryFile file_;
};

Values Decode(const QByteArray& bytes) {
    Values values;
    if (bytes.isEmpty()) return values;
    ScratchFile scratch;
    if (!scratch.Create(bytes)) return values;
    QSettings ini(scratch.Path(), QSettings::IniFormat);
    for (const QString& full : ini.allKeys()) {
        const qsizetype slash = full.indexOf(QLatin1Char('/'));
        // A key without a name was not written by anybody on purpose.
        if (slash == 0 || slash == full.size() - 1 || full.isEmpty()) continue;
        const QString section = slash < 0 ? QString::fromLatin1(kGeneralSection) : UnescapeName(full.left(slash));
        const QVariant value = ini.value(full);
        // A hand-edited value with unquoted commas reads as a list; it was one text.
        values[section][UnescapeName(full.mid(slash + 1))] = value.typeId() == QMetaType::QStringList
                                                                 ? value.toStringList().join(QStringLiteral(", "))
                                                                 : value.toString();
    }
    return values;
}

QByteArray Encode(const Values& values, bool* ok) {
    *ok = false;
    ScratchFile scratch;
    if (!scratch.Create(QByteArray())) return {};
    {
        QSettings ini(scratch.Path(), QSettings::IniFormat);
        for (auto section = values.begin(); section != values.end(); ++section) {
            // "General" goes where a person writing the file by hand would put it.
            const bool general = section.key() == QLatin1String(kGeneralSection);
            if (!general) ini.beginGroup(EscapeName(section.key()));
            for (auto key = section->begin(); key != section->end(); ++key) ini.setValue(EscapeName(key.key()), *key);
            if (!general) ini.endGroup();
        }
        ini.sync();
        if (ini.status() != QSettings::NoError) return {};
    }
    QFile file(scratch.Path());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        *ok = file.error() == QFileDevice::NoError;
    } else {
        *ok = values.isEmpty();
    }
    return bytes;
}

struct StoreFile {
    QString path;
    Values values;
    bool dirty = false;
};

class Store {
public:
    std::mutex mutex;
    int batchDepth = 0;

    StoreFile& File(const QString& application) {
        auto it = files_.find(application);
        if (it != files_.end()) return it->second;
        StoreFile file;
        file.path = SettingsFilePath(application);
        // A file that cannot be read, or is no regular file (a pipe would hold the start-up for ever), gives the
        // defaults.
        QFile in;
        if (OpenRegularFile(in, file.path)) file.values = Decode(in.readAll());
        return files_.emplace(application, std::move(file)).first->second;
    }

    void Flush(StoreFile& file) {
        if (!file.dirty) return;
        // A file the user marked read-only, or something other than a file in its place, stays as it is; the
        // values still serve this run.
        struct stat info {};
        const QByteArray native = QFile::encodeName(file.path);
        if (stat(native.constData(), &info) == 0 && (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0)) return;
        bool ok = false;
        const QByteArray bytes = Encode(file.values, &ok);
        if (!ok) return;
        QDir().mkpath(QFileInfo(file.path).absolutePath());
        if (WriteFileAtomically(native.toStdString(), bytes.constData(), static_cast<std::size_t>(bytes.size())))
            file.dirty = false;
    }

    void FlushAll() {
        for (auto& [name, file] : files_) Flush(file);
    }

    void Forget(const QString& application) { files_.erase(application); }
    void ForgetAll() { files_.clear(); }

private:
    std::map<QString, StoreFile> files_;
};

Store& TheStore() {
    static Store store;
    return store;
}

QString StoreName(const QString& application) {
    return application == QLatin1String(kProgramTitle) ? QString::fromLatin1(kStoreApplicationName) : application;
}

bool IsTrueText(const QString& text) { return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }
bool IsFalseText(const QString& text) { return text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0; }

// The leading number of a text, as the program has always read one: blanks skipped, an optional sign, digits
// with at most one decimal point; anything after that is ignored.
double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    bool point = false;
    while (i < text.size() && (text[i].isDigit() || (!point && text[i] == QLatin1Char('.')))) {
        if (text[i] == QLatin1Char('.')) point = true;
        ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

QString ValueText(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

}  // namespace

QString SettingsFilePath(const QString& application) {
    QString name = StoreName(application);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return ConfigFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QVariant ReadSetting(const QString& application, const QString& section, const QString& key,
                     const QVariant& defaultValue) {
    QString text;
    {
        Store& store = TheStore();
        std::lock_guard lock(store.mutex);
        const StoreFile& file = store.File(StoreName(application));
        const auto s = file.values.constFind(section);
        const bool found = s != file.values.cend() && s->contains(key);
        if (found) {
            text = s->value(key);
        } else if (defaultValue.typeId() == QMetaType::Bool) {
            text = defaultValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        } else {
            text = defaultValue.toString();
        }
    }
    if (defaultValue.typeId() == QMetaType::Bool) {
        if (IsTrueText(text) || text == QLatin1String("1")) return true;
        if (IsFalseText(text) || text == QLatin1String("0")) return false;
        return QVariant();
    }
    return text;
}

void WriteSetting(const QString& application, const QString& section, const QString& key, const QVariant& value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    StoreFile& file = store.File(StoreName(application));
    const QString text = ValueText(value);
    auto& keys = file.values[section];
    const auto old = keys.constFind(key);
    if (old != keys.cend() && *old == text) return;
    keys[key] = text;
    file.dirty = true;
    if (store.batchDepth == 0) store.Flush(file);
}

SettingsListing ListSettings(const QString& application) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.File(StoreName(application)).values;
}

bool VariantToBool(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char:
            return value.toLongLong() != 0;
        case QMetaType::QString: {
            const QString text = value.toString();
            return IsTrueText(text) || LeadingNumber(text) != 0.0;
        }
        default:
            return false;
    }
}

QString SettingsAreaKey(const QString& application) {
    return QStringLiteral("HKEY_CURRENT_USER\\") + StoreName(application);
}

void DeleteRegistryKey(const QString& path) {
    const qsizetype slash = path.indexOf(QLatin1Char('\\'));
    if (slash < 0) return;
    const QString root = path.left(slash).toUpper();
    static const char* const kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                                         "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
    bool known = false;
    for (const char* r : kRoots) known = known || root == QLatin1String(r);
    // The other roots name system areas, which have no counterpart here.
    if (!known || root != QLatin1String("HKEY_CURRENT_USER")) return;
    const QString application = path.mid(slash + 1);
    if (application.isEmpty()) return;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    QFile::remove(SettingsFilePath(application));
    store.Forget(StoreName(application));
}

QString GetPersonalFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

SettingsBatch::SettingsBatch() {
    std::lock_guard lock(TheStore().mutex);
    ++TheStore().batchDepth;
}

SettingsBatch::~SettingsBatch() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (--store.batchDepth == 0) store.FlushAll();
}

void ForgetLoadedSettings() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.ForgetAll();
}

}  // namespace quorvel
