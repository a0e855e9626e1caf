#pragma once
// What every harness needs before its first input: a temporary folder of its own that holds the input files
// and the private configuration, data and state folders, and an application object for the parts that ask
// for one. Inputs are handed to file readers as files in that folder, written afresh for each input.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel::fuzz {

// Call from LLVMFuzzerInitialize. Points HOME and the XDG folders into the temporary folder, so that no
// harness reads or writes the user's own files.
void StartHarness(int* argc, char*** argv);
// The temporary folder, removed when the harness ends.
const QString& WorkFolder();
// Writes the bytes to `name` in the temporary folder and gives its path. A write that fails stops the run:
// a harness that cannot hand the parser its input tests nothing.
QString WriteInput(const QString& name, std::span<const std::uint8_t> bytes);
QString WriteInput(const QString& name, const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
