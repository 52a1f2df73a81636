// A system may be created while the frame walks the systems (a trigger hook run from the
// physics step starts the first sound, say): the walk must survive the list growing.

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::RuntimeFixture;

struct Late final : RuntimeSystem {
    int steps = 0, frames = 0;
    void fixedStep(float) override { ++steps; }
    void frameUpdate(float) override { ++frames; }
};

// Creates many systems from inside its own step, so the list has to grow under the walk.
template <int N>
struct Spawner final : RuntimeSystem {
    void fixedStep(float) override { Runtime::get().system<Late>(); }
};

// Walked first, and grows the list under the walk before the others' turn.
struct Many final : RuntimeSystem {
    int order() const override { return -1; }
    void fixedStep(float) override { Runtime::get().system<Spawner<9>>(); }
    void frameUpdate(float) override {
        Runtime& rt = Runtime::get();
        rt.system<Spawner<1>>();
        rt.system<Spawner<2>>();
        rt.system<Spawner<3>>();
        rt.system<Spawner<4>>();
        rt.system<Spawner<5>>();
        rt.system<Spawner<6>>();
        rt.system<Spawner<7>>();
        rt.system<Spawner<8>>();
    }
};

TEST_F(RuntimeFixture, SystemsCreatedDuringTheWalkJoinTheFrame) {
    Late& late = runtime->system<Late>();
    runtime->system<Many>();
    frames(1); // Many creates spawners while the physics step and the frame walk the systems
    frames(1); // the spawners ask for Late, which exists already
    frames(3);
    EXPECT_EQ(late.frames, 5);
    EXPECT_GE(late.steps, 3);
    EXPECT_NE(runtime->findSystem<Spawner<8>>(), nullptr);
    EXPECT_NE(runtime->findSystem<Spawner<9>>(), nullptr);
}

} // namespace
} // namespace rr
