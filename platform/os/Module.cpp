#include "os/Module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>

namespace quorvel {

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The file that holds this code: the native library when linked into it, else the executable.
std::string ThisModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ThisModuleFolder), &info) && info.dli_fname && info.dli_fname[0] == '/') {
        // The name may be a symbolic link (a program started through a link in the user's own bin folder):
        // the installation is where the file really lies.
        char* real = realpath(info.dli_fname, nullptr);
        const std::string folder = FolderOf(real ? real : info.dli_fname);
        free(real);
        return folder;
    }
    return ExecutableFolder();
}

}  // namespace

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = '\0';
    return FolderOf(buffer);
}

std::string LibraryFolder() {
    const std::string here = ThisModuleFolder();
    if (EndsWith(here, "/lib/quorvel")) return here;
    return FolderOf(here) + "/lib/quorvel";
}

std::string InstallRoot() { return FolderOf(FolderOf(LibraryFolder())); }

std::string ModuleFileName(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    if (EndsWith(out, ".dll")) out.replace(out.size() - 4, 4, ".so");
    return out;
}

void* LoadModule(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const std::string path =
        nameOrPath.front() == '/' ? nameOrPath : LibraryFolder() + "/" + ModuleFileName(nameOrPath);
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* ModuleSymbol(void* module, const char* symbol) { return module ? dlsym(module, symbol) : nullptr; }

void UnloadModule(void* module) {
    if (module) dlclose(module);
}

}  // namespace quorvel
