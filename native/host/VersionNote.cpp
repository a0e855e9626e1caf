// This library's own version record.
#include "os/VersionNote.h"

namespace {

KORVANE_VERSION_NOTE(quorvel::kFileTypeLibrary);

}  // namespace
