#include "ProgramHome.h"

#include <unistd.h>

#include <QByteArray>
#include <filesystem>
#include <optional>

#include "ChildProcess.h"
#include "foundation/SettingsStore.h"
#include "os/QuorvelVersion.h"

namespace quorvel::bench {

namespace {

namespace fs = std::filesystem;

constexpr const char* kXdgFolders[] = {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

// Puts an environment variable for the life of this object, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~ScopedVariable() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// Where the private homes go. The program's file browser watches the home folder and the folders above it, as
// a user's home below /home; a busy /tmp above the home would have it working all the time, so /var/tmp,
// which changes as seldom as /home, is taken where it can be written.
fs::path HomesFolder() {
    const fs::path quiet = "/var/tmp";
    return access(quiet.c_str(), W_OK | X_OK) == 0 ? quiet : fs::temp_directory_path();
}

}  // namespace

ProgramHome::ProgramHome() {
    std::string pattern = (HomesFolder() / "quorvel-bench-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    for (const char* v : kXdgFolders) {
        std::error_code ignored;
        fs::create_directories(fs::path(path_) / v, ignored);
        // The runtime folder must be the user's alone.
        fs::permissions(fs::path(path_) / v, fs::perms::owner_all, ignored);
    }
}

ProgramHome::~ProgramHome() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

void ProgramHome::WriteSettings(const std::vector<StoredSetting>& extra) const {
    // The settings store finds its file through the environment, as the program will.
    ScopedVariable home("HOME", path_);
    ScopedVariable config("XDG_CONFIG_HOME", path_ + "/XDG_CONFIG_HOME");
    ForgetLoadedSettings();
    const QString title = QString::fromUtf8(kProgramTitle);
    auto put = [&](const std::string& section, const std::string& key, const QString& value) {
        WriteSetting(title, QString::fromStdString(section), QString::fromStdString(key), value);
    };
    put("Settings", "CurrentVersion", QStringLiteral("%1.%2").arg(QUORVEL_VERSION_MAJOR).arg(QUORVEL_VERSION_MINOR));
    put("Settings", "Language", QStringLiteral("1"));
    put("General", "Show Splash", QStringLiteral("0"));
    for (const auto& s : extra) put(s.section, s.key, QString::fromStdString(s.value));
    ForgetLoadedSettings();
}

std::vector<std::string> ProgramHome::Environment(const std::string& display,
                                                  const std::vector<std::string>& extra) const {
    std::vector<std::string> overrides = {"HOME=" + path_, "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                          // No session bus: nothing waits on one, and none is started.
                                          "DBUS_SESSION_BUS_ADDRESS=unix:path=" + path_ + "/no-bus"};
    for (const char* v : kXdgFolders) overrides.push_back(std::string(v) + "=" + path_ + "/" + v);
    overrides.insert(overrides.end(), extra.begin(), extra.end());
    return EnvironmentWith(overrides);
}

std::string BuildTree() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    return fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path().parent_path().string();
}

}  // namespace quorvel::bench
