/*
 * Scans the raw text once, ignoring brackets inside strings, and returns as soon as the depth
 * reaches the limit.
 */
#include "platform/core/JsonDepth.h"

#include <algorithm>

namespace rr {

std::size_t jsonNestingDepth(std::string_view text, std::size_t stopAt) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            if (deepest >= stopAt) return deepest;
            break;
        case ']':
        case '}':
            // Stray closers must not wrap the unsigned depth: "]][" still gives 1.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

} // namespace rr
