#pragma once
// --check-levels and --check FILE: the level checker run from the command line. It sets up a
// runtime with no window, reads each file without playing it, prints every problem (file,
// object, what is wrong) and a summary line, and returns the exit code: 0 when nothing was
// found, 1 otherwise.

namespace rr {

struct CommandLine;

int runLevelCheck(const CommandLine& options);

} // namespace rr
