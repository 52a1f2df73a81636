#include "platform/core/StateReset.h"

#include <vector>

namespace rr::state_reset {

namespace {
struct Hook {
    ResetWhen when;
    void (*reset)();
};
// Filled by static initialisers, so it is made on first use.
std::vector<Hook>& hooks() {
    static std::vector<Hook> list;
    return list;
}
} // namespace

bool add(ResetWhen when, void (*reset)()) {
    hooks().push_back({when, reset});
    return true;
}

void run(ResetWhen when) {
    for (const Hook& h : hooks())
        if (when == ResetWhen::NewRuntime || h.when == ResetWhen::SceneLoad) h.reset();
}

} // namespace rr::state_reset
