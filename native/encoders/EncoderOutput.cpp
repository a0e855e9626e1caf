#include "EncoderOutput.h"

namespace korvane {

// A device or pipe has no temporary file: its bytes go straight to the final name.
std::string EncoderOutput::WorkingPath() const {
    return file_.TempPath().empty() ? file_.FinalPath() : file_.TempPath();
}

}  // namespace korvane
