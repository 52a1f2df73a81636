#pragma once
// The version of this build: the project version and the commit it was built from, as
// "0.1.0+1a2b3c4d5e6f" ("+dirty.1a2b3c4d", a hash of the changes, when the tree had uncommitted
// ones). Replays carry it so that one recorded by another build is refused rather than left to
// diverge.

namespace rr {

const char* buildVersion();

} // namespace rr
