#pragma once
// A private home for runs of the program: its own settings, state and data folders, stored settings as a run
// of this version leaves them (no first-run question, no splash), and the environment to start it with.

#include <string>
#include <vector>

namespace quorvel::bench {

struct StoredSetting {
    std::string section;
    std::string key;
    std::string value;
};

class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return path_; }
    // Stores the settings of a run of this version with the splash off, and `extra` over them.
    void WriteSettings(const std::vector<StoredSetting>& extra) const;
    // The environment of a run in this home on `display`, with `extra` over it.
    std::vector<std::string> Environment(const std::string& display, const std::vector<std::string>& extra) const;

private:
    std::string path_;
};

// The build tree the bench runs from: bin/, lib/quorvel/ and share/quorvel/ are below it.
std::string BuildTree();

}  // namespace quorvel::bench
