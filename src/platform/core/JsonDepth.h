#pragma once
// How deeply a JSON text nests its arrays and objects, counted on the raw text before it is
// parsed. Copying, printing and walking a parsed document recurse once per level, so a file that
// nests thousands of levels deep (a hostile mod, a broken save) would overflow the stack long
// after it parsed. Every reader of user files refuses such text up front.

#include <cstddef>
#include <string_view>

namespace rr {

// Deeper than any file the game writes or ships (a level nests about 20 levels).
inline constexpr std::size_t kMaxJsonNesting = 128;

// The deepest nesting of [ and { outside strings; stops counting once `stopAt` is passed.
std::size_t jsonNestingDepth(std::string_view text, std::size_t stopAt = kMaxJsonNesting + 1);

} // namespace rr
