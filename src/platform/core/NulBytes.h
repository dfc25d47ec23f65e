// Text that a JSON reader is about to read: the check for a NUL byte every reader makes first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Status.h"

namespace engine {

// The JSON library's reader stops at a NUL byte as at the end of the text, so a NUL after a document and
// whatever follows it would pass unseen; JSON text never holds one. Every reader of JSON checks with this
// first: nothing when the text has no NUL, else one line saying where the first one is. (Header-only, so
// that a reader built on its own, such as a fuzz target, needs nothing else; the core holds it because the
// world's build list and the scene loader read JSON files too.)
inline Status NulByteError(std::string_view text) {
    const size_t at = text.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return "a NUL byte at line " + std::to_string(line) + ", byte " + std::to_string(at) +
           ": JSON text holds none, and nothing may follow the document";
}

}  // namespace engine
