#pragma once
// Libraries loaded by file name. A Windows-style name is lower-cased and ".dll" becomes ".so"; libraries are
// only ever looked for in the suite's own library folder, never on the system's search path.

#include <string>

namespace quorvel {

// The suite's library folder (lib/quorvel of the installation or build tree this code was loaded from).
std::string LibraryFolder();
// The folder of the running executable.
std::string ExecutableFolder();
// The installation root (the folder above bin/ and lib/).
std::string InstallRoot();
// "lame_enc.dll" -> "lame_enc.so"; names without ".dll" are only lower-cased.
std::string ModuleFileName(const std::string& name);

// Opens a library by name from LibraryFolder(), or by an absolute path. Null when it cannot be loaded.
void* LoadModule(const std::string& nameOrPath);
void* ModuleSymbol(void* module, const char* symbol);
void UnloadModule(void* module);

}  // namespace quorvel
