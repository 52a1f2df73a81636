#pragma once
// Reads a whole file that a user or a mod may have replaced by something else: only a regular
// file is read (a FIFO would block the game, a symlink to /dev/zero would read forever), and
// only up to a size limit.

#include <cstddef>
#include <filesystem>
#include <string>

namespace rr {

enum class FileReadResult { Ok, Missing, NotRegular, TooLarge, Unreadable };

// Reads `file` into `out`; on failure `error` says why (without the file name).
FileReadResult readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error);

} // namespace rr
