#pragma once
// UTF-16 texts as the writer's callers pass them, turned into the UTF-8 the libraries take.

#include <string>

namespace quorvel::av {

// A zero-terminated UTF-16 text of at most `limit` units (a longer one is cut); unpaired surrogates become
// U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, std::size_t limit);

}  // namespace quorvel::av
