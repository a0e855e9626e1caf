#pragma once

#include <QString>

namespace quorvel {

// The message for a reader result code (and for our own disc-changed code).
QString RipErrorText(int code);

}  // namespace quorvel
